#pragma once
// The selection window of the template command: a borderless list of the templates of one set,
// each row the template's name with its shortcut in bold at the right, under a header that shows
// the filter typed so far. Letters extend the filter, Backspace shortens it, Enter or a double
// click chooses, Escape cancels.
#include "ui/uAncestor.h"

#include <QRect>

class QLabel;
class QListWidget;
class QWidget;
class TTemplateSet;

class TfrmTemplates : public TfrmAncestor {
    Q_OBJECT
public:
    TfrmTemplates(const TTemplateSet &set, QWidget *parent = nullptr);

    // Fills the list with the templates whose shortcut begins with Filter, sorted by name and
    // shortcut, and selects the first.
    void RereadStrings(const QString &filter);
    // The filter label and the list that follows it.
    void SetFilter(const QString &filter);
    QString Filter() const;
    // The header with the filter is shown only when the setting asks for it.
    void SetShowWritten(bool show);
    // The template (index into the set) of the selected row, -1 when none.
    int SelectedTemplate() const;
    int Count() const;

    // The top-left corner for a window of Size at Wanted that keeps it inside Area (5 pixels from
    // its right and bottom edges when it would reach them).
    static QPoint PlaceInside(const QPoint &wanted, const QSize &size, const QRect &area);

    QLabel *lblWrited;
    QWidget *Panel1;
    QListWidget *lbTemplates;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TTemplateSet &m_set;
};

// Chooses a template of the set for the typed word, as the template command does: a single match
// at once, several in the window at Pos (the caret's screen position, the window kept on the
// screen that holds it), no match all of them with Word cleared. Shows "No template defined." for
// an empty set. Returns the template's index in the set, -1 when nothing was chosen.
int GetTemplate(const TTemplateSet &set, const QPoint &pos, QString &word, QWidget *parent);

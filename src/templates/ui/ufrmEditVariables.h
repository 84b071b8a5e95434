#pragma once
// "Variables' editor": the user's template variables in a two-column grid of names and values.
// Names can be edited, rows added and deleted; a name holding "=", an empty name or a name that
// another row has already is refused with a message and the old name stays.
#include "ui/uAncestor.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TfrmEditVariables : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmEditVariables(QWidget *owner = nullptr);

    // Fills the grid from "name=value" lines.
    void SetVariables(const QStringList &variables);
    // The grid's rows as "name=value" lines, in the grid's order; rows without a name are left out.
    QStringList Variables() const;

    // Shows the dialog for the list; on OK the list becomes the grid's rows. Returns whether OK.
    static bool Execute(QStringList &variables, QWidget *owner);

    // Adds an empty row and starts editing its name; deletes the current row.
    void AddRow();
    void DeleteRow();

    QTableWidget *vleVariables;
    QLabel *lblNote;
    QPushButton *btnAdd;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void KeyEdited(QTableWidgetItem *item);
    bool m_filling = false;
};

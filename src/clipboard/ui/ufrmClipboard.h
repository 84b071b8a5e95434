#pragma once
// The multi-clipboard viewer ("Clipboard"): a tool window listing the stored texts, newest first,
// with a tool bar and a context menu of the insert and delete commands. It is made on first use
// and kept; closing it only hides it.
#include "ui/uAncestor.h"

#include <QList>

class QAction;
class QListWidget;
class QToolBar;
class TClipboards;

class TfrmClipboard : public TfrmAncestor {
    Q_OBJECT
public:
    // Insert, Delete: the commands of the tool bar and the context menu; OnTop also of the menu.
    TfrmClipboard(QAction *insert, QAction *remove, QAction *onTop, QWidget *owner = nullptr);

    // Lists the stored texts (their captions, cut short).
    void Fill(const TClipboards &clipboards);
    // The selected row, -1 without one.
    int SelectedRow() const;
    void SetStaysOnTop(bool onTop);

    QListWidget *lvDataInClipboads = nullptr;
    QToolBar *tbClipboard = nullptr;

Q_SIGNALS:
    // A row was double-clicked.
    void RowActivated(int row);

private:
    QAction *m_insert;
    QAction *m_remove;
    QAction *m_onTop;
};

#pragma once
// The dialogs of the window commands: the window list (every tab with its file) and go to line.
#include "ui/uAncestor.h"

#include <QStringList>

class QTreeWidget;
class TNumEdit;

class TfrmWindowList : public TfrmAncestor {
    Q_OBJECT
public:
    // Names and paths: one entry per tab, in tab order; Current: the row selected at first.
    TfrmWindowList(const QStringList &names, const QStringList &paths, int current, QWidget *parent = nullptr);
    // The selected row (-1 for none).
    int SelectedIndex() const;
    QTreeWidget *lvWindows = nullptr;
};

class TfrmGoToLine : public TfrmAncestor {
    Q_OBJECT
public:
    TfrmGoToLine(int line, QWidget *parent = nullptr);
    int Line() const;
    TNumEdit *edtLine = nullptr;
};

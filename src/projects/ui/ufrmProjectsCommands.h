#pragma once
// The project's commands: the list dialog (Add, Edit, Remove) and the dialog of one command (its
// name and command line). The project changes only on OK, and only when something changed.
#include "projects/uProject.h"
#include "ui/uAncestor.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmCommandProperties : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmCommandProperties(QWidget *parent = nullptr);
    bool NewCommand(QString &name, QString &commandLine);
    bool EditCommand(QString &name, QString &commandLine);

    QLineEdit *edtName = nullptr;
    QLineEdit *edtCommand = nullptr;

private:
    bool run(QString &name, QString &commandLine);
};

class TfrmProjectsCommands : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmProjectsCommands(QWidget *parent = nullptr);
    // Shows the dialog for the project; true when OK wrote changed commands into it.
    bool EditCommands(TProject &project);

    void Load(const TProject &project);
    // Writes the rows into the project when a change was noted; returns whether it did.
    bool Store(TProject &project) const;
    void btnAddClick();
    void btnEditClick();
    void btnRemoveClick();
    bool Changed() const { return m_changed; }

    QTreeWidget *lvCommands = nullptr;
    QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnRemove = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void enableButtons();
    void selectFirstIfNone();
    bool m_changed = false;
};

#pragma once
// The to-do list of the open project: a tool window with the items in a sortable list, a tool bar
// and a pop-up menu (New, Edit, Delete, Done, Show completed), and the dialog of one item. The
// window remembers in the project its bounds, column widths, sort order and whether completed
// items show; item changes mark the project modified.
#include "projects/uProject.h"
#include "projects/uToDoList.h"
#include "ui/uAncestor.h"

#include <QRect>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmToDoItem : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmToDoItem(QWidget *parent = nullptr);
    // The dialog for a new item (Done unchecked and disabled) or for an existing one; true on OK,
    // with Edit holding the dialog's values.
    bool NewToDoItem(TToDoEdit &edit);
    bool EditToDoItem(TToDoEdit &edit);
    void SetCategories(const QStringList &categories);

    QPlainTextEdit *mmText = nullptr;
    QSpinBox *sePriority = nullptr;
    QComboBox *cbCategory = nullptr;
    QCheckBox *cbDone = nullptr;

public Q_SLOTS:
    // Refuses an empty text with its message and keeps the dialog open.
    void accept() override;

private:
    bool run(TToDoEdit &edit);
};

class TfrmToDoList : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmToDoList(QWidget *parent = nullptr);
    ~TfrmToDoList() override;

    // Who edits items and when (the tests set them).
    std::function<QString()> UserName;
    std::function<double()> Now;
    // Where stored bounds are shown: they are brought onto the visible screen.
    std::function<QRect(const QRect &)> PlaceOnScreen;

    // Takes the project (the first time: caption, switch, column widths, bounds), fills the list
    // and shows the window.
    void ShowToDoList(TProject *project);
    TProject *Project() const { return m_project; }
    void FillToDoList();
    void SetCaption();
    // Selects the last row showing an item equal to Item, or none.
    void SelectToDoItem(const TToDoListItem &item);
    // The project is going: the window forgets it.
    void ForgetProject();

    // --- commands ---
    void actNewActionExecute();
    void actEditActionExecute();
    void actDeleteActionExecute();
    void actSetDoneExecute();
    void actShowCompletedItemsExecute();
    void HeaderClicked(int column);

    // The index of the selected row's item, -1 without a selection.
    int SelectedIndex() const;
    QString StatusText() const;

    QToolBar *tbToDo = nullptr;
    QTreeWidget *lvToDoItems = nullptr;
    QLabel *sbStatus = nullptr;
    QAction *actNewAction = nullptr, *actEditAction = nullptr, *actDeleteAction = nullptr, *actSetDone = nullptr,
            *actShowCompletedItems = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updateActions();
    void rememberLayout();
    QStringList shownCategories() const;
    QString user() const;
    double now() const;

    TProject *m_project = nullptr;
    QVector<TToDoRow> m_rows;
    bool m_filling = false;
};

// The to-do window of a project: rows on one line, completed items hidden and counted, the sort
// order kept in the project, empty texts refused, edits by another user, stored bounds on screen.
#include "ProjectTestSupport.h"
#include "projects/ui/uProjectCommands.h"
#include "projects/ui/ufrmToDoList.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QGuiApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

class ToDoWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Projects = ProjectCommands();
        Prompts->Answer(QStringLiteral("Tasks"));
        Window->Actions()[QStringLiteral("actNewProject")].trigger();
        ASSERT_TRUE(Projects->IsOpen());
        Project = Projects->ActiveProject();
    }
    TfrmToDoList *Open()
    {
        TAction &a = Window->Actions()[QStringLiteral("actToDoList")];
        a.Update();
        EXPECT_TRUE(a.Execute());
        TfrmToDoList *list = Projects->ToDoList();
        if (list) {
            list->UserName = [this] { return User; };
            list->Now = [this] { return Clock; };
        }
        return list;
    }
    QStringList Column(TfrmToDoList *list, int c)
    {
        QStringList texts;
        for (int i = 0; i < list->lvToDoItems->topLevelItemCount(); ++i)
            texts << list->lvToDoItems->topLevelItem(i)->text(c);
        return texts;
    }
    void SelectRow(TfrmToDoList *list, int row)
    {
        list->lvToDoItems->clearSelection();
        list->lvToDoItems->topLevelItem(row)->setSelected(true);
        list->lvToDoItems->setCurrentItem(list->lvToDoItems->topLevelItem(row));
    }

    TProjectCommands *Projects = nullptr;
    TProject *Project = nullptr;
    QString User = QStringLiteral("ann");
    double Clock = 45000.5;
};

} // namespace

TEST_F(ToDoWindow, NewItemsEmptyTextRefusedTwoLinesOnOneRow)
{
    TfrmToDoList *list = Open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("ToDo List - Tasks"));
    EXPECT_TRUE(list->isVisible());
    bool refused = false;
    WhenModal<TfrmToDoItem>([&](TfrmToDoItem &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New ToDo item"));
        EXPECT_FALSE(dialog.cbDone->isEnabled());
        dialog.accept(); // empty: refused, the dialog stays
        refused = dialog.isVisible();
        dialog.mmText->setPlainText(QStringLiteral("first\nsecond"));
        dialog.sePriority->setValue(3);
        dialog.accept();
    });
    list->actNewActionExecute();
    EXPECT_TRUE(refused);
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("Text of ToDo item cannot be empty.")});
    ASSERT_EQ(Project->GetToDoItemsCount(), 1);
    EXPECT_EQ(Project->GetToDoItems(0).Text, QStringLiteral("first\nsecond"));
    EXPECT_EQ(Project->GetToDoItems(0).CreatedBy, QStringLiteral("ann"));
    EXPECT_EQ(Project->GetToDoItems(0).CreatedAt, Clock);
    EXPECT_TRUE(Project->Modified);
    EXPECT_EQ(Column(list, 0), QStringList{QStringLiteral("first second")});
    EXPECT_EQ(Column(list, 1), QStringList{QStringLiteral("3")});
    EXPECT_EQ(list->SelectedIndex(), 0);

    // Editing shows both lines again; another user's edit keeps CreatedAt.
    User = QStringLiteral("bob");
    Clock += 1;
    WhenModal<TfrmToDoItem>([&](TfrmToDoItem &dialog) {
        EXPECT_EQ(dialog.mmText->toPlainText(), QStringLiteral("first\nsecond"));
        EXPECT_TRUE(dialog.cbDone->isEnabled());
        dialog.mmText->setPlainText(QStringLiteral("changed"));
        dialog.accept();
    });
    list->actEditActionExecute();
    EXPECT_EQ(Project->GetToDoItems(0).Text, QStringLiteral("changed"));
    EXPECT_EQ(Project->GetToDoItems(0).CreatedAt, Clock - 1);
    EXPECT_EQ(Project->GetToDoItems(0).CreatedBy, QStringLiteral("bob"));
}

TEST_F(ToDoWindow, CompletedItemsHiddenAndCountedSortStored)
{
    Project->AddToDoItem(QStringLiteral("b"), QStringLiteral("x"), 9, 45000, "ann", -1);
    Project->AddToDoItem(QStringLiteral("a"), QStringLiteral("y"), 10, 45001, "ann", -1);
    TfrmToDoList *list = Open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->StatusText(), QStringLiteral("2 items (0 hidden)"));
    EXPECT_EQ(Column(list, 0), (QStringList{"a", "b"}));
    // Done, with completed items hidden: the row goes at once and is counted.
    SelectRow(list, 0);
    list->actSetDoneExecute();
    EXPECT_EQ(Column(list, 0), QStringList{QStringLiteral("b")});
    EXPECT_EQ(list->StatusText(), QStringLiteral("1 items (1 hidden)"));
    EXPECT_EQ(Project->GetToDoItems(1).DoneAt, Clock);
    list->actShowCompletedItemsExecute();
    EXPECT_TRUE(Project->DoneVisible);
    EXPECT_EQ(list->StatusText(), QStringLiteral("2 items (0 hidden)"));

    // Header clicks: by priority as texts ("10" before "9"), then the same header reversed.
    list->lvToDoItems->header()->sectionClicked(1);
    EXPECT_EQ(Column(list, 1), (QStringList{"10", "9"}));
    list->lvToDoItems->header()->sectionClicked(1);
    EXPECT_EQ(Column(list, 1), (QStringList{"9", "10"}));
    EXPECT_EQ(Project->SortColumn, 1);
    EXPECT_FALSE(Project->SortAscending);

    // Delete asks; No keeps the item.
    SelectRow(list, 0);
    Prompts->AnswerQuestion(mrNo);
    list->actDeleteActionExecute();
    EXPECT_EQ(Project->GetToDoItemsCount(), 2);
    Prompts->AnswerQuestion(mrYes);
    list->actDeleteActionExecute();
    EXPECT_EQ(Project->GetToDoItemsCount(), 1);
}

TEST_F(ToDoWindow, StoredBoundsComeBackOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Project->ListLeft = area.right() + 500; // beyond the screen
    Project->ListTop = area.top() + 10;
    Project->ListWidth = 300;
    Project->ListHeight = 150;
    TfrmToDoList *list = Open();
    ASSERT_TRUE(list);
    // Brought back onto the screen (the frame may add a few pixels).
    EXPECT_TRUE(area.contains(list->frameGeometry().topLeft())) << list->frameGeometry().x();
    EXPECT_LE(list->frameGeometry().left(), area.right() - 299) << list->frameGeometry().x();
    EXPECT_EQ(list->width(), 300);
    // Closing the project frees the window.
    Window->Actions()[QStringLiteral("actCloseProject")].trigger();
    EXPECT_EQ(Projects->ToDoList(), nullptr);
}

// The multi-clipboard in the main window: collecting copies, the numbered insert commands and
// their keys, the viewer.
#include "clipboard/ui/uClipboardCommands.h"
#include "app/uDocuments.h"
#include "clipboard/uClipboards.h"
#include "clipboard/ui/ufrmClipboard.h"
#include "editor/uEnhancedSynEdit.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>

class ClipboardCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_settings = Settings();
        EditorSettings().ClipboardViewer.UseThisFeature = true;
        MainWindowFixture::SetUp();
        // The settings file read at the first activation gives the defaults: the feature is on here.
        EditorSettings().ClipboardViewer.UseThisFeature = true;
        Commands = MainWindowFixture::ClipboardCommands();
        Edit = Documents()->ActiveEditor();
        ASSERT_NE(Commands->Clipboards(), nullptr);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Settings() = m_settings;
    }
    TAction &Action(const QString &name) { return Window->Actions()[name]; }
    // Copies a text in the editor with the Copy command.
    void CopyInEditor(const QString &text)
    {
        Edit->Lines().SetText(text);
        Edit->SelectAll();
        Window->show();
        QApplication::setActiveWindow(Window.get());
        Edit->setFocus();
        TAction &copy = Action(QStringLiteral("actCopy"));
        copy.Update();
        ASSERT_TRUE(copy.Execute());
    }

    TClipboardCommands *Commands = nullptr;
    TEnhancedSynEdit *Edit = nullptr;

private:
    TSettings m_settings;
};

TEST_F(ClipboardCommands, CopiesAreCollectedAndShiftCtrlAltDigitInsertsThem)
{
    Window->show();
    QApplication::setActiveWindow(Window.get());
    for (const char *t : {"first", "second", "third"}) QApplication::clipboard()->setText(QString::fromLatin1(t));
    QTRY_COMPARE_WITH_TIMEOUT(Commands->Clipboards()->GetActualStringsCount(), 3, 10000);
    EXPECT_EQ(Commands->Clipboards()->GetClipboardString(0), QStringLiteral("third"));

    Edit->Lines().SetText(QStringLiteral("<>"));
    Edit->SetCaretXY({2, 1});
    Edit->setFocus();
    Window->Actions().UpdateAll();
    QTest::keyClick(Edit, Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("<second>"));
    // Slot n is offered only while n + 1 texts are stored.
    for (int n : {2, 3, 5}) {
        TAction &a = Action(QStringLiteral("actInsertTextFromClipoard%1").arg(n));
        a.Update();
        EXPECT_EQ(a.isEnabled(), n < 3) << n;
    }
    Edit->Undo();
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("<>"));
}

TEST_F(ClipboardCommands, WithoutTheSystemClipboardOnlyTheEditorsCopiesCount)
{
    EditorSettings().ClipboardViewer.AcceptGlobalClipboard = false;
    QApplication::clipboard()->setText(QStringLiteral("from another program"));
    QApplication::processEvents();
    EXPECT_EQ(Commands->Clipboards()->GetActualStringsCount(), 0);
    // A whole line with its break (a document with Windows breaks; new ones have LF).
    Edit->Lines().SetLineBreakStyle(lbsWindows);
    Edit->Lines().SetText(QStringLiteral("whole line\nnext"));
    Edit->SetCaretXY({1, 1});
    Edit->SetBlockEnd({1, 2});
    TAction &copy = Action(QStringLiteral("actCopy"));
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Edit->setFocus();
    copy.Update();
    ASSERT_TRUE(copy.Execute());
    ASSERT_EQ(Commands->Clipboards()->GetActualStringsCount(), 1);
    // Kept as copied, the final line break included, and inserted with the document's breaks.
    EXPECT_EQ(Commands->Clipboards()->GetClipboardString(0), QStringLiteral("whole line\r\n"));
    Edit->Lines().SetText(QStringLiteral("next"));
    Edit->SetCaretXY({1, 1});
    Commands->InsertText(0);
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("whole line"));
    EXPECT_EQ(Edit->Lines()[1], QStringLiteral("next"));
}

TEST_F(ClipboardCommands, ViewerListsInsertsAndDeletes)
{
    EditorSettings().ClipboardViewer.AcceptGlobalClipboard = false;
    for (const char *t : {"alpha", "beta\nsecond line", "gamma"}) CopyInEditor(QString::fromLatin1(t));
    Action(QStringLiteral("actShowClipboardViewer")).Execute();
    TfrmClipboard *viewer = Commands->Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->lvDataInClipboads->count(), 3);
    EXPECT_EQ(viewer->lvDataInClipboads->item(1)->text(), QStringLiteral("beta\u21B5second line"));
    // Deleting row 0 makes the former slot 1 the text of clipboard 0.
    viewer->lvDataInClipboads->setCurrentRow(0);
    TAction &remove = Action(QStringLiteral("actDeleteTextInClipboardx"));
    remove.Update();
    ASSERT_TRUE(remove.isEnabled());
    remove.Execute();
    EXPECT_EQ(viewer->lvDataInClipboads->count(), 2);
    EXPECT_TRUE(Commands->Clipboards()->GetClipboardString(0).startsWith(QStringLiteral("beta")));
    // A new copy refills the visible viewer; inserting the selected row.
    CopyInEditor(QStringLiteral("delta"));
    EXPECT_EQ(viewer->lvDataInClipboads->count(), 3);
    Edit->Lines().SetText(QString());
    viewer->lvDataInClipboads->setCurrentRow(2);
    TAction &insert = Action(QStringLiteral("actInsertTextFromClipoardx"));
    insert.Update();
    ASSERT_TRUE(insert.isEnabled());
    insert.Execute();
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("alpha"));
    // A smaller capacity from the settings keeps the newest texts.
    EditorSettings().ClipboardViewer.MaxRecord = 1;
    Commands->ApplySettings();
    EXPECT_EQ(viewer->lvDataInClipboads->count(), 1);
}

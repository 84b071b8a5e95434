/*
 * Drives the main window's document handling as a user or a command would, and checks the results
 * through tab captions, editors, the status bar and named actions. The Documents fixture builds on
 * MainWindowFixture and keeps a copy of the global Settings() from before the window is made,
 * putting it back after teardown, so tests that change settings leave nothing behind. sendMouse
 * feeds synthetic mouse events straight to the tab bar. TIndexAsIcon stands in for highlighting:
 * the icon it reports is the registry index, and it can be told to throw. TWrappingProject stands
 * in for an open project whose word wrap is on. Tests that install either stub put the real
 * provider back, or clear it, before the stub leaves scope.
 */
#include "app/uDocumentBlockTarget.h"
#include "editor/uDocumentProviders.h"
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "highlighters/ui/uHighlighterCommands.h"
#include "texttools/uBlockOperations.h"
#include "editor/uEditFromGlobal.h"
#include "app/ufrmEnhancedNew.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Builds the event with both the local and the global position and delivers it synchronously, so
// its effects can be checked as soon as this returns. button is the button that changes and
// buttons is the set held afterwards: a left press passes Left/Left, its release Left/NoButton,
// and a move NoButton/Left.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A 16x16 pixmap of one colour, so that every icon in the list differs.
QPixmap solid(Qt::GlobalColor c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return pm;
}

// Highlighting as the tests need it: the icon is the registry index; a creation may be made to fail.
class TIndexAsIcon : public THighlighterProvider {
public:
    // When true, AssignHighlighter throws std::runtime_error. A later test uses this to check that
    // a failed creation leaves no document behind.
    bool Fail = false;
    // Hands the registry index back as the icon index, so a document made with highlighter 1 shows
    // icon 1.
    int AssignHighlighter(TDocument &, TEnhancedSynEdit *, const QString &, int index) override
    {
        if (Fail) throw std::runtime_error("broken");
        return index;
    }
    void ChooseHighlighterForFile(TDocument &, TEnhancedSynEdit *, const QString &) override {}
    int HighlighterIndexOf(const TDocument &) const override { return -1; }
    QStringList HighlighterNames() const override { return {}; }
    QList<TDialogFilterEntry> FilterEntries() const override { return {}; }
};

// A project whose word-wrap setting is on.
class TWrappingProject : public TProjectProvider {
public:
    // Reports an open, unmodified project whose Save and Close succeed; only WordWrap matters to
    // the tests.
    bool IsOpen() const override { return true; }
    bool IsModified() const override { return false; }
    std::optional<bool> WordWrap() const override { return true; }
    bool Save(int) override { return true; }
    bool Close() override { return true; }
    void DestroyAll() override {}
};

} // namespace

class Documents : public MainWindowFixture {
protected:
    // The copy is taken before the base SetUp, so it holds the settings from before the window
    // existed.
    void SetUp() override
    {
        m_settings = Settings();
        MainWindowFixture::SetUp();
        Docs = MainWindowFixture::Documents();
        Tabs = DocumentTabs();
    }
    // Restores the settings after the base teardown, so the next test starts from the saved
    // values.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Settings() = m_settings;
    }
    QStringList Captions() const
    {
        QStringList out;
        for (int i = 0; i < Tabs->count(); ++i) out << Tabs->tabText(i);
        return out;
    }
    // Looks the action up by name in the window's list and returns a reference, so Execute, Update
    // and checks act on the real action.
    TAction &Action(const char *name) { return Window->Actions()[QLatin1String(name)]; }
    // Four documents, Untitled1..4, shown so that the tab row has its geometry.
    void FourDocuments()
    {
        Docs->NewFile();
        Docs->NewFile();
        Docs->NewFile();
        Window->resize(800, 500);
        Window->show();
        QApplication::processEvents();
    }

    TDocuments *Docs = nullptr;
    QTabWidget *Tabs = nullptr;

private:
    TSettings m_settings;
};

TEST_F(Documents, UntitledCounterNamesNewDocumentsAndRestarts)
{
    // The start-up made the first one.
    ASSERT_EQ(Docs->Count(), 1);
    // The two actions each add a document after the start-up one, so the names run Untitled1 to
    // Untitled3.
    Action("actNew").Execute();
    Action("actNewWithoutHighlighting").Execute();
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Untitled1"), QStringLiteral("Untitled2"),
                                       QStringLiteral("Untitled3")}));
    EXPECT_EQ(Tabs->currentIndex(), 2) << "the new document is active";
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(2));
    // Object names count from 1, so the third editor is TSynEdit3 and its page TTabSheet3.
    EXPECT_EQ(Docs->Editor(2)->objectName(), QStringLiteral("TSynEdit3"));
    EXPECT_EQ(Tabs->widget(2)->objectName(), QStringLiteral("TTabSheet3"));
    ASSERT_NE(Docs->DocumentOf(Docs->Editor(2)), nullptr);
    EXPECT_EQ(Docs->DocumentOf(Docs->Editor(2)), Docs->Document(2));
    EXPECT_EQ(Docs->EditorOf(Docs->Document(2)), Docs->Editor(2));
    EXPECT_TRUE(Docs->DocumentOf(Docs->Editor(2))->Untitled());
    EXPECT_TRUE(Docs->Editor(2)->ExtraWordChars.HasByte(0x9E));
    // A project opened sets the counter back.
    Window->SetUntitledCounter(1);
    Docs->NewFile();
    EXPECT_EQ(Tabs->tabText(3), QStringLiteral("Untitled1"));
}

TEST_F(Documents, StatusBarFollowsTheCurrentDocument)
{
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    ASSERT_TRUE(edit);
    // Panel 0 shows line:column, panel 1 shows the modified mark and the last panel the file name.
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("1:1"));
    EXPECT_EQ(Window->StatusText(1), QStringLiteral(" "));
    EXPECT_EQ(Window->StatusText(Window->StatusPanelCount() - 1), Msg(msg::NoFileNameSpecified));
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("2:2"));
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("*"));
    edit->SetModified(false);
    EXPECT_EQ(Window->StatusText(1), QStringLiteral(" "));
    Docs->GotoLine(1);
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("1:1"));

    // With no documents left, the caret panel is empty, the last panel reports that no file is
    // open and the tab widget is hidden.
    Docs->CloseAll();
    EXPECT_EQ(Docs->ActiveEditor(), nullptr);
    EXPECT_EQ(Window->StatusText(0), QString());
    EXPECT_EQ(Window->StatusText(Window->StatusPanelCount() - 1), Msg(msg::NoFileOpen));
    EXPECT_TRUE(Tabs->isHidden());
}

TEST_F(Documents, TabIconsMoveBetweenSavedModifiedAndReadOnlyGroups)
{
    // Two highlighter icons, so groups of n = 2: saved 0-1, modified 2-3, read-only 4-5.
    TImageList images;
    // Six icons in three groups of two. The icon is the highlighter index plus 2 when modified, or
    // plus 4 when read-only.
    for (Qt::GlobalColor c : {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow}) images.Add(solid(c));
    Window->SetTabImages(images);
    TIndexAsIcon highlighting;
    Docs->SetHighlighterProvider(&highlighting);
    TDocument *plain = Docs->NewDocument(QString(), -1);
    TDocument *second = Docs->NewDocument(QString(), 1);
    auto tabOf = [this](TDocument *document) { return Tabs->widget(Docs->IndexOf(document)); };
    EXPECT_EQ(Docs->TabImageIndex(plain), 0) << "no highlighter shows icon 0";
    EXPECT_EQ(Docs->TabImageIndex(second), 1);

    TEnhancedSynEdit *edit = Docs->EditorOf(second);
    // Typing into the saved document with highlighter 1 moves it to icon 1 + 2 = 3, and Undo
    // brings it back to 1.
    edit->ExecuteCommand(eccmd::ecChar, QChar(u'x'));
    EXPECT_EQ(Docs->TabImageIndex(second), 3);
    EXPECT_EQ(tabOf(second)->property("ImageIndex").toInt(), 3) << "the tab shows it";
    edit->Undo();
    EXPECT_EQ(tabOf(second)->property("ImageIndex").toInt(), 1);

    // A read-only file keeps its read-only icon while modified.
    edit->ExecuteCommand(eccmd::ecChar, QChar(u'y'));
    const QString file = Dir.File(QStringLiteral("locked.txt"));
    Dir.Write(QStringLiteral("locked.txt"), "x");
    // Owner read permission alone makes the file read-only. RecordFileState picks this up, so the
    // modified document shows 1 + 4 = 5.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    TDocument *document = second;
    document->SetFileName(file);
    document->RecordFileState();
    EXPECT_EQ(tabOf(second)->property("ImageIndex").toInt(), 5) << "the document's state reaches its tab";
    TEnhancedSynEdit *first = Docs->EditorOf(plain);
    first->SetReadOnly(true);
    // Making the editor read-only also counts: the plain document (no highlighter, taken as 0)
    // shows 0 + 4 = 4.
    EXPECT_EQ(tabOf(plain)->property("ImageIndex").toInt(), 4);
    EXPECT_EQ(TDocuments::TabIconIndex(-1, 1, 7), 7) << "no highlighter counts as icon 0";
    // The real provider goes back before the local stub is destroyed at the end of the test.
    Docs->SetHighlighterProvider(HighlighterCommands());
}

TEST_F(Documents, DraggingATabMovesTheActiveTabToTheTarget)
{
    FourDocuments();
    QTabBar *bar = Tabs->tabBar();
    TDocument *moved = Docs->Document(0);
    const QPoint start = bar->tabRect(0).center();
    // A left press on tab 0 makes it current; the moves then mark each tab passed over as the
    // target.
    sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Tabs->currentIndex(), 0);
    sendMouse(bar, QEvent::MouseMove, bar->tabRect(1).center(), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Docs->HighlightedTab(), 1);
    sendMouse(bar, QEvent::MouseMove, bar->tabRect(2).center(), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Docs->HighlightedTab(), 2) << "the previous target is un-highlighted";
    // Releasing over tab 2 moves Untitled1 into the third position, clears the target mark and
    // keeps the moved document active.
    sendMouse(bar, QEvent::MouseButtonRelease, bar->tabRect(2).center(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Docs->Document(2), moved) << "third position";
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Untitled2"), QStringLiteral("Untitled3"),
                                       QStringLiteral("Untitled1"), QStringLiteral("Untitled4")}));
    EXPECT_EQ(Docs->HighlightedTab(), -1);
    EXPECT_EQ(Docs->ActiveEditor(), Docs->EditorOf(moved));
}

TEST_F(Documents, DraggingATabOntoItselfDoesNothing)
{
    FourDocuments();
    QTabBar *bar = Tabs->tabBar();
    const QStringList before = Captions();
    const QRect r = bar->tabRect(1);
    // Press and move both stay inside tab 1, from near its top-left to near its bottom-right, so
    // no target is marked and the release changes nothing.
    sendMouse(bar, QEvent::MouseButtonPress, r.topLeft() + QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, r.bottomRight() - QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Docs->HighlightedTab(), -1) << "the active tab is no target";
    sendMouse(bar, QEvent::MouseButtonRelease, r.bottomRight() - QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Captions(), before);
    EXPECT_EQ(Tabs->currentIndex(), 1);
}

TEST_F(Documents, MiddleClickClosesTheActiveDocumentNotTheOneUnderTheMouseAndAsksFirst)
{
    FourDocuments();
    QTabBar *bar = Tabs->tabBar();
    // The last new document, Untitled4, is current, although the clicks land over tab 0.
    ASSERT_EQ(Tabs->currentIndex(), 3);
    int beforeDelete = 0;
    // Counts SynEditBeforeDelete signals, so the test can tell whether an editor was really
    // removed.
    QObject::connect(Docs, &TDocuments::SynEditBeforeDelete, Docs, [&] { ++beforeDelete; });
    const QPoint over0 = bar->tabRect(0).center();
    auto middleClick = [&] {
        sendMouse(bar, QEvent::MouseButtonPress, over0, Qt::MiddleButton, Qt::MiddleButton);
        sendMouse(bar, QEvent::MouseButtonRelease, over0, Qt::MiddleButton, Qt::NoButton);
    };
    const QString question = QStringLiteral("File \"Untitled4\" is not saved. Want you save them now?");
    // A modified document is asked about like every other close: Cancel keeps it.
    Docs->ActiveEditor()->ExecuteCommand(eccmd::ecChar, QChar(u'x'));
    // Cancel answers the save question: the tab count stays at 4 and no editor is deleted.
    Prompts->AnswerQuestion(mrCancel);
    middleClick();
    EXPECT_EQ(Prompts->Questions(), QStringList{question});
    EXPECT_EQ(Docs->Count(), 4);
    EXPECT_EQ(beforeDelete, 0);
    // No closes it without saving.
    Prompts->AnswerQuestion(mrNo);
    middleClick();
    EXPECT_EQ(Prompts->Questions(), (QStringList{question, question}));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Untitled1"), QStringLiteral("Untitled2"),
                                       QStringLiteral("Untitled3")}));
    EXPECT_EQ(beforeDelete, 1);
    // Alt with the left button released closes the active one too; the press made the clicked tab
    // active, as any left press on a tab does.
    Tabs->setCurrentIndex(1);
    // The Alt+left press activates tab 0, so Editor(0) is the one modified here, and the question
    // is asked about it.
    Docs->Editor(0)->ExecuteCommand(eccmd::ecChar, QChar(u'y'));
    Prompts->AnswerQuestion(mrCancel);
    sendMouse(bar, QEvent::MouseButtonPress, over0, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    // An Alt press does not start a tab drag.
    EXPECT_FALSE(Docs->Dragging());
    sendMouse(bar, QEvent::MouseButtonRelease, over0, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(Prompts->Questions().size(), 3);
    EXPECT_EQ(Docs->Count(), 3) << "Cancel keeps the tab";
    Prompts->AnswerQuestion(mrNo);
    sendMouse(bar, QEvent::MouseButtonPress, over0, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    sendMouse(bar, QEvent::MouseButtonRelease, over0, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    // Answering No closes Untitled1, leaving two documents and a second editor deletion.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Untitled2"), QStringLiteral("Untitled3")}));
    EXPECT_EQ(beforeDelete, 2);
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(Tabs->currentIndex()));
}

TEST_F(Documents, RightButtonActivatesTheTabUnderTheMouse)
{
    FourDocuments();
    QTabBar *bar = Tabs->tabBar();
    sendMouse(bar, QEvent::MouseButtonPress, bar->tabRect(1).center(), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Tabs->currentIndex(), 1);
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(1));
}

// edge is the right edge column, typed is the text keyed in, and lines are the lines expected
// afterwards.
struct WrapCase {
    const char *name;
    bool wrap;
    int edge;
    const char *typed;
    QStringList lines;
};

TEST_F(Documents, WrapWhileTyping)
{
    // With edge 10, "aaaa bbbb cccc dd" breaks at the space after bbbb, which is the last space
    // before the edge. A word with no space before the edge is never split.
    const WrapCase cases[] = {
        {"breaks at the last space before the edge", true, 10, "aaaa bbbb cccc dd",
         {QStringLiteral("aaaa bbbb"), QStringLiteral("cccc dd")}},
        {"keeps breaking as the text grows", true, 6, "ab cd ef gh ij",
         {QStringLiteral("ab cd"), QStringLiteral("ef gh"), QStringLiteral("ij")}},
        {"a word longer than the edge stays", true, 5, "abcdefgh", {QStringLiteral("abcdefgh")}},
        {"off: nothing breaks", false, 10, "aaaa bbbb cccc dd", {QStringLiteral("aaaa bbbb cccc dd")}},
    };
    for (const WrapCase &c : cases) {
        Settings().SimpleWordWrap = c.wrap;
        Docs->NewFile();
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        edit->SetRightEdge(c.edge);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->Lines().ToStringList(), c.lines) << c.name;
    }
    // A project's setting wins over the global one.
    Settings().SimpleWordWrap = false;
    TWrappingProject project;
    Docs->SetProjectProvider(&project);
    Docs->NewFile();
    Docs->ActiveEditor()->SetRightEdge(4);
    QTest::keyClicks(Docs->ActiveEditor(), QStringLiteral("ab cd"));
    EXPECT_EQ(Docs->ActiveEditor()->Lines().Count(), 2);
    // The provider is cleared before the local project is destroyed.
    Docs->SetProjectProvider(nullptr);
}

TEST_F(Documents, ColumnBlockSwitchWithAndWithoutGlobalBlock)
{
    Docs->NewFile(); // two documents, the second active
    TEnhancedSynEdit *first = Docs->Editor(0), *second = Docs->Editor(1);
    TAction &column = Action("actColumnBlock");
    column.Update();
    EXPECT_TRUE(column.isEnabled());

    // Without GlobalBlock, the switch changes only the active editor; with GlobalBlock on, it
    // changes every open editor.
    Settings().GlobalBlock = false;
    column.Execute();
    EXPECT_TRUE(column.isChecked());
    EXPECT_EQ(second->SelectionMode(), smColumn);
    EXPECT_EQ(first->SelectionMode(), smNormal);
    column.Execute();
    EXPECT_FALSE(column.isChecked());
    EXPECT_EQ(second->SelectionMode(), smNormal);

    Settings().GlobalBlock = true;
    column.Execute();
    EXPECT_EQ(first->SelectionMode(), smColumn);
    EXPECT_EQ(second->SelectionMode(), smColumn);
    // The control's own mode change flips the check and, with GlobalBlock, every document.
    second->ExecuteCommand(eccmd::ecNormalSelect);
    EXPECT_FALSE(column.isChecked());
    EXPECT_EQ(first->SelectionMode(), smNormal);
    // A new document takes the mode of the switch.
    column.Execute();
    Docs->NewFile();
    EXPECT_EQ(Docs->ActiveEditor()->SelectionMode(), smColumn);
    // Select all switches column selection off first.
    Docs->ActiveEditor()->Lines().SetText(QStringLiteral("ab\ncd"));
    // Select all leaves column mode first. The selected text then joins its lines with CR LF, so
    // the result is "ab\r\ncd".
    Action("actSelectAll").Execute();
    EXPECT_EQ(Docs->ActiveEditor()->SelectionMode(), smNormal);
    EXPECT_EQ(Docs->ActiveEditor()->SelText(), QStringLiteral("ab\r\ncd"));
}

TEST_F(Documents, EditCommandsAndTheirEnabling)
{
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    auto enabled = [&](const char *name) {
        TAction &a = Action(name);
        a.Update();
        return a.isEnabled();
    };
    EXPECT_FALSE(enabled("actUndo"));
    EXPECT_FALSE(enabled("actCut"));
    EXPECT_TRUE(enabled("actSelectAll"));
    edit->Lines().SetText(QStringLiteral("hello world"));
    EXPECT_TRUE(enabled("actUndo"));
    edit->SetBlockBegin({1, 1});
    edit->SetBlockEnd({7, 1});
    EXPECT_TRUE(enabled("actCut"));
    EXPECT_TRUE(enabled("actDelete"));
    EXPECT_TRUE(enabled("actCopy"));
    Action("actCopy").Execute();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello "));
    Action("actDelete").Execute();
    EXPECT_EQ(edit->Lines()[0], QStringLiteral("world"));
    Action("actUndo").Execute();
    EXPECT_EQ(edit->Lines()[0], QStringLiteral("hello world"));
    EXPECT_TRUE(enabled("actRedo"));
    Action("actRedo").Execute();
    EXPECT_EQ(edit->Lines()[0], QStringLiteral("world"));
    // A read-only editor disables Undo and Delete, even though it has undo history and a
    // selection.
    edit->SetReadOnly(true);
    EXPECT_FALSE(enabled("actUndo"));
    EXPECT_FALSE(enabled("actDelete"));
    // Shortcuts and menus.
    // The menu shows the first key: Ctrl+Z, with the classic key beside it.
    EXPECT_EQ(Action("actUndo").shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))}));
    EXPECT_EQ(Action("actColumnBlock").shortcuts().size(), 2);
    EXPECT_TRUE(Window->Menu(TMainMenu::Edit)->actions().contains(&Action("actPaste")));
    EXPECT_TRUE(Window->Menu(TMainMenu::File)->actions().contains(&Action("actEnhancedNew")));
    // With no document open, commands that need an editor are disabled.
    Docs->CloseAll();
    EXPECT_FALSE(enabled("actSelectAll"));
    EXPECT_FALSE(enabled("actColumnBlock"));
}

TEST_F(Documents, ZoomWithCtrlKeypadPlusAndMinusNeverBelowOne)
{
    Docs->NewFile();
    // Starting from 2, one Ctrl+keypad minus gives 1 and a second minus leaves it at 1. Two pluses
    // then give 3, and the size reaches every editor.
    EditorSettings().FontSize = 2;
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    const auto keypad = Qt::ControlModifier | Qt::KeypadModifier;
    Docs->SynEditKeyUp(*edit, Qt::Key_Minus, keypad);
    EXPECT_EQ(EditorSettings().FontSize, 1);
    Docs->SynEditKeyUp(*edit, Qt::Key_Minus, keypad);
    EXPECT_EQ(EditorSettings().FontSize, 1);
    for (int i = 0; i < 2; ++i) Docs->SynEditKeyUp(*edit, Qt::Key_Plus, keypad);
    EXPECT_EQ(EditorSettings().FontSize, 3);
    EXPECT_EQ(Docs->Editor(0)->Font().pointSize(), 3) << "every document";
    // Without the keypad modifier, the key does not zoom.
    Docs->SynEditKeyUp(*edit, Qt::Key_Plus, Qt::ControlModifier); // not the keypad
    EXPECT_EQ(EditorSettings().FontSize, 3);
}

TEST_F(Documents, EnhancedNewListsNoHighlighterFirst)
{
    TfrmEnhancedNew dialog({QStringLiteral("C++"), QStringLiteral("Pascal")});
    // The list has a "no highlighter" row before the two names, so row r maps to highlighter r -
    // 1: row 2 gives 1, and row 0 gives -1.
    ASSERT_EQ(dialog.lbHighlighters->count(), 3);
    EXPECT_EQ(dialog.lbHighlighters->item(0)->text(), Msg(msg::NoHighlighter));
    EXPECT_EQ(dialog.HighlighterIndex(), -1);
    dialog.lbHighlighters->setCurrentRow(2);
    EXPECT_EQ(dialog.HighlighterIndex(), 1);
}

TEST_F(Documents, NewDocumentsTakeTheDefaultLineBreakAndHooksRun)
{
    QStringList created;
    QObject::connect(Docs, &TDocuments::NewSynEditCreated, Docs, [&](TEnhancedSynEdit *e) { created << e->objectName(); });
    // LF is the default; a user's other choice is taken as well.
    Settings().DefaultLineEndFormat = lbsWindows;
    Docs->NewFile();
    EXPECT_EQ(Docs->ActiveEditor()->Lines().LineBreakStyle(), lbsWindows);
    EXPECT_EQ(created, QStringList{QStringLiteral("TSynEdit2")});
    EXPECT_FALSE(Docs->ActiveEditor()->Modified());
    // The window's actions own their keys: the control's own bindings are gone.
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    // The block-indent command stays in the editor's key map, but its key is cleared.
    const int i = edit->Keystrokes().FindCommand(eccmd::ecBlockIndent);
    ASSERT_GE(i, 0);
    EXPECT_TRUE(edit->Keystrokes()[i].ShortCut.isEmpty());
    // A failing creation leaves nothing behind.
    TIndexAsIcon highlighting;
    highlighting.Fail = true;
    Docs->SetHighlighterProvider(&highlighting);
    const int count = Docs->Count();
    // The throwing stub propagates out of NewFile, and the document count is unchanged.
    EXPECT_THROW(Docs->NewFile(), std::runtime_error);
    EXPECT_EQ(Docs->Count(), count);
    Docs->SetHighlighterProvider(HighlighterCommands());
}

TEST_F(Documents, ColumnBlockShortcutsReachTheWindowFromTheEditor)
{
    Window->show();
    // The window has to be shown and active, and the editor focused, for a key pressed in the
    // editor to reach the window's shortcuts.
    QApplication::setActiveWindow(Window.get());
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    edit->setFocus();
    QApplication::processEvents();
    // Shift+F7 switches column mode on, and Ctrl+F8 switches it off again.
    QTest::keyClick(edit, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelectionMode(), smColumn);
    QTest::keyClick(edit, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(edit->SelectionMode(), smNormal);
}

TEST_F(Documents, WindowCommandsKeepTheirKeysInTheEditor)
{
    // A command added later (a script's) with a key the control's own key map uses (Ctrl+D
    // duplicates a line there) gets the key.
    int runs = 0;
    TAction &a = Window->Actions().Add(QStringLiteral("actScriptTest"), QStringLiteral("Script"));
    // Ctrl+D is given to an action added after the window was built; the action counts how often
    // it runs.
    a.SetShortcutText(QStringLiteral("Ctrl+D")).OnExecute([&](TAction &) { ++runs; });
    Window->Menu(TMainMenu::Edit)->addAction(&a);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    edit->Lines().SetText(QStringLiteral("one\ntwo"));
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    // The action ran once, and the line count is still 2, so the editor's own binding for that key
    // did not also act.
    EXPECT_EQ(edit->Lines().Count(), 2);
}

TEST_F(Documents, TabSettingsMapToTheTabBar)
{
    struct {
        int position;
        QTabWidget::TabPosition expected;
    } cases[] = {{0, QTabWidget::North}, {1, QTabWidget::South}, {2, QTabWidget::West}, {3, QTabWidget::East}};
    for (const auto &c : cases) {
        EditorSettings().FilePageControl.Position = c.position;
        Docs->ApplyTabSettings();
        EXPECT_EQ(Tabs->tabPosition(), c.expected) << c.position;
    }
}

TEST_F(Documents, SpecialLineColoursFollowTheHandler)
{
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    edit->Lines().SetText(QStringLiteral("a\nb\nc"));
    int special = 2;
    QObject owner;
    // The handler colours only the line equal to special, which is read each time the editor
    // repaints.
    edit->SetSpecialLineColorsProvider(&owner, [&](TEnhancedSynEdit &, int line, QColor &fg, QColor &bg) {
        if (line != special) return false;
        fg = Qt::white;
        bg = Qt::red;
        return true;
    });
    edit->Invalidate();
    auto marked = [&](int line) {
        // Scintilla counts lines from 0, so 1-based line n is asked for as n - 1. The test then
        // checks the bit of the special-line marker.
        return (edit->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line - 1) & (1 << SpecialLineMarker)) != 0;
    };
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1));
    special = 0;
    edit->Invalidate();
    EXPECT_FALSE(marked(2));
}

TEST_F(Documents, BlockOperationsWorkOnTheCurrentDocument)
{
    TDocumentBlockTarget target(*Docs);
    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    ASSERT_TRUE(target.HasDocument());
    // Even with no text, the document reports one line.
    EXPECT_EQ(target.LineCount(), 1) << "an empty text is one empty line";
    edit->Lines().SetText(QStringLiteral("ab cd\nef"));
    edit->SetModified(false);
    edit->SetBlockBegin({4, 1});
    // The selection runs from the "c" of "ab cd" (column 4) to just before the "f" of "ef" (column
    // 2). Upper case therefore changes " cd" wait-free to "CD" and "e" to "E", and the text comes
    // back with CR LF breaks and a final break.
    edit->SetBlockEnd({2, 2});
    const TBlockSelection sel = target.Selection();
    EXPECT_EQ(sel.Begin, (TBufferCoord{4, 1}));
    EXPECT_EQ(sel.End, (TBufferCoord{2, 2}));
    EXPECT_EQ(sel.Mode, TSelectionMode::Normal);
    const std::optional<TBlockEdit> upper = ChangeCase(target, sel, TCaseChange::Upper, target.LineBreak());
    ASSERT_TRUE(upper);
    target.ApplyEdit(*upper);
    EXPECT_EQ(edit->Lines().Text(), QStringLiteral("ab CD\r\nEf\r\n"));
    EXPECT_EQ(edit->BlockBegin(), upper->Selection.Begin);
    edit->Undo();
    // A single Undo restores the original text, so the edit was applied as one step.
    EXPECT_EQ(edit->Lines().Text(), QStringLiteral("ab cd\r\nef\r\n")) << "one undoable step";

    // A column block is reported as one, and switching it off unchecks the command.
    Action("actColumnBlock").Execute();
    edit->SetCaretXY({1, 1});
    edit->SetBlockEnd({3, 2});
    EXPECT_EQ(target.Selection().Mode, TSelectionMode::Column);
    // Switching off through the target also unchecks the window's column block action.
    target.SwitchColumnBlockOff();
    EXPECT_EQ(edit->SelectionMode(), smNormal);
    EXPECT_FALSE(Action("actColumnBlock").isChecked());
}

TEST_F(Documents, ChangedEditorSettingsReachEveryDocumentAndKeepSpecialChars)
{
    Docs->NewFile();
    EditorSettings().SpecialChars = true;
    EditorSettings().RightEdge = 72;
    // Both open editors get the changed special-chars option and right edge.
    Docs->ApplyEditorSettingsToAll();
    for (int i = 0; i < Docs->Count(); ++i) {
        EXPECT_TRUE(Docs->Editor(i)->Options() & eoShowSpecialChars) << i;
        EXPECT_EQ(Docs->Editor(i)->RightEdge(), 72) << i;
    }
}

TEST_F(Documents, BlockCommandsAreOnTheMenusAndChangeTheDocument)
{
    // The block submenu is found by its object name under the Edit menu.
    QMenu *block = Window->Menu(TMainMenu::Edit)->findChild<QMenu *>(QStringLiteral("miBlockOperations"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->actions().contains(&Action("actBlockUpperCase")));
    EXPECT_TRUE(Window->Menu(TMainMenu::Special)->actions().contains(&Action("actDeleteRedundantSpaces")));
    EXPECT_TRUE(Window->Menu(TMainMenu::Edit)->actions().contains(&Action("actInsertGUID")));

    TEnhancedSynEdit *edit = Docs->ActiveEditor();
    edit->Lines().SetText(QStringLiteral("one two\nthree"));
    edit->SetBlockBegin({5, 1});
    edit->SetBlockEnd({8, 1});
    // Updating the actions first enables them; QAction::trigger does nothing on a disabled action.
    Window->Actions().UpdateAll();
    Action("actBlockUpperCase").trigger();
    EXPECT_EQ(edit->Lines().Text(), QStringLiteral("one TWO\r\nthree\r\n"));
    Action("actIndentBlock").trigger();
    // Indenting adds at least two leading spaces to the first line; the message prints the line if
    // it did not.
    EXPECT_TRUE(edit->Lines()[0].startsWith(QStringLiteral("  "))) << edit->Lines()[0].toStdString();
}

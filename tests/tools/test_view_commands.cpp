// The window and view commands: next and previous window, the window list, go to line, the ruler's
// ticks, the special characters, the tool bars, the bookmark list and the "Pages" submenu.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uViewCommands.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"
#include "settings/uIniFile.h"
#include "core/uAppPaths.h"
#include "tools/ui/uBookmarkList.h"
#include "tools/ui/uViewDialogs.h"
#include "ui/uNumEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Each test starts and ends with no open documents and an empty prompt log; highlighters are freed
// on both sides of the window's life.
class ViewCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        FreeHighlighters();
        MainWindowFixture::SetUp();
        Docs = Documents();
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
        Window.reset();
        FreeHighlighters();
    }
    TEnhancedSynEdit *Open(const QString &name, const QByteArray &bytes)
    {
        Dir.Write(name, bytes);
        Files()->OpenOrSwitchFile(Dir.File(name));
        return Docs->ActiveEditor();
    }
    bool Execute(const char *action)
    {
        Window->Actions().UpdateAll();
        return Window->Actions()[QLatin1String(action)].Execute();
    }
    // Answers the next dialog of type T with Answer once it is up.
    template <class T>
    void WhenShown(std::function<void(T &)> answer)
    {
        // The timer belongs to the window, so it goes away with the window even if no dialog ever
        // appears.
        auto *timer = new QTimer(Window.get());
        timer->setInterval(20);
        // Every 20 ms it looks for a visible dialog of type T; modal dialogs run their own event
        // loop inside Execute, and the timer fires from that loop.
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    // Stopped and scheduled for deletion before the answer runs, so the answer is
                    // given once; deleteLater because this is the timer's own slot.
                    timer->stop();
                    timer->deleteLater();
                    answer(*d);
                    return;
                }
        });
        timer->start();
    }
    int Current() const { return DocumentTabs()->currentIndex(); }
    QToolBar *Bar(const char *name) const { return Window->findChild<QToolBar *>(QLatin1String(name)); }
    // Shows the window and lets it lay out its tool bars.
    void ShowWindow()
    {
        // A fixed size keeps the tool bar layout the same from run to run.
        Window->resize(1000, 600);
        Window->show();
        QElapsedTimer clock;
        clock.start();
        while (Bar("tbFiles")->width() <= 1 && clock.elapsed() < 10000) QApplication::processEvents();
        // One more pass after the file bar has a width lets the remaining bars settle.
        QApplication::processEvents();
    }
    // Closes the window as the user would and starts it again from the settings it wrote.
    void Restart()
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        // Closing as the user would makes the window write its settings, which the new window then
        // reads.
        ASSERT_TRUE(CloseWindow());
        Window.reset();
        CreateWindow();
        // The old documents object belonged to the destroyed window, so it is fetched again.
        Docs = Documents();
        ShowWindow();
    }

    TDocuments *Docs = nullptr;
};

TEST_F(ViewCommands, NextAndPreviousWindowWrap)
{
    Open("a.txt", "a");
    Execute("actNextWindow");
    // With a single document, next window stays on it.
    EXPECT_EQ(Current(), 0);
    Open("b.txt", "b");
    Open("c.txt", "c");
    ASSERT_EQ(Current(), 2);
    Execute("actNextWindow");
    // From the last tab, next wraps to 0, and previous then wraps back to 2.
    EXPECT_EQ(Current(), 0);
    Execute("actPreviousWindow");
    EXPECT_EQ(Current(), 2);
    Execute("actPreviousWindow");
    EXPECT_EQ(Current(), 1);
}

TEST_F(ViewCommands, WindowListSelectsTheCurrentAndActivatesTheChosen)
{
    Execute("actWindowList");
    // With no documents the list is not shown; a message is shown instead.
    EXPECT_EQ(Prompts->Messages(), QStringList{"There is no opened file."});
    Open("a.txt", "a");
    Open("b.txt", "b");
    Open("c.txt", "c");
    DocumentTabs()->setCurrentIndex(1);
    int offered = -1;
    WhenShown<TfrmWindowList>([&](TfrmWindowList &d) {
        // The dialog comes up with the current tab, index 1, selected.
        offered = d.SelectedIndex();
        // The second column of each row holds the full path.
        EXPECT_EQ(d.lvWindows->topLevelItem(2)->text(1), Dir.File("c.txt"));
        d.accept();
    });
    Execute("actWindowList");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Current(), 1);
    WhenShown<TfrmWindowList>([](TfrmWindowList &d) {
        // Choosing the third row and accepting activates both the tab and its editor.
        d.lvWindows->setCurrentItem(d.lvWindows->topLevelItem(2));
        d.accept();
    });
    Execute("actWindowList");
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(2));
}

TEST_F(ViewCommands, GoToLineClampsAndRemembers)
{
    TEnhancedSynEdit *edit = Open("lines.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    // Worked rows: 1000000000, and a 20-digit number beyond any int, both clamp to the last line,
    // 12; 0 clamps to 1; 7 stays 7.
    const struct {
        const char *Typed;
        int Line;
    } cases[] = {{"1000000000", 12}, {"99999999999999999999", 12}, {"0", 1}, {"7", 7}};
    for (const auto &c : cases) {
        int offered = -1;
        WhenShown<TfrmGoToLine>([&](TfrmGoToLine &d) {
            offered = d.Line();
            d.edtLine->setText(QString::fromLatin1(c.Typed));
            d.accept();
        });
        Execute("actGoToLineNumber");
        EXPECT_EQ(edit->CaretY(), c.Line) << c.Typed;
        EXPECT_EQ(edit->CaretX(), 1);
        // The view commands remember the line last gone to, after clamping.
        EXPECT_EQ(MainWindowFixture::ViewCommands()->LastLine(), c.Line);
        (void)offered;
    }
    // The next dialog offers the last line gone to.
    int offered = -1;
    WhenShown<TfrmGoToLine>([&](TfrmGoToLine &d) {
        offered = d.Line();
        d.reject();
    });
    Execute("actGoToLineNumber");
    // The dialog offers 7, the last clamped line gone to.
    EXPECT_EQ(offered, 7);
}

TEST_F(ViewCommands, RulerTicksStandUnderTheirColumns)
{
    EditorSettings().RulerVisible = true;
    TEnhancedSynEdit *edit = Open("wide.txt", QByteArray(300, 'x') + "\n");
    Window->resize(900, 600);
    Window->show();
    QWidget *ruler = Window->RulerBar();
    ASSERT_TRUE(ruler->isVisible());
    // Dark means a gray level below 128.
    auto darkAt = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    for (int firstColumn : {0, 10}) {
        // The x offset is in pixels, so a column count times the character width scrolls by whole
        // columns: first none, then 10.
        edit->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, firstColumn * edit->CharWidth());
        QApplication::processEvents();
        const QImage img = ruler->grab().toImage();
        const int bottom = img.height() - 1;
        // RulerTickX gives a column's tick position in ruler coordinates, which must fall inside
        // the grabbed image.
        const int x10 = TViewCommands::RulerTickX(edit, ruler, 20);
        const int x11 = TViewCommands::RulerTickX(edit, ruler, 21);
        ASSERT_GT(x10, 0);
        ASSERT_LT(x11, img.width());
        // Column 20: a long tick (5 pixels); column 21: a short one (2 pixels).
        EXPECT_TRUE(darkAt(img, x10, bottom - 4)) << firstColumn;
        EXPECT_TRUE(darkAt(img, x11, bottom - 1)) << firstColumn;
        // Checking 4 pixels up at column 21 and finding it light shows that the short tick stops
        // below that height.
        EXPECT_FALSE(darkAt(img, x11, bottom - 4)) << firstColumn;
        // The text column starts where the editor draws it.
        const long caretPos = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 0) + 20;
        const int textX = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caretPos));
        // Both points are compared in screen coordinates, so the tick sits over the text within
        // one pixel at either scroll.
        EXPECT_NEAR(edit->viewport()->mapToGlobal(QPoint(textX, 0)).x(), ruler->mapToGlobal(QPoint(x10, 0)).x(), 1);
    }
    Execute("actShowHideRuler");
    EXPECT_FALSE(ruler->isVisible());
    // Toggling also clears the setting, not only the widget.
    EXPECT_FALSE(EditorSettings().RulerVisible);
}

// Without a document the ruler has no place: it must not stand on the screen as a window of its
// own, which would also keep the program running after its main window closed.
TEST_F(ViewCommands, TheRulerShowsOnlyAboveADocument)
{
    EditorSettings().RulerVisible = true;
    Open("a.txt", "x");
    Window->show();
    QWidget *ruler = Window->RulerBar();
    ASSERT_TRUE(ruler->isVisible());
    Execute("actCloseAll");
    // Closing every document hides the ruler although the setting stays on.
    EXPECT_FALSE(ruler->isVisible());
    Execute("actShowHideRuler");
    Execute("actShowHideRuler");
    EXPECT_TRUE(EditorSettings().RulerVisible);
    // Toggling twice with no document restores the setting but does not show the ruler.
    EXPECT_FALSE(ruler->isVisible());
    Open("b.txt", "y");
    EXPECT_TRUE(ruler->isVisible());
    // Shown again above the new document, and still a child widget, not a window of its own.
    EXPECT_FALSE(ruler->isWindow());
}

TEST_F(ViewCommands, SpecialCharsInEveryDocument)
{
    EditorSettings().SpecialChars = false;
    TEnhancedSynEdit *a = Open("a.txt", "a b");
    TEnhancedSynEdit *b = Open("b.txt", "c\td");
    Execute("actShowSpecialChars");
    // One toggle sets the shared setting and applies it to both open editors.
    EXPECT_TRUE(EditorSettings().SpecialChars);
    for (TEnhancedSynEdit *e : {a, b}) {
        EXPECT_NE(e->whitespaceVisibility(), QsciScintilla::WsInvisible);
        EXPECT_TRUE(e->eolVisibility());
    }
    Execute("actShowSpecialChars");
    EXPECT_EQ(a->whitespaceVisibility(), QsciScintilla::WsInvisible);
}

TEST_F(ViewCommands, ToolBarsHideShowAndKeepTheirPlaceAcrossARestart)
{
    ShowWindow();
    // The bars' object names and captions, in the order the menu lists them.
    const char *const names[] = {"tbFiles", "tbEdits", "tbHelp", "tbSearch", "tbCompile", "tbDBConnections"};
    const char *const captions[] = {"File tool bar", "Edit tool bar", "Help tool bar", "Search tool bar",
                                    "Compile tool bar", "Connection tool bar"};
    // The "show tool bars" submenu of the View menu must list the same captions in the same order.
    auto *show = Window->Menu(TMainMenu::View)->findChild<QMenu *>(QStringLiteral("miShowToolBars"));
    ASSERT_NE(show, nullptr);
    QStringList shown;
    for (QAction *a : show->actions()) shown << a->text();
    for (int i = 0; i < 6; ++i) {
        QToolBar *bar = Bar(names[i]);
        ASSERT_NE(bar, nullptr) << names[i];
        EXPECT_EQ(bar->windowTitle(), QLatin1String(captions[i]));
        EXPECT_EQ(shown.value(i), QLatin1String(captions[i]));
        EXPECT_EQ(bar->isHidden(), i == 5) << names[i]; // the connection bar waits for the plug-ins
    }
    // The compile bar carries the compile commands and the user commands.
    const QList<QAction *> compile = Bar("tbCompile")->actions();
    // The compile bar holds Compile and the user commands, from the first to the sixth.
    EXPECT_TRUE(compile.contains(Window->Actions().Find(QStringLiteral("actCompile"))));
    EXPECT_TRUE(compile.contains(Window->Actions().Find(QStringLiteral("actUserCommand1"))));
    EXPECT_TRUE(compile.contains(Window->Actions().Find(QStringLiteral("actUserCommand6"))));

    // The user hides the edit bar, puts the search bar (and the bars after it) on a second row and
    // the help bar before the file bar.
    Execute("actShowEdits");
    EXPECT_TRUE(Bar("tbEdits")->isHidden());
    EXPECT_FALSE(Window->Actions()[QStringLiteral("actShowEdits")].isChecked());
    // A break before the search bar moves it, and the bars after it, to a new row; insertToolBar
    // places help before files.
    Window->insertToolBarBreak(Bar("tbSearch"));
    Window->insertToolBar(Bar("tbFiles"), Bar("tbHelp"));
    Bar("tbHelp")->show();
    QApplication::processEvents();
    // Asserted so that the checks after the restart start from a known layout.
    ASSERT_GT(Bar("tbSearch")->y(), Bar("tbFiles")->y());
    ASSERT_LT(Bar("tbHelp")->x(), Bar("tbFiles")->x());

    Restart();
    EXPECT_TRUE(Bar("tbEdits")->isHidden());
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Window->Actions()[QStringLiteral("actShowEdits")].isChecked());
    EXPECT_TRUE(Window->Actions()[QStringLiteral("actShowFiles")].isChecked());
    // After the restart help is still on the files' row, to their left, and search and compile
    // share the second row in their old order.
    EXPECT_EQ(Bar("tbHelp")->y(), Bar("tbFiles")->y());
    EXPECT_LT(Bar("tbHelp")->x(), Bar("tbFiles")->x());
    EXPECT_GT(Bar("tbSearch")->y(), Bar("tbFiles")->y());
    EXPECT_EQ(Bar("tbCompile")->y(), Bar("tbSearch")->y());
    EXPECT_LT(Bar("tbSearch")->x(), Bar("tbCompile")->x());
    TIniFile ini(AppPaths().IniFile);
    // The settings file keeps the hidden edit bar, and the search bar's SearchTop entry is 1 after
    // its move to the second row.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("ToolBars"), QStringLiteral("EditVisible"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ToolBars"), QStringLiteral("SearchTop"), 0), 1);

    // Shown again, the edit bar comes back where it was.
    Execute("actShowEdits");
    // Showing the edit bar again puts it back in its old place.
    EXPECT_FALSE(Bar("tbEdits")->isHidden());
}

TEST_F(ViewCommands, HidingEveryToolBarHidesTheArea)
{
    ShowWindow();
    // With the bars shown, the central widget starts below the menu bar, leaving room for the tool
    // bar area.
    const int withBars = Window->centralWidget()->y();
    EXPECT_GT(withBars, Window->menuBar()->geometry().bottom() + 1);
    // The connection bar starts hidden, so these five toggles hide every bar.
    for (const char *action : {"actShowFiles", "actShowEdits", "actShowHelp", "actShowSearch", "actShowCompile"})
        Execute(action);
    QApplication::processEvents();
    // With nothing shown, the central widget starts right under the menu bar: the tool bar area
    // takes no height.
    EXPECT_EQ(Window->centralWidget()->y(), Window->menuBar()->geometry().bottom() + 1);
    Execute("actShowSearch");
    QApplication::processEvents();
    // Any single bar brings the area back.
    EXPECT_GT(Window->centralWidget()->y(), Window->menuBar()->geometry().bottom() + 1);
}

TEST_F(ViewCommands, BookmarkListFollowsPlacingClearingAndClosing)
{
    QByteArray text;
    for (int i = 1; i <= 30; ++i) text += "line " + QByteArray::number(i) + '\n';
    TEnhancedSynEdit *a = Open("a.txt", text);
    TEnhancedSynEdit *b = Open("b.txt", text);
    TBookmarkList *list = MainWindowFixture::ViewCommands()->BookmarkList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget()->objectName(), QStringLiteral("tsBookmarks"));

    // The arguments are number, column and line, shown as "line/column": 12/5, with number 3, then
    // name and path.
    a->SetBookmark(3, 5, 12);
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->RowTexts(0), (QStringList{"a.txt", "12/5", "3", Dir.File("a.txt")}));
    // Placing the same number again moves the bookmark: still one row.
    a->SetBookmark(3, 2, 20);
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->RowTexts(0).at(1), QStringLiteral("20/2"));
    b->SetBookmark(1, 1, 4);
    ASSERT_EQ(list->RowCount(), 2);

    // Enter on a's row makes a current with the caret on its bookmark.
    ASSERT_EQ(Docs->ActiveEditor(), b);
    list->setCurrentItem(list->topLevelItem(0));
    // Return on the selected row follows that row's bookmark.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(Docs->ActiveEditor(), a);
    EXPECT_EQ(a->CaretY(), 20);
    EXPECT_EQ(a->CaretX(), 2);

    a->ClearBookmark(3);
    ASSERT_EQ(list->RowCount(), 1);
    // The remaining row is b's.
    EXPECT_EQ(list->RowEditor(0), b);
    // Closing b drops its row.
    Docs->Close(Docs->Document(1));
    EXPECT_EQ(list->RowCount(), 0);

    // The column widths go to the settings.
    list->header()->resizeSection(2, 77);
    // Resizing a header section writes the new width into the settings at once.
    EXPECT_EQ(Settings().BookmarkWidths[2], 77);
}

TEST_F(ViewCommands, ABookmarkRowWhoseEditorIsGoneIsDroppedNotFollowed)
{
    // A list on its own, with no window and no editor in the documents.
    TBookmarkList list;
    auto *edit = new TEnhancedSynEdit;
    edit->Lines().SetText(QStringLiteral("1\n2\n3\n"));
    edit->SetBookmark(2, 1, 2);
    list.Place(edit, 2, 2, 1, QStringLiteral("x"), QString());
    // Number 4 was never set in the editor, so this row has no bookmark behind it.
    list.Place(edit, 4, 3, 1, QStringLiteral("x"), QString()); // a row the control does not hold
    int activated = 0;
    QObject::connect(&list, &TBookmarkList::Activated, [&] { ++activated; });
    // Following that row fails and drops it; the valid row stays.
    EXPECT_FALSE(list.Follow(1));
    EXPECT_EQ(list.RowCount(), 1);
    delete edit;
    // With its editor deleted, the last row is dropped too, and nothing is activated.
    EXPECT_FALSE(list.Follow(0));
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(activated, 0);
}

TEST_F(ViewCommands, PagesSubmenuListsTheDocumentsSortedAndSwitches)
{
    Open("b.txt", "b");
    Open("A&B.txt", "a");
    // An untitled document, whose caption has no path.
    Window->NewFile();
    TEnhancedSynEdit *c = Open("c.txt", "c");
    QStringList items;
    QString checked;
    // The timer has no parent and is deleted after sendEvent returns; the context menu runs its
    // own event loop, and the timer fires inside it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup) return;
        timer->stop();
        // The Pages submenu of the editor's context menu; when found, its items are read and
        // b.txt's is triggered before the popup closes.
        auto *pages = popup->findChild<QMenu *>(QStringLiteral("miPages"));
        if (pages) {
            for (QAction *a : pages->actions()) {
                items << a->text();
                if (a->isChecked()) checked = a->text();
            }
            for (QAction *a : pages->actions())
                if (a->text().startsWith(QLatin1String("b.txt"))) a->trigger();
        }
        popup->close();
    });
    timer->start();
    // A keyboard context menu event on c, as the menu key sends.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10), QPoint(10, 10));
    QApplication::sendEvent(c, &menuKey);
    delete timer;
    const QString untitled = Docs->Caption(Docs->Document(2));
    // & is doubled in both the name and the path, so it shows literally.
    QStringList expected{QStringLiteral("A&&B.txt (") + Dir.File("A&B.txt").replace(u'&', QStringLiteral("&&")) + u')',
                         QStringLiteral("b.txt (") + Dir.File("b.txt") + u')', QStringLiteral("c.txt (") + Dir.File("c.txt") + u')',
                         untitled};
    // Items are expected in case-insensitive order, with ties kept in their original order.
    std::stable_sort(expected.begin(), expected.end(), [](const QString &x, const QString &y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(items, expected);
    // The checked item is the active document, c.txt.
    EXPECT_EQ(checked, QStringLiteral("c.txt (") + Dir.File("c.txt") + u')');
    // Triggering b.txt's item made it active; it is editor 0, having been opened first.
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(0));
}

} // namespace

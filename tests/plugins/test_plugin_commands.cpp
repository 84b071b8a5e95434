// The plug-ins in the main window: test modules that load, fail after registering and give keys
// back; the host services without a document; the about box's list; and the SQLite module end to
// end on a real database file (login, select, the result tab with grey nulls, a large result
// scrolled to its end, describe, the exports, logout, unload).
#include "app/uDocuments.h"
#include "plugins/ui/uPluginCommands.h"
#include "about/ui/ufrmAbout.h"
#include "editor/uEnhancedSynEdit.h"
#include "plugins/uOfficeExport.h"
#include "plugins/ui/uDatabaseTabSheet.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingDesktop.h"
#include "app/uViewCommands.h"
#include "core/uAppPaths.h"
#include "plugins/ui/uToolBarGrip.h"
#include "settings/uIniFile.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class PluginWindow : public MainWindowFixture {
protected:
    // The modules to find in Plugins/ at the first activation: "dir/name" of the test modules or
    // the shipped ones.
    virtual QStringList Modules() const = 0;
    void SetUp() override
    {
        for (const QString &module : Modules()) {
            const QString target = Dir.File(QStringLiteral("Plugins/") + QFileInfo(module).fileName());
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(module, target)) << module.toStdString();
        }
        MainWindowFixture::SetUp();
        ASSERT_NE(Commands(), nullptr);
    }
    TPluginCommands *Commands() const { return PluginCommands(); }
    TAction *Command(int plugin, const QString &caption) const
    {
        for (TAction *a : Commands()->CommandsOf(plugin))
            if (a->text() == caption) return a;
        return nullptr;
    }
    QToolBar *Bar(const QString &name) const { return Window->findChild<QToolBar *>(name); }
    // Shows and activates the window and lets it lay out its tool bars.
    void ShowWindow()
    {
        Window->resize(1100, 700);
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QElapsedTimer clock;
        clock.start();
        while (Bar(QStringLiteral("tbFiles"))->width() <= 1 && clock.elapsed() < 10000) QApplication::processEvents();
        QApplication::processEvents();
    }
    // Closes the window as the user would and starts it again from what it wrote.
    void Restart()
    {
        Documents()->CloseAll();
        ASSERT_TRUE(CloseWindow());
        Window.reset();
        CreateWindow();
        ShowWindow();
    }
    QStringList ToolTabs() const
    {
        QStringList tabs;
        for (int i = 0; i < ToolWindow()->count(); ++i) tabs << ToolWindow()->tabText(i);
        return tabs;
    }
};

QString testModule(const char *name)
{
    return QStringLiteral(TEST_PLUGINS_DIR "/") + QLatin1String(name) + QStringLiteral(".so");
}

class TestModules : public PluginWindow {
    QStringList Modules() const override
    {
        return {testModule("good"), testModule("failafter"), testModule("second")};
    }
};

TEST_F(TestModules, FailedModuleLeavesNothingAndDisabledCommandsGiveKeysBack)
{
    TPlugins *plugins = Commands()->Plugins();
    ASSERT_NE(plugins, nullptr);
    ASSERT_EQ(plugins->Count(), 2);
    EXPECT_EQ(ToolTabs().mid(2), (QStringList{QStringLiteral("good"), QStringLiteral("second")}));
    EXPECT_EQ(Window->Actions().Find(QStringLiteral("actPlugin2_0")), nullptr);
    for (TAction *a : Window->Actions().Actions()) EXPECT_NE(a->text(), QStringLiteral("Doomed"));
    EXPECT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages().value(0).contains(QStringLiteral("NotThere")));

    // Menus go before "Special", the later plug-in's first.
    QStringList menus;
    for (QAction *a : Window->menuBar()->actions()) menus << a->text();
    const int special = int(menus.indexOf(QStringLiteral("Special")));
    ASSERT_GE(special, 2);
    EXPECT_EQ(menus.mid(special - 2, 2), (QStringList{QStringLiteral("second"), QStringLiteral("good")}));

    // The disabled command with Ctrl+F9 leaves the key to Compile.
    Window->Actions().UpdateAll();
    TAction *off = Command(0, QStringLiteral("Off"));
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(off->shortcut().isEmpty());
    int holders = 0;
    for (TAction *a : Window->Actions().Actions())
        if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+F9"))) ++holders;
    EXPECT_EQ(holders, 1);
    // An enabled command on a built-in command's key leaves it to that command: on one key both
    // would be dead.
    TAction *clash = Command(0, QStringLiteral("Clash"));
    ASSERT_NE(clash, nullptr);
    EXPECT_TRUE(clash->isEnabled());
    EXPECT_TRUE(clash->shortcut().isEmpty());
    EXPECT_EQ(Window->Actions()[QStringLiteral("actShowHideOutput")].shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+E")));
    TAction *run = Command(0, QStringLiteral("Run"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
    EXPECT_TRUE(run->Execute());
    EXPECT_EQ(Commands()->Frame(0)->LogText(), QStringLiteral("good ran"));

    // A login selects itself and shows its plug-in's two panels; logging out removes them.
    const int panelsBefore = Window->StatusPanelCount();
    ASSERT_TRUE(Command(0, QStringLiteral("Login"))->Execute());
    EXPECT_EQ(Commands()->cbDBLogins()->currentText(), QStringLiteral("good10"));
    EXPECT_EQ(Window->StatusPanelCount(), panelsBefore + 2);
    Commands()->Services().UpdateStatusBarPanel(plugins->Plugin(0).Info.GUID, 1, QStringLiteral("two"));
    Commands()->Services().UpdateStatusBarPanel(plugins->Plugin(0).Info.GUID, 2, QStringLiteral("none"));
    EXPECT_EQ(Window->StatusText(3), QStringLiteral("two"));
    ASSERT_TRUE(Command(0, QStringLiteral("Logout"))->Execute());
    EXPECT_EQ(Commands()->cbDBLogins()->count(), 0);
    EXPECT_EQ(Window->StatusPanelCount(), panelsBefore);

    // The about box lists them; enhanced information only where declared.
    TfrmAbout about(Window.get());
    Commands()->FillAboutPage(about);
    ASSERT_EQ(about.PluginList()->topLevelItemCount(), 2);
    EXPECT_EQ(about.PluginList()->topLevelItem(0)->text(0), QStringLiteral("good plug-in (version: 0.1)"));
    EXPECT_FALSE(about.EnhancedInfoButton()->isEnabled());
    about.PluginList()->setCurrentItem(about.PluginList()->topLevelItem(1));
    EXPECT_FALSE(about.EnhancedInfoButton()->isEnabled());
    about.PluginList()->setCurrentItem(about.PluginList()->topLevelItem(0));
    ASSERT_TRUE(about.EnhancedInfoButton()->isEnabled());
    about.EnhancedInfoButton()->click();
    EXPECT_TRUE(Prompts->Messages().contains(QStringLiteral("good information")));

    ASSERT_TRUE(Window->Actions()[QStringLiteral("actUnloadPlugins")].Execute());
    EXPECT_EQ(Commands()->Plugins(), nullptr);
    EXPECT_EQ(ToolTabs().size(), 2);
    EXPECT_EQ(Command(0, QStringLiteral("Run")), nullptr);
    for (QAction *a : Window->menuBar()->actions()) EXPECT_NE(a->text(), QStringLiteral("good"));
}

TEST_F(TestModules, ServicesAreNeutralWithoutADocument)
{
    Documents()->CloseAll();
    ASSERT_EQ(Documents()->Count(), 0);
    TInformationClass &s = Commands()->Services();
    EXPECT_FALSE(s.IsSomeFileOpened());
    EXPECT_FALSE(s.IsActualFileReadOnly());
    EXPECT_TRUE(s.GetActivePlugin().isNull());
    EXPECT_EQ(s.GetActiveID(), -1);
    EXPECT_TRUE(s.GetActiveText().isEmpty());
    EXPECT_EQ(s.GetActiveCursorPos(), QPoint());
    EXPECT_EQ(s.GetActiveBlockBegin(), QPoint());
    EXPECT_EQ(s.GetActiveBlockEnd(), QPoint());
    EXPECT_FALSE(s.IsSomeTextSelected());
    EXPECT_TRUE(s.GetSelText().isEmpty());
    EXPECT_TRUE(s.GetWordAtCursorPos().isEmpty());
    EXPECT_FALSE(s.SetCursorPos(QPoint(1, 1)));
    QString name = QStringLiteral("unchanged");
    s.GetPluginFileName(QUuid::createUuid(), name);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    s.GetPluginFileName(Commands()->Plugins()->Plugin(1).Info.GUID, name);
    EXPECT_TRUE(name.endsWith(QStringLiteral("second.so")));

    // With a ten-line document, a line beyond the end puts the caret at the end of the last line.
    Documents()->NewFile();
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << QStringLiteral("line %1").arg(i);
    edit->Lines().SetText(lines.join(u'\n'));
    EXPECT_FALSE(s.SetCursorPos(QPoint(3, 1000)));
    EXPECT_EQ(s.GetActiveCursorPos(), QPoint(8, 10));
    EXPECT_TRUE(s.SetCursorPos(QPoint(2, 4)));
    EXPECT_EQ(s.GetActiveCursorPos(), QPoint(2, 4));
}

class GoodModule : public PluginWindow {
    QStringList Modules() const override { return {testModule("good")}; }
};

TEST_F(GoodModule, ToolBarKeepsItsPlaceAcrossARestart)
{
    ShowWindow();
    QToolBar *bar = Bar(QStringLiteral("tbPlugin0"));
    ASSERT_NE(bar, nullptr);
    // A plug-in bar seen for the first time gets a row of its own below the others.
    EXPECT_GT(bar->y(), Bar(QStringLiteral("tbCompile"))->y());
    EXPECT_FALSE(bar->isHidden());

    // The user drags it into the first row, between the file bar and the edit bar.
    Window->insertToolBar(Bar(QStringLiteral("tbEdits")), bar);
    QApplication::processEvents();
    ASSERT_EQ(bar->y(), Bar(QStringLiteral("tbFiles"))->y());
    ASSERT_LT(bar->x(), Bar(QStringLiteral("tbEdits"))->x());
    Restart();
    bar = Bar(QStringLiteral("tbPlugin0"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->y(), Bar(QStringLiteral("tbFiles"))->y());
    EXPECT_GT(bar->x(), Bar(QStringLiteral("tbFiles"))->x());
    EXPECT_LT(bar->x(), Bar(QStringLiteral("tbEdits"))->x());
    TIniFile ini(AppPaths().PluginsIni);
    const QString section = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ToolBarTop"), -1), 0);

    // On a row of its own between two rows of the program's bars, hidden by its command.
    Window->insertToolBar(Bar(QStringLiteral("tbSearch")), bar);
    Window->insertToolBarBreak(Bar(QStringLiteral("tbSearch")));
    Window->insertToolBarBreak(bar);
    QApplication::processEvents();
    ASSERT_GT(bar->y(), Bar(QStringLiteral("tbFiles"))->y());
    ASSERT_LT(bar->y(), Bar(QStringLiteral("tbSearch"))->y());
    Restart();
    bar = Bar(QStringLiteral("tbPlugin0"));
    EXPECT_GT(bar->y(), Bar(QStringLiteral("tbFiles"))->y());
    EXPECT_LT(bar->y(), Bar(QStringLiteral("tbSearch"))->y());
    TAction *toggle = Window->Actions().Find(QStringLiteral("actPluginToolBar0"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(bar->isHidden());
    Restart();
    EXPECT_TRUE(Bar(QStringLiteral("tbPlugin0"))->isHidden());
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Window->Actions()[QStringLiteral("actPluginToolBar0")].isChecked());
}

class SQLiteModule : public PluginWindow {
protected:
    QStringList Modules() const override { return {QStringLiteral(SHIPPED_PLUGINS_DIR "/sqlite.so")}; }
    void SetUp() override
    {
        Database = Dir.File(QStringLiteral("data.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(Database);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (ID INTEGER, NAME TEXT, PRICE REAL)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (7, 'O''Hara', 3.14), (8, NULL, NULL), (9, '<b>&', 2)")));
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE big (N INTEGER, S TEXT)")));
            ASSERT_TRUE(q.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000) "
                                              "INSERT INTO big SELECT n, 'row ' || n FROM c")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        PluginWindow::SetUp();
    }
    void Login()
    {
        Prompts->Answer(QStringList{Database});
        ASSERT_TRUE(Command(0, QStringLiteral("Login..."))->Execute());
        ASSERT_EQ(Commands()->cbDBLogins()->count(), 1);
    }
    // A document with the text, the given line selected (0: none).
    TEnhancedSynEdit *Document(const QString &text, int selectLine = 0)
    {
        Documents()->NewFile();
        TEnhancedSynEdit *edit = Documents()->ActiveEditor();
        edit->Lines().SetText(text);
        if (selectLine > 0) {
            edit->SetBlockBegin({1, selectLine});
            edit->SetBlockEnd({int(edit->Lines()[selectLine - 1].size()) + 1, selectLine});
        }
        return edit;
    }
    void Execute()
    {
        Window->Actions().UpdateAll();
        TAction *execute = Command(0, QStringLiteral("Execute"));
        ASSERT_NE(execute, nullptr);
        ASSERT_TRUE(execute->Execute());
    }
    QString Database;
};

TEST_F(SQLiteModule, SelectShowsRowsAndGreyNulls)
{
    Login();
    EXPECT_TRUE(Commands()->cbDBLogins()->currentText().endsWith(QStringLiteral("data.db")));
    Document(QStringLiteral("delete from t;\nselect ID, NAME, PRICE from t order by ID\n"), 2);
    Execute();
    TfDatabaseEnhancedTabSheet *frame = Commands()->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CurrentView(), frame->dbgSelect());
    EXPECT_TRUE(ToolWindow()->isVisible() || !ToolWindow()->isHidden());
    EXPECT_EQ(ToolWindow()->currentWidget(), frame->parentWidget());
    QAbstractItemModel *model = Commands()->ActiveDataSet();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 3);

    TNullAwareDelegate delegate;
    QStyleOptionViewItem option;
    option.palette = frame->dbgSelect()->palette();
    delegate.initStyleOption(&option, model->index(1, 1));
    EXPECT_EQ(option.text, QStringLiteral("<null>"));
    EXPECT_EQ(option.palette.color(QPalette::Text), frame->dbgSelect()->palette().color(QPalette::Disabled, QPalette::Text));
    QStyleOptionViewItem plain;
    plain.palette = frame->dbgSelect()->palette();
    delegate.initStyleOption(&plain, model->index(0, 1));
    EXPECT_EQ(plain.text, QStringLiteral("O'Hara"));

    // The exports of the active result.
    Window->Actions().UpdateAll();
    Prompts->Answer(QStringLiteral("T"));
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actCopyDBGridAsInsert")].Execute());
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("INSERT INTO T (ID, NAME, PRICE)\r\nVALUES (7, 'O''Hara', 3.14);\r\n"
                             "INSERT INTO T (ID, NAME, PRICE)\r\nVALUES (8, NULL, NULL);\r\n"
                             "INSERT INTO T (ID, NAME, PRICE)\r\nVALUES (9, '<b>&', 2);\r\n"));
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actCopyDBGridAsHTML")].Execute());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("<TR><TD>9</TD><TD>&lt;b&gt;&amp;</TD><TD>2</TD></TR>")));

    TDesktopScope desktop;
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actCopyDBGridAsMSExcelTable")].Execute());
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actCopyDBGridAsMSWordTable")].Execute());
    ASSERT_EQ(desktop->Opened.size(), 2);
    const QString xlsx = QUrl(desktop->Opened[0]).toLocalFile();
    const QString docx = QUrl(desktop->Opened[1]).toLocalFile();
    EXPECT_TRUE(xlsx.endsWith(QStringLiteral(".xlsx")));
    const QString sheet = QString::fromUtf8(ReadZipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>3.14</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">O'Hara</t></is></c>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("&lt;b&gt;&amp;")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"B3\""))); // the null name is an empty cell
    const QString word = QString::fromUtf8(ReadZipMember(docx, QStringLiteral("word/document.xml")));
    EXPECT_TRUE(word.contains(QStringLiteral("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">NAME</w:t>")));
    EXPECT_TRUE(word.contains(QStringLiteral(">O'Hara</w:t>")));
    QFile::remove(xlsx);
    QFile::remove(docx);

    // No application for the file: the message names the file type.
    desktop->Succeeds = false;
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actCopyDBGridAsMSExcelTable")].Execute());
    EXPECT_TRUE(Prompts->Messages().contains(
        QStringLiteral("Error during operation: Cannot open the Excel workbook (.xlsx): no application opens it.")));
    for (const QString &url : desktop->Opened) QFile::remove(QUrl(url).toLocalFile());
}

TEST_F(SQLiteModule, LargeResultScrollsToItsEndDescribeAndLogout)
{
    Login();
    Document(QStringLiteral("select * from big"));
    Execute();
    TfDatabaseEnhancedTabSheet *frame = Commands()->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    QAbstractItemModel *model = frame->DataSource();
    ASSERT_NE(model, nullptr);
    Window->show();
    QTableView *grid = frame->dbgSelect();
    // The grid fetches as it scrolls, as a user scrolling to the end makes it.
    for (int guard = 0; model->canFetchMore({}) && guard < 1000; ++guard) {
        grid->scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_EQ(model->rowCount(), 100000);
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    EXPECT_EQ(model->data(model->index(99999, 1)).toString(), QStringLiteral("row 100000"));

    TEnhancedSynEdit *edit = Document(QStringLiteral("describe t please"));
    edit->SetCaretXY({10, 1});
    Window->Actions().UpdateAll();
    ASSERT_TRUE(Command(0, QStringLiteral("Describe table"))->Execute());
    EXPECT_EQ(frame->CurrentView(), frame->sgGrid());
    ASSERT_EQ(frame->sgGrid()->rowCount(), 3);
    EXPECT_EQ(frame->sgGrid()->item(1, 1)->text(), QStringLiteral("NAME"));
    EXPECT_EQ(frame->sgGrid()->item(2, 2)->text(), QStringLiteral("REAL"));
    // Sorting by name ignores case; the message of a failed sort leaves the rows.
    frame->SortByColumn(1, true);
    EXPECT_EQ(frame->sgGrid()->item(0, 1)->text(), QStringLiteral("PRICE"));

    Window->Actions().UpdateAll();
    ASSERT_TRUE(Command(0, QStringLiteral("Logout"))->Execute());
    EXPECT_EQ(Commands()->cbDBLogins()->count(), 0);
    EXPECT_EQ(Commands()->ActiveDataSet(), nullptr);
    Window->Actions().UpdateAll();
    EXPECT_FALSE(Command(0, QStringLiteral("Execute"))->isEnabled());
}

// The keys a user types: the plug-in's Execute key in the focused editor runs the query (and the
// built-in Shift+Ctrl+E still toggles the extended window), Ctrl with the keypad's plus key in the
// data grid fits its columns.
TEST_F(SQLiteModule, KeysRunTheQueryAndFitTheGrid)
{
    Login();
    TEnhancedSynEdit *edit = Document(QStringLiteral("select ID, NAME, PRICE from t"));
    ShowWindow();
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    // The commands' state follows the login once the application is idle.
    TAction *execute = Command(0, QStringLiteral("Execute"));
    ASSERT_NE(execute, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (execute->shortcut().isEmpty() && clock.elapsed() < 10000) QApplication::processEvents();
    EXPECT_EQ(execute->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Return));
    EXPECT_EQ(Commands()->ActiveDataSet(), nullptr);

    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QAbstractItemModel *model = Commands()->ActiveDataSet();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(edit->Lines().Count(), 1); // the key went to the command, not into the text

    ToolWindow()->setVisible(true);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ToolWindow()->isHidden());
    ToolWindow()->setVisible(true);

    TfDatabaseEnhancedTabSheet *frame = Commands()->ActiveFrame();
    QTableView *grid = frame->dbgSelect();
    grid->setColumnWidth(1, 3); // as narrow as the header lets it be
    const int narrow = grid->columnWidth(1);
    grid->setFocus();
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_GT(grid->columnWidth(1), narrow);
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(QStringLiteral("O'Hara")));
    // The plus key of the main block is no command here.
    grid->setColumnWidth(1, 3);
    QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(grid->columnWidth(1), narrow);
}

// The connection bar is one of the window's tool bars: its visibility and the login box's width
// (dragged with the grip) are kept across a restart; while the plug-ins show it themselves
// ("ShowToolBar"), its visibility is written as hidden.
TEST_F(SQLiteModule, ConnectionBarKeepsItsVisibilityAndWidth)
{
    ShowWindow();
    QToolBar *bar = Commands()->tbDBConnections();
    ASSERT_EQ(Window->findChildren<QToolBar *>(QStringLiteral("tbDBConnections")).size(), 1);
    EXPECT_EQ(bar, Bar(QStringLiteral("tbDBConnections")));
    EXPECT_TRUE(bar->isHidden());
    ASSERT_TRUE(Window->Actions()[QStringLiteral("actShowConnection")].Execute());
    QApplication::processEvents();
    ASSERT_FALSE(bar->isHidden());

    auto *grip = bar->findChild<TToolBarGrip *>(QStringLiteral("pnlConnectionToolBarResize"));
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->cursor().shape(), Qt::SplitHCursor);
    QComboBox *box = Commands()->cbDBLogins();
    const int before = box->width();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 5));
    QTest::mouseMove(grip, QPoint(42, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(42, 5));
    QApplication::processEvents();
    EXPECT_EQ(box->width(), before + 40);
    EXPECT_GT(grip->x(), box->x() + box->width() - 1);
    // Not narrower than the bar's limit.
    EXPECT_FALSE(grip->DragBy(-bar->width()));
    EXPECT_EQ(box->width(), before + 40);

    Restart();
    bar = Commands()->tbDBConnections();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(Commands()->cbDBLogins()->width(), before + 40);
    EXPECT_TRUE(TIniFile(AppPaths().IniFile).ReadBool(QStringLiteral("ToolBars"), QStringLiteral("DBConnectionsVisible"), false));

    Settings().DBPlugins.ShowToolBar = true;
    Restart();
    EXPECT_FALSE(Commands()->tbDBConnections()->isHidden());
    EXPECT_TRUE(TIniFile(AppPaths().IniFile).ReadBool(QStringLiteral("DBPlugins"), QStringLiteral("ShowToolBar"), false));
    EXPECT_FALSE(TIniFile(AppPaths().IniFile).ReadBool(QStringLiteral("ToolBars"), QStringLiteral("DBConnectionsVisible"), true));
}

} // namespace

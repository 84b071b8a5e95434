// The main window from its creation to its shut-down: the start sequence, the first-start
// questions, the start-up documents, what the shut-down writes, the shell around the documents.
#include "core/uAppPaths.h"
#include "core/uLog.h"
#include "settings/uIniFile.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingDesktop.h"
#include "support/WhenModal.h"
#include "desktop/XdgScope.h"
#include "settings/ui/ufrmSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// Log lines without their time stamps, from a given position on.
QStringList logTails(int from)
{
    QStringList out;
    const QStringList lines = LogLines().mid(from);
    for (const QString &l : lines) {
        // The first ": " is taken as the end of the time stamp, so a line such as "<stamp>:
        // frmTavlen: Before DoCreate" keeps "frmTavlen: Before DoCreate" with its own separator; a
        // line with no separator at all is kept whole.
        const qsizetype sep = l.indexOf(QStringLiteral(": "));
        out << (sep < 0 ? l : l.mid(sep + 2));
    }
    return out;
}

// Switches logging on before the main window is created, so the lines of its start sequence are
// recorded, and remembers where this test's lines begin in the shared log.
class LoggedStart : public MainWindowFixture {
protected:
    void SetUp() override
    {
        LogSetEnabled(true);
        // Taken before the base set-up creates the window, so lines logged by earlier tests are
        // skipped and every line of this start is included.
        m_from = int(LogLines().size());
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // Logging is switched off only after the base tear-down has run, so anything the window
        // logs while it is destroyed is still recorded.
        MainWindowFixture::TearDown();
        LogSetEnabled(false);
    }
    int m_from = 0;
};

} // namespace

TEST_F(LoggedStart, StartSequenceRunsInOrder)
{
    const QStringList expected = {
        QStringLiteral("frmTavlen: Before DoCreate"),
        QStringLiteral("Getting printers count..."),
        QStringLiteral("frmTavlen: After DoCreate"),
        QStringLiteral("FFileHighlighterDB."),
        QStringLiteral("Reading ini file."),
        QStringLiteral("Reading string lists."),
        QStringLiteral("Reading Highlighters' settings."),
        QStringLiteral("Checking for params, last opened files, ..."),
        QStringLiteral("Page setup ini file reading"),
        QStringLiteral("Clipboards"),
    };
    // The expected lines must appear as an ordered subsequence: other lines may come between them,
    // but each must be found after the one before.
    const QStringList tails = logTails(m_from);
    int at = -1;
    for (const QString &e : expected) {
        // The search starts just past the last match; if "Reading string lists." were found only
        // before "Reading ini file.", indexOf would return -1 and fail the check below.
        const int i = int(tails.indexOf(e, at + 1));
        EXPECT_GT(i, at) << "missing or out of order: " << e.toStdString();
        // The position moves on only after a hit, so a missing entry is reported once and the
        // entries after it are still searched from the last line that was found.
        if (i > at) at = i;
    }
    // The printer count varies from machine to machine, so only the prefix of that line is
    // checked.
    EXPECT_TRUE(std::any_of(tails.begin(), tails.end(),
                            [](const QString &t) { return t.startsWith(QStringLiteral("Printers count: ")); }));
    EXPECT_FALSE(Window->FirstActivationPending());
    EXPECT_EQ(Window->FileCheckState(), TFileCheckState::Ready);
    // The log reached the internal folder.
    EXPECT_TRUE(Dir.Exists(QStringLiteral("Internal/Tavlen.log")));

    // The first activation runs once.
    const int count = int(LogLines().size());
    // A second activation must add no log line, which shows that the first-activation work is
    // guarded and is not run again.
    Window->FormActivate();
    EXPECT_EQ(LogLines().size(), count);
}

class ShellWindow : public MainWindowFixture {};

TEST_F(ShellWindow, CaptionMenusAndPanels)
{
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Tavlen 4.7"));
    // The menu bar's top-level actions must carry exactly these object names in this order; the
    // first one is named miSystem but its text is "File".
    const QStringList names = {"miSystem", "miEdit", "miSearch", "miView", "miProject",
                               "miCompile", "miSpecial", "miPlugins", "miSettings", "miHelp"};
    const QList<QAction *> top = Window->menuBar()->actions();
    ASSERT_EQ(top.size(), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(top[i]->objectName(), names[i]);
    EXPECT_EQ(top[0]->text(), QStringLiteral("File"));

    EXPECT_TRUE(ProjectPanel()->isHidden());
    EXPECT_EQ(ProjectPanel()->tabText(0), QStringLiteral("Project"));
    EXPECT_EQ(ProjectPanel()->tabText(1), QStringLiteral("Computer"));
    EXPECT_EQ(ProjectPanel()->tabPosition(), QTabWidget::South);
    EXPECT_TRUE(ToolWindow()->isHidden());
    EXPECT_EQ(ToolWindow()->tabText(0), QStringLiteral("Output"));
    EXPECT_EQ(ToolWindow()->tabText(1), QStringLiteral("Bookmarks"));
    EXPECT_EQ(ToolWindow()->currentWidget(), OutputPage());

    // A fresh window has three status panels: position, modified mark and file name.
    EXPECT_EQ(Window->StatusPanelCount(), 3);
    Window->SetStatusText(0, QStringLiteral("1: 1"));
    Window->SetStatusText(1, QStringLiteral("*"));
    Window->SetStatusText(2, QStringLiteral("[No filename specified]"));
    EXPECT_EQ(Window->StatusText(0), QStringLiteral("1: 1"));
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("*"));
    EXPECT_EQ(Window->StatusText(2), QStringLiteral("[No filename specified]"));
    // A plug-in panel goes before the file-name panel.
    Window->AddStatusPanel(40, Qt::AlignLeft)->setText(QStringLiteral("db"));
    EXPECT_EQ(Window->StatusText(2), QStringLiteral("db"));
    EXPECT_EQ(Window->StatusText(3), QStringLiteral("[No filename specified]"));
}

TEST_F(ShellWindow, AlwaysOnTopIsACheckedViewCommand)
{
    // Actions are looked up by object name, and the reference returned is the same object that the
    // View menu holds.
    TAction &a = Window->Actions()[QStringLiteral("actAlwaysOnTop")];
    EXPECT_TRUE(Window->Menu(TMainMenu::View)->actions().contains(&a));
    EXPECT_FALSE(a.isChecked());
    a.trigger();
    EXPECT_TRUE(a.isChecked());
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Triggering the action a second time has to clear both the check mark and the window flag.
    a.trigger();
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The menu keeps exactly one item for it.
    const QList<QAction *> viewItems = Window->Menu(TMainMenu::View)->actions();
    // Toggling twice must not insert the item into the menu again.
    EXPECT_EQ(std::count(viewItems.begin(), viewItems.end(), &a), 1);
}

TEST_F(ShellWindow, QuitClosesTheWindow)
{
    // The window is shown first, so its hidden state afterwards proves that Quit closed it.
    Window->show();
    Window->Actions()[QStringLiteral("actQuit")].trigger();
    EXPECT_FALSE(Window->isVisible());
}

// The first-start questions: registering the project extension and setting up news. Any answer
// settles a question; Yes registers the extension, or opens the settings on the news page.
struct FirstStartCase {
    const char *Name;
    // A modal result fed to the scripted prompter; mrYes creates the .tvp desktop entry.
    int Registration; // the answer to "register .tvp?"
    int News;         // the answer to "set up news?"
    // The value the ini key must hold after shut-down; true means the question is asked again at
    // the next start.
    bool AskRegistrationAgain;
    bool AskNewsAgain;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const FirstStartCase &c, std::ostream *os)
{
    *os << c.Name;
}

class FirstStartQuestions : public MainWindowFixture, public ::testing::WithParamInterface<FirstStartCase> {
protected:
    // No initial settings, so this start runs as a first start: both questions are expected and
    // settings are written from scratch.
    QStringList InitialSettings() const override { return {}; }
    void SetUp() override
    {
        // Answers are queued before the window exists because the questions come during its
        // creation, registration first and news second.
        Prompts->AnswerQuestion(GetParam().Registration);
        Prompts->AnswerQuestion(GetParam().News);
        // A Yes to news opens the settings dialog modally; the handler records which page it
        // showed and rejects it so the start can go on.
        if (GetParam().News == mrYes)
            WhenModal<TfrmSettings>([this](TfrmSettings &d) {
                NewsPageShown = d.CurrentPage() == TfrmSettings::pgNews;
                d.reject();
            });
        MainWindowFixture::SetUp();
    }
    TXdgScope Xdg;
    TDesktopScope Desk;
    bool NewsPageShown = false;
};

const QString kRegistrationQuestion =
    QStringLiteral("Do you want to register .tvp (Tavlen's projects) extension for Tavlen?\r\n"
                   "(Registration can be made any time in Main settings dialog, page System.)");
const QString kNewsQuestionStart = QStringLiteral("If you have internet connection, you can receive actual news");

TEST_P(FirstStartQuestions, AnsweredAreNotAskedAgain)
{
    const FirstStartCase &c = GetParam();
    const QStringList q = Prompts->Questions();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[0], kRegistrationQuestion);
    EXPECT_TRUE(q[1].startsWith(kNewsQuestionStart));
    EXPECT_EQ(QFile::exists(Xdg.DataHome() + QStringLiteral("/applications/tavlen.desktop")), c.Registration == mrYes);
    EXPECT_EQ(NewsPageShown, c.News == mrYes);
    ASSERT_TRUE(CloseWindow());
    const TIniFile ini(AppPaths().IniFile);
    // The default is the opposite of the expected value, so a missing key fails the check instead
    // of passing by accident.
    EXPECT_EQ(ini.ReadBool(QStringLiteral("System"), QStringLiteral("AskForProjReg"), !c.AskRegistrationAgain),
              c.AskRegistrationAgain);
    EXPECT_EQ(ini.ReadBool(QStringLiteral("News"), QStringLiteral("FirstTime"), !c.AskNewsAgain), c.AskNewsAgain);

    // The next start asks exactly the questions still open, in the same order.
    Prompts->Clear();
    // The old window is destroyed and a new one is created against the same settings, simulating a
    // second start.
    Window.reset();
    // For all four listed cases this count is 0, so the second start must ask no question at all.
    const int open = int(c.AskRegistrationAgain) + int(c.AskNewsAgain);
    for (int i = 0; i < open; ++i) Prompts->AnswerQuestion(mrNo);
    CreateWindow();
    const QStringList again = Prompts->Questions();
    ASSERT_EQ(again.size(), open);
    if (c.AskRegistrationAgain) {
        EXPECT_EQ(again.first(), kRegistrationQuestion);
    }
    if (c.AskNewsAgain) {
        EXPECT_TRUE(again.last().startsWith(kNewsQuestionStart));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstStartQuestions,
                         ::testing::Values(FirstStartCase{"NoToBoth", mrNo, mrNo, false, false},
                                           FirstStartCase{"YesToBoth", mrYes, mrYes, false, false},
                                           FirstStartCase{"YesThenNo", mrYes, mrNo, false, false},
                                           FirstStartCase{"CancelThenYes", mrCancel, mrYes, false, false}),
                         [](const ::testing::TestParamInfo<FirstStartCase> &test) { return std::string(test.param.Name); });

// A project stored by an earlier run; no project opens in the window.
class LastProjectAtShutDown : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        // The stored path names a Work.tvp that is never written, and no project is opened during
        // the test.
        return MainWindowFixture::InitialSettings() +
               QStringList{QStringLiteral("LastOpenedProjects/LastOpenedProject=") + Dir.File(QStringLiteral("Work.tvp"))};
    }
};

TEST_F(LastProjectAtShutDown, IsForgottenWhenNoProjectIsOpen)
{
    ASSERT_TRUE(CloseWindow());
    // "<missing>" tells an absent key apart from an empty value; the test expects the key to be
    // present and empty.
    EXPECT_EQ(TIniFile(AppPaths().IniFile).ReadString(QStringLiteral("LastOpenedProjects"),
                                                      QStringLiteral("LastOpenedProject"), QStringLiteral("<missing>")),
              QString());
    // So the next start opens a new document instead of trying the project again.
    Window.reset();
    CreateWindow();
    // A single tab means the new start opened one new document and did not try the project again.
    EXPECT_EQ(DocumentTabs()->count(), 1);
}

class MissingArgument : public MainWindowFixture {
protected:
    QStringList Params() const override
    {
        return {Dir.File(QStringLiteral("exists.txt")), QStringLiteral("/no/such/file.txt")};
    }
    void SetUp() override
    {
        Dir.Write(QStringLiteral("exists.txt"), "x");
        MainWindowFixture::SetUp();
    }
};

TEST_F(MissingArgument, ShowsNotExistsAndOpensTheOthers)
{
    // The missing argument produces exactly one message, and start-up goes on with the other
    // argument.
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("File /no/such/file.txt not exists.")});
    // Only the file that exists is requested for opening.
    EXPECT_EQ(Window->OpenRequests(), QStringList{Dir.File(QStringLiteral("exists.txt"))});
}

class LastFiles : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        return MainWindowFixture::InitialSettings() +
               QStringList{QStringLiteral("LastOpened/Count=2"), QStringLiteral("LastOpened/File0=") + Dir.File(QStringLiteral("a.txt")),
                           QStringLiteral("LastOpened/File1=") + Dir.File(QStringLiteral("b.txt")),
                           QStringLiteral("Editor/LoadLastOpenedFilesAndProjects=") + Reopen()};
    }
    // Written as the LoadLastOpenedFilesAndProjects value; a subclass returns "0" to switch
    // reopening off.
    virtual QString Reopen() const { return QStringLiteral("1"); }
    void SetUp() override
    {
        Dir.Write(QStringLiteral("a.txt"), "a");
        Dir.Write(QStringLiteral("b.txt"), "b");
        MainWindowFixture::SetUp();
    }
};

TEST_F(LastFiles, ReopenedInListOrder)
{
    // The files are requested in the order of their File0 and File1 keys.
    EXPECT_EQ(Window->OpenRequests(), (QStringList{Dir.File(QStringLiteral("a.txt")), Dir.File(QStringLiteral("b.txt"))}));
    EXPECT_EQ(DocumentTabs()->count(), 2);
}

class LastFilesNoReopen : public LastFiles {
protected:
    QString Reopen() const override { return QStringLiteral("0"); }
};

TEST_F(LastFilesNoReopen, NothingReopened)
{
    EXPECT_TRUE(Window->OpenRequests().isEmpty());
}

class BadEncodingMode : public MainWindowFixture {
protected:
    QStringList InitialSettings() const override
    {
        // The expected message below shows that the start-up does not support this code page
        // value.
        return MainWindowFixture::InitialSettings() + QStringList{QStringLiteral("Czech/CodePage=9")};
    }
};

TEST_F(BadEncodingMode, ShowsTheMessage)
{
    EXPECT_EQ(Prompts->Messages(),
              QStringList{QStringLiteral("FormActivate: not support selected File code page, please contact author.")});
}

class ScriptingLogAtStart : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // A scripting log left behind by an earlier run, which the start has to remove.
        Dir.Write(QStringLiteral("Internal/scripting.log"), "old run");
        MainWindowFixture::SetUp();
    }
};

TEST_F(ScriptingLogAtStart, IsDeleted)
{
    EXPECT_FALSE(Dir.Exists(QStringLiteral("Internal/scripting.log")));
}

TEST_F(ShellWindow, HandedOverFilesExpandAgainstTheReceiversFolder)
{
    const QString cwd = QDir::currentPath();
    // The current folder is switched only while the payload is handled, and restored at once;
    // relative names expand against it at that moment.
    QDir::setCurrent(Dir.Path());
    // The payload is one path per line, each ending with CRLF; the absolute path passes through
    // unchanged.
    Window->WMCopyData(QByteArray("rel/one.txt\r\n/abs/two.txt\r\n"));
    QDir::setCurrent(cwd);
    EXPECT_EQ(Window->OpenRequests(),
              (QStringList{QDir(Dir.Path()).absoluteFilePath(QStringLiteral("rel/one.txt")), QStringLiteral("/abs/two.txt")}));
    Window->WMDropFiles({QStringLiteral("/dropped/a.c"), QStringLiteral("/dropped/b.c")});
    // OpenRequests keeps adding entries, so the first two, which came from the handed-over
    // payload, are skipped.
    EXPECT_EQ(Window->OpenRequests().mid(2), (QStringList{QStringLiteral("/dropped/a.c"), QStringLiteral("/dropped/b.c")}));
}

TEST_F(ShellWindow, FilesDroppedFromAFileManagerOpenInOrder)
{
    QMimeData mime;
    // The https URL sits between two local files; only the local files are opened, and in their
    // original order.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/one.txt")), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/d/two.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    // The window has to accept the drag-enter event for the copy action before the drop is sent.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    EXPECT_EQ(Window->OpenRequests(), (QStringList{QStringLiteral("/d/one.txt"), QStringLiteral("/d/two.txt")}));
}

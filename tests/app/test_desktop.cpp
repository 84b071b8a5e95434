// The program on a Linux desktop: the encoding a first start takes from the locale, files that are
// not UTF-8 in the UTF-8 mode, files dropped on a document, the splash window and dialogs, the
// window's first bounds, the status bar and the menus' radio items, and images for dense screens.
#include "app/uDocuments.h"
#include "encoding/ui/uEncodingCommands.h"
#include "app/uFiles.h"
#include "ui/uLookAndFeel.h"
#include "app/ufrmSplash.h"
#include "encoding/uCzech.h"
#include "encoding/uFileText.h"
#include "support/MainWindowFixture.h"
#include "ui/uImageList.h"
#include "ui/uActionList.h"
#include "ui/uQtPrompter.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <clocale>
#include <string>

namespace {

// Sets the program's locale codeset for the test's duration.
class TLocale {
public:
    explicit TLocale(const char *name) : m_old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_ok = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~TLocale() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250, with the five bytes that code page
// leaves unassigned.
const QByteArray kCp1250Text = QByteArray::fromHex("50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe1"
                                                    "62656c736be920f36479"
                                                    "0d0a" "8183889098" "0d0a");
const QString kCzech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");

} // namespace

// ---------------------------------------------------------------------------------------------
// The encoding of a first start

TEST(FirstStartEncoding, TakenFromTheLocaleWhenTheSettingsHaveNone)
{
    const struct {
        const char *locale;
        const char *stored; // Czech/CodePage, or null for none
        int expected;
    } cases[] = {
        {"C.UTF-8", nullptr, emUTF8},
        {"C", nullptr, emNone},
        {"C.UTF-8", "0", emNone}, // a stored value is kept as it is
        {"C.UTF-8", "3", emISO8859_2},
        {"C", "5", emUTF8},
    };
    for (const auto &c : cases) {
        TTempProgramDir dir;
        TPrompterScope prompts;
        QStringList settings{QStringLiteral("System/AskForProjReg=0"), QStringLiteral("News/FirstTime=0")};
        if (c.stored) settings << QStringLiteral("Czech/CodePage=") + QLatin1String(c.stored);
        dir.WriteSettings(settings);
        const TLocale locale(c.locale);
        ASSERT_TRUE(locale.Ok()) << c.locale;
        auto window = std::make_unique<TfrmTavlen>(QStringList{});
        window->FormActivate();
        EXPECT_EQ(window->EncodingMode(), c.expected) << c.locale << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(window->findChild<TEncodingCommands *>()->StatusPanel()->text(), EncodingShortName(c.expected));
        EXPECT_TRUE(window->Actions()[QLatin1String(EncodingModeCommands[c.expected].ActionName)].isChecked());
    }
}

class FreshUtf8Start : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_locale.Ok());
        Dir.Write(QStringLiteral("data/utf8.txt"), QStringLiteral("%1 😀\n").arg(kCzech).toUtf8());
        MainWindowFixture::SetUp();
    }
    QStringList InitialSettings() const override
    {
        return {QStringLiteral("System/AskForProjReg=0"), QStringLiteral("News/FirstTime=0")};
    }
    QStringList Params() const override { return {Dir.File(QStringLiteral("data/utf8.txt"))}; }
    TLocale m_locale{"C.UTF-8"};
};

TEST_F(FreshUtf8Start, OpensAUtf8FileAsItIs)
{
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Window->EncodingMode(), emUTF8);
    EXPECT_EQ(edit->Lines()[0], kCzech + QStringLiteral(" 😀"));
    EXPECT_TRUE(Prompts->Messages().isEmpty()) << Prompts->Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(EncodingCommands()->StatusPanel()->text(), QStringLiteral("UTF-8"));
    ASSERT_TRUE(Files()->SaveFile(false, edit));
    EXPECT_EQ(Dir.Read(QStringLiteral("data/utf8.txt")), QStringLiteral("%1 😀\n").arg(kCzech).toUtf8());
}

// ---------------------------------------------------------------------------------------------
// Files that are not UTF-8 in the UTF-8 mode

class Utf8Mode : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Window->SetEncodingMode(emUTF8);
        Docs = Documents();
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
    }
    TEnhancedSynEdit *Open(const QString &name, const QByteArray &bytes)
    {
        Dir.Write(name, bytes);
        if (!Files()->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        return Docs->ActiveEditor();
    }
    QString Status() const { return EncodingCommands()->StatusPanel()->text(); }
    TDocuments *Docs = nullptr;
};

TEST_F(Utf8Mode, Windows1250FileOpensReadableAndRoundTripsByteForByte)
{
    TEnhancedSynEdit *legacy = Open(QStringLiteral("legacy.txt"), kCp1250Text);
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->Lines()[0], kCzech);
    EXPECT_EQ(legacy->Lines()[1], QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
    // Told once, when it opens; the document and the status bar say Windows-1250.
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].contains(Dir.File(QStringLiteral("legacy.txt"))));
    EXPECT_TRUE(Prompts->Messages()[0].contains(QStringLiteral("Windows-1250")));
    EXPECT_EQ(Docs->DocumentOf(legacy)->OwnEncoding(), emNone);
    EXPECT_EQ(Status(), QStringLiteral("Windows-1250"));

    // Saved unedited: the same bytes.
    ASSERT_TRUE(Files()->SaveFile(false, legacy));
    EXPECT_EQ(Dir.Read(QStringLiteral("legacy.txt")), kCp1250Text);

    // Only this document carries its own encoding: a UTF-8 file beside it stays UTF-8.
    TEnhancedSynEdit *modern = Open(QStringLiteral("modern.txt"), QByteArray("\xc5\xa1\n"));
    ASSERT_NE(modern, nullptr);
    EXPECT_EQ(modern->Lines()[0], QStringLiteral("š"));
    EXPECT_EQ(Docs->DocumentOf(modern)->OwnEncoding(), -1);
    EXPECT_EQ(Status(), QStringLiteral("UTF-8"));
    Docs->Activate(Docs->DocumentOf(legacy));
    Docs->pcMainChange();
    EXPECT_EQ(Status(), QStringLiteral("Windows-1250"));

    // Edited text goes back as Windows-1250; a reload says nothing again.
    legacy->SetCaretXY({1, 1});
    legacy->SetSelTextExternal(QStringLiteral("Ťuk "));
    ASSERT_TRUE(Files()->SaveFile(false, legacy));
    EXPECT_EQ(Dir.Read(QStringLiteral("legacy.txt")), QByteArray("\x8duk ") + kCp1250Text);
    ASSERT_TRUE(Files()->ReloadFile(Docs->DocumentOf(legacy), false));
    EXPECT_EQ(Prompts->Messages().size(), 1);
    EXPECT_EQ(Status(), QStringLiteral("Windows-1250"));
}

TEST_F(Utf8Mode, CharacterWindows1250CannotHoldIsAskedAboutBeforeSaving)
{
    TEnhancedSynEdit *legacy = Open(QStringLiteral("legacy.txt"), kCp1250Text);
    ASSERT_NE(legacy, nullptr);
    legacy->SetCaretXY({1, 1});
    legacy->SetSelTextExternal(QStringLiteral("😀"));
    Prompts->AnswerQuestion(mrNo);
    EXPECT_FALSE(Files()->SaveFile(false, legacy));
    ASSERT_EQ(Prompts->Questions().size(), 1);
    EXPECT_TRUE(Prompts->Questions()[0].contains(QStringLiteral("Windows-1250")));
    EXPECT_EQ(Dir.Read(QStringLiteral("legacy.txt")), kCp1250Text);
}

// ---------------------------------------------------------------------------------------------
// Drops on a document

class Drops : public MainWindowFixture {
protected:
    // Sends a drag over a document's text area and drops it; returns whether the drop was accepted.
    bool DragAndDrop(TEnhancedSynEdit *edit, QMimeData *data)
    {
        QWidget *area = edit->viewport();
        const QPoint at(20, 10);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        return drop.isAccepted();
    }
};

TEST_F(Drops, FilesDroppedOnTheTextOpenAndTextDragsStayText)
{
    Dir.Write(QStringLiteral("one.txt"), "one\n");
    Dir.Write(QStringLiteral("two.txt"), "two\n");
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    ASSERT_NE(edit, nullptr);
    const int before = Documents()->Count();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(Dir.File(QStringLiteral("one.txt"))),
                   QUrl::fromLocalFile(Dir.File(QStringLiteral("two.txt"))), QUrl(QStringLiteral("https://example.org/"))});
    files.setText(QStringLiteral("file names as text"));
    EXPECT_TRUE(DragAndDrop(edit, &files));
    EXPECT_EQ(Documents()->Count(), before + 2);
    EXPECT_NE(Files()->IsOpened(Dir.File(QStringLiteral("one.txt"))), nullptr);
    EXPECT_NE(Files()->IsOpened(Dir.File(QStringLiteral("two.txt"))), nullptr);
    EXPECT_EQ(edit->Lines().Text(), QString()); // the names were not typed into the document

    // Plain text dragged onto a document is the document's own business.
    QMimeData text;
    text.setText(QStringLiteral("dropped words"));
    DragAndDrop(edit, &text);
    EXPECT_EQ(Documents()->Count(), before + 2);
    EXPECT_TRUE(edit->Lines().Text().contains(QStringLiteral("dropped words")));
}

// ---------------------------------------------------------------------------------------------
// The splash window and dialogs

TEST(Splash, GoesBeforeTheFirstDialogShows)
{
    auto *splash = new TfrmSplayScreen;
    const QPointer<TfrmSplayScreen> alive(splash);
    splash->ShowNow();
    ASSERT_TRUE(splash->isVisible());
    // Another plain window (the main window) leaves it in place.
    QWidget main;
    main.show();
    EXPECT_TRUE(alive && alive->isVisible());

    // A question through the real prompter: by the time the user could see it, the splash is gone.
    bool splashVisibleDuringQuestion = true;
    QTimer::singleShot(0, [&] {
        splashVisibleDuringQuestion = alive && alive->isVisible();
        if (QWidget *box = QApplication::activeModalWidget()) box->close();
    });
    TQtPrompter().MessageDlg(QStringLiteral("Register the extension?"), TMsgDlgType::Confirmation, mbYesNoCancel);
    EXPECT_FALSE(splashVisibleDuringQuestion);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
}

TEST(DialogWidth, FitsTitleAndContents)
{
    // As the program's entry point does.
    ApplyLookAndFeel(*qApp);
    // A fixed size too small for its title (a wait window).
    QDialog wait;
    wait.setWindowTitle(QStringLiteral("Converting the whole document"));
    wait.setFixedSize(126, 31);
    wait.show();
    EXPECT_GE(wait.width(), TitleBarWidth(wait.windowTitle()));
    EXPECT_EQ(wait.height(), 31);
    wait.close();

    // Contents wider than the size it was given.
    QDialog form;
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(QStringLiteral("A label that needs quite a lot more room than the dialog got"), &form);
    layout->addWidget(label);
    form.resize(80, 60);
    form.show();
    EXPECT_GE(form.width(), form.minimumSizeHint().width());
    EXPECT_GE(form.width(), label->sizeHint().width());
    form.close();
}

// ---------------------------------------------------------------------------------------------
// The window, the status bar and the menus

TEST(WindowBounds, FirstStartAndBoundsFromAnotherScreenSetup)
{
    EXPECT_EQ(FirstStartGeometry(QRect(0, 0, 1280, 860)), QRect(160, 107, 960, 645));
    EXPECT_EQ(FirstStartGeometry(QRect(100, 30, 800, 600)), QRect(200, 105, 600, 450));
    const QRect screen(0, 0, 1280, 800);
    const struct {
        QRect stored, expected;
    } cases[] = {
        {QRect(30, 40, 700, 500), QRect(30, 40, 700, 500)},      // fits: kept
        {QRect(2000, 100, 700, 500), QRect(580, 100, 700, 500)}, // a monitor gone: moved in
        {QRect(-50, -20, 700, 500), QRect(0, 0, 700, 500)},
        {QRect(10, 10, 2560, 1600), QRect(0, 0, 1280, 800)},     // from a larger screen: shrunk
    };
    for (const auto &c : cases) EXPECT_EQ(VisibleGeometry(c.stored, screen), c.expected) << c.stored.x();
}

class StatusBar : public MainWindowFixture {};

TEST_F(StatusBar, LongNamesAndLargeLineNumbersFit)
{
    QLabel *position = Window->statusBar()->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(position, nullptr);
    EXPECT_GE(position->width(), position->fontMetrics().horizontalAdvance(QStringLiteral("1234567:12345")));

    // A long path is shortened in the panel, never widens the window, and stays whole for callers.
    const int widthBefore = Window->minimumSizeHint().width();
    const QString path = QStringLiteral("/home/user/") + QStringLiteral("very-long-folder-name/").repeated(30) + QStringLiteral("file.txt");
    const int last = Window->StatusPanelCount() - 1;
    Window->SetStatusText(last, path);
    EXPECT_EQ(Window->StatusText(last), path);
    EXPECT_LE(Window->minimumSizeHint().width(), std::max(widthBefore, 400));
    auto *name = Window->statusBar()->findChild<TElidedLabel *>(QStringLiteral("StatusPanelFileName"));
    ASSERT_NE(name, nullptr);
    Window->show();
    EXPECT_TRUE(name->ShownText().endsWith(QStringLiteral("file.txt")));
    EXPECT_TRUE(name->ShownText().startsWith(QStringLiteral("/home/")));
    EXPECT_LT(name->ShownText().size(), path.size());
    EXPECT_EQ(name->toolTip(), path);
}

TEST_F(StatusBar, ExclusiveChoicesAreRadioItems)
{
    const char *groups[][6] = {
        {"actWindowsLineBreak", "actUNIXLineBreak", "actMacLineBreak"},
        {"actSourceFilesLeaveAlone", "actSourceFilesInLatin2", "actSourceFilesInKamenici", "actSourceFilesInISO8859_2",
         "actSourceFilesInUNICODE", "actSourceFilesInUTF8"},
    };
    for (const auto &names : groups) {
        QActionGroup *group = Window->Actions()[QLatin1String(names[0])].actionGroup();
        ASSERT_NE(group, nullptr) << names[0];
        EXPECT_TRUE(group->isExclusive());
        for (const char *name : names) {
            if (!name) continue;
            EXPECT_EQ(Window->Actions()[QLatin1String(name)].actionGroup(), group) << name;
        }
    }
    // Choosing a mode from the menu keeps exactly one checked.
    Documents()->CloseAll();
    Window->Actions()[QStringLiteral("actSourceFilesInISO8859_2")].trigger();
    int checked = 0;
    for (const TEncodingModeCommand &c : EncodingModeCommands)
        checked += Window->Actions()[QLatin1String(c.ActionName)].isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(Window->EncodingMode(), emISO8859_2);
    EXPECT_EQ(EncodingCommands()->StatusPanel()->text(), QStringLiteral("ISO 8859-2"));
}

// ---------------------------------------------------------------------------------------------
// Images for dense screens

TEST(Images, DrawnForADenseScreenKeepTheirPixels)
{
    TImageList list(16, 16);
    QPixmap dense(32, 32);
    dense.setDevicePixelRatio(2.0);
    dense.fill(Qt::red);
    const int index = list.Add(dense);
    EXPECT_EQ(list.Image(index).size(), QSize(32, 32));
    EXPECT_EQ(list.Image(index).devicePixelRatio(), 2.0);
    // A picture of another logical size is still brought to the list's size.
    QPixmap large(48, 48);
    large.fill(Qt::blue);
    EXPECT_EQ(list.Image(list.Add(large)).deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_EQ(NewImage(16, 16).deviceIndependentSize().toSize(), QSize(16, 16));
}

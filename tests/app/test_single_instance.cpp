// Second starts against a running instance: two real processes of the built program.
#include "app/uFiles.h"
#include "app/uSingleInstance.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <utility>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString programPath()
{
    return qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/dist/tavlen");
}

// A program folder with its settings file.
struct Home {
    QTemporaryDir dir;
    explicit Home(const QString &settings)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("Settings")));
        QFile f(dir.filePath(QStringLiteral("Settings/Tavlen.ini")));
        f.open(QIODevice::WriteOnly);
        f.write(settings.toUtf8());
    }
    QString log() const
    {
        QFile f(dir.filePath(QStringLiteral("Internal/Tavlen.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

const QString kQuiet = QStringLiteral("[Internal]\nWriteLog=1\n[System]\nAskForProjReg=0\n[News]\nFirstTime=0\n");

class SecondStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(programPath())) << programPath().toStdString();
        ::chmod(m_runtime.path().toUtf8().constData(), 0700);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    void TearDown() override
    {
        for (QProcess *p : {&m_receiver, &m_sender}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void startReceiver(const QString &workDir = QString())
    {
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("TAVLEN_HOME"), m_receiverHome.dir.path());
        m_receiver.setProcessEnvironment(env);
        if (!workDir.isEmpty()) m_receiver.setWorkingDirectory(workDir);
        m_receiver.start(programPath(), {});
        ASSERT_TRUE(m_receiver.waitForStarted(10000));
        ASSERT_TRUE(waitFor([&] { return m_receiverHome.log().contains(QStringLiteral(": Clipboards")); }, 20000))
            << "receiver did not start: " << m_receiverHome.log().toStdString();
    }

    // Starts a second start; true when its process is running.
    bool startSender(const QStringList &args, const Home &home, const QString &workDir = QString())
    {
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("TAVLEN_HOME"), home.dir.path());
        m_sender.setProcessEnvironment(env);
        if (!workDir.isEmpty()) m_sender.setWorkingDirectory(workDir);
        m_sender.start(programPath(), args);
        return m_sender.waitForStarted(10000);
    }

    // Runs a second start to its end; true when it ended by itself (a generous deadline).
    bool runSender(const QStringList &args, const Home &home, const QString &workDir = QString())
    {
        return startSender(args, home, workDir) && m_sender.waitForFinished(30000);
    }

    // A second start that became a full instance: it ran its own start sequence (which a start
    // handing over never reaches) and goes on running, and it handed nothing over.
    void expectFullInstance(const Home &sender, const QString &reached)
    {
        EXPECT_TRUE(waitFor([&] { return sender.log().contains(reached); }, 20000)) << sender.log().toStdString();
        EXPECT_EQ(m_sender.state(), QProcess::Running);
        EXPECT_FALSE(sender.log().contains(QStringLiteral("handed its command line")));
        EXPECT_FALSE(m_receiverHome.log().contains(QStringLiteral("OpenOrSwitchFile")));
    }

    template <class F>
    static bool waitFor(F condition, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > timeoutMs) return false;
            QThread::msleep(50);
        }
        return true;
    }

    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
    Home m_receiverHome{kQuiet};
    QProcess m_receiver, m_sender;
};

} // namespace

TEST_F(SecondStart, TwoFilesForwardedAndHandledBeforeTheSenderReturns)
{
    // The files exist: the receiver opens them (a missing one would stop it at its error message).
    QTemporaryDir data;
    const QString oneFile = data.filePath(QStringLiteral("one.txt")), twoFile = data.filePath(QStringLiteral("two.pas"));
    for (const QString &f : {oneFile, twoFile}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }
    startReceiver();
    Home sender(QStringLiteral("[System]\nAskForProjReg=0\n"));
    ASSERT_TRUE(runSender({oneFile, twoFile}, sender));
    EXPECT_EQ(m_sender.exitCode(), 0);
    // Read at once: the sender returned only after the receiver had handled both.
    const QString log = m_receiverHome.log();
    const qsizetype one = log.indexOf(QStringLiteral("OpenOrSwitchFile: ") + oneFile);
    const qsizetype two = log.indexOf(QStringLiteral("OpenOrSwitchFile: ") + twoFile);
    EXPECT_GE(one, 0) << log.toStdString();
    EXPECT_GT(two, one);
}

TEST_F(SecondStart, RelativePathMadeAbsoluteByTheSender)
{
    // The running instance has another folder: the name means the file in the sender's folder.
    QTemporaryDir receiverCwd, senderCwd;
    QDir(senderCwd.path()).mkpath(QStringLiteral("sub"));
    QFile rel(senderCwd.filePath(QStringLiteral("sub/rel.txt")));
    ASSERT_TRUE(rel.open(QIODevice::WriteOnly));
    rel.write("here\n");
    rel.close();
    startReceiver(receiverCwd.path());
    Home sender(QString{});
    ASSERT_TRUE(runSender({QStringLiteral("sub/../sub/rel.txt")}, sender, senderCwd.path()));
    EXPECT_EQ(m_sender.exitCode(), 0);
    const QString log = m_receiverHome.log();
    EXPECT_TRUE(log.contains(QStringLiteral("OpenOrSwitchFile: ") + senderCwd.path() + QStringLiteral("/sub/rel.txt")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(receiverCwd.path()));
}

TEST_F(SecondStart, OnlyAStartOnTheSameDisplayHandsOver)
{
    QTemporaryDir data;
    const QString file = data.filePath(QStringLiteral("shown.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":71"));
    startReceiver();
    // Another screen of the same X display: handed over.
    Home sameDisplay(QString{});
    m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":71.0"));
    ASSERT_TRUE(runSender({file}, sameDisplay));
    EXPECT_EQ(m_sender.exitCode(), 0);
    EXPECT_TRUE(m_receiverHome.log().contains(QStringLiteral("OpenOrSwitchFile: ") + file));
    // Another display: a window of its own there.
    Home otherDisplay(kQuiet);
    m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":72"));
    const QString other = data.filePath(QStringLiteral("other.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    ASSERT_TRUE(startSender({other}, otherDisplay));
    EXPECT_TRUE(waitFor([&] { return otherDisplay.log().contains(QStringLiteral("OpenOrSwitchFile: ") + other); }, 20000))
        << otherDisplay.log().toStdString();
    EXPECT_EQ(m_sender.state(), QProcess::Running);
    EXPECT_FALSE(m_receiverHome.log().contains(other));
}

TEST_F(SecondStart, NoArgumentOnlyRaises)
{
    startReceiver();
    Home sender(QString{});
    ASSERT_TRUE(runSender({}, sender));
    EXPECT_EQ(m_sender.exitCode(), 0);
    EXPECT_FALSE(m_receiverHome.log().contains(QStringLiteral("OpenOrSwitchFile")));
    EXPECT_EQ(m_receiver.state(), QProcess::Running);
}

TEST_F(SecondStart, ProjectFileAloneStartsANewInstance)
{
    startReceiver();
    Home sender(kQuiet);
    // A real project (the new instance opens it; a missing one would stop the start at its message).
    const QString project = sender.dir.filePath(QStringLiteral("Work.TVP"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/tests/projects/data/empty.tvp"), project));
    ASSERT_TRUE(startSender({project}, sender));
    expectFullInstance(sender, QStringLiteral(": Clipboards"));
}

TEST_F(SecondStart, OneInstanceOffStartsAFullInstance)
{
    startReceiver();
    Home sender(kQuiet + QStringLiteral("[Main]\nOneInstance=0\n"));
    const QString file = sender.dir.filePath(QStringLiteral("x.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(startSender({file}, sender));
    expectFullInstance(sender, QStringLiteral("OpenOrSwitchFile: ") + file);
}

TEST(SingleInstanceSocket, StaleSocketReplacedLiveOneNeverTakenOver)
{
    QTemporaryDir runtime;
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

    // A socket file left behind by a crashed instance.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = TSingleInstance::SocketPath().toUtf8();
        strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(TSingleInstance::SocketPath()));
    TSingleInstance first;
    first.CaptionProvider = [] { return QStringLiteral("Tavlen 4.7"); };
    EXPECT_TRUE(first.Listen());

    // A second listener must not take the live socket over.
    TSingleInstance second;
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(first.IsListening());

    if (old.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", old);
}

TEST(SingleInstanceSocket, PayloadIsEveryArgumentFollowedByCrLf)
{
    EXPECT_EQ(TSingleInstance::BuildPayload({QStringLiteral("a b.txt"), QStringLiteral("č.pas")}),
              QByteArray("a b.txt\r\n\xc4\x8d.pas\r\n"));
    EXPECT_EQ(TSingleInstance::SplitPayload(QByteArray("x\r\ny\rz\n")),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    EXPECT_TRUE(TSingleInstance::BuildPayload({}).isEmpty());
}

namespace {

// Sets environment variables for the test's duration.
class TEnvironment {
public:
    void Set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void Unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~TEnvironment()
    {
        for (const auto &[name, value] : m_old) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

private:
    void remember(const char *name)
    {
        for (const auto &entry : m_old)
            if (entry.first == name) return;
        m_old.push_back({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }
    std::vector<std::pair<QByteArray, QByteArray>> m_old;
};

} // namespace

TEST(SingleInstanceSocket, KeyedByUserAndDisplay)
{
    TEnvironment env;
    auto pathFor = [&](const char *wayland, const char *display) {
        if (wayland) env.Set("WAYLAND_DISPLAY", wayland);
        else env.Unset("WAYLAND_DISPLAY");
        if (display) env.Set("DISPLAY", display);
        else env.Unset("DISPLAY");
        return TSingleInstance::SocketPath();
    };
    const QString x0 = pathFor(nullptr, ":0");
    EXPECT_TRUE(x0.contains(QString::number(getuid())));
    // The screens of one X display are one display; other displays and sessions are not.
    EXPECT_EQ(pathFor(nullptr, ":0.1"), x0);
    EXPECT_NE(pathFor(nullptr, ":1"), x0);
    EXPECT_NE(pathFor(nullptr, "localhost:10.0"), x0);
    EXPECT_NE(pathFor(nullptr, nullptr), x0);
    // A Wayland session is named by its socket, also when XWayland sets DISPLAY beside it.
    const QString w0 = pathFor("wayland-0", ":0");
    EXPECT_NE(w0, x0);
    EXPECT_EQ(pathFor("wayland-0", ":5"), w0);
    EXPECT_NE(pathFor("wayland-1", ":0"), w0);
    // A long socket path becomes a short name that still tells sessions apart.
    const QString longA = pathFor(QByteArray("/run/user/1000/" + QByteArray(200, 'a')).constData(), nullptr);
    const QString longB = pathFor(QByteArray("/run/user/1000/" + QByteArray(200, 'b')).constData(), nullptr);
    EXPECT_NE(longA, longB);
    EXPECT_LT(TSingleInstance::DisplayKey().size(), 41);
    EXPECT_FALSE(TSingleInstance::DisplayKey().contains(QLatin1Char('/')));
    EXPECT_EQ(TSingleInstance::LockPath().section(QLatin1Char('/'), 0, -2), longB.section(QLatin1Char('/'), 0, -2));
}

TEST(SingleInstanceSocket, ArgumentsForwardedAsAbsolutePaths)
{
    const QString cwd = QStringLiteral("/home/user/src");
    const QStringList out = TSingleInstance::ForwardedArguments(
        {QStringLiteral("a.txt"), QStringLiteral("../doc/b c.txt"), QStringLiteral("/etc/hosts"),
         QStringLiteral("./x/./y.pas"), QString()},
        cwd);
    EXPECT_EQ(out, (QStringList{QStringLiteral("/home/user/src/a.txt"), QStringLiteral("/home/user/doc/b c.txt"),
                                QStringLiteral("/etc/hosts"), QStringLiteral("/home/user/src/x/y.pas"), QString()}));
}

TEST(SingleInstanceSocket, MissingRuntimeFolderGetsAPrivateOneQuietly)
{
    TEnvironment env;
    QTemporaryDir tmp;
    env.Set("TMPDIR", tmp.path().toUtf8());
    env.Unset("XDG_RUNTIME_DIR");
    TSingleInstance::EnsureRuntimeDir();
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_TRUE(dir.startsWith(tmp.path() + QStringLiteral("/runtime-"))) << dir.toStdString();
    struct stat st{};
    ASSERT_EQ(::stat(dir.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    // A folder that is there with loose permissions is made private; a set variable is kept.
    ::chmod(dir.toUtf8().constData(), 0755);
    env.Unset("XDG_RUNTIME_DIR");
    TSingleInstance::EnsureRuntimeDir();
    ASSERT_EQ(::stat(dir.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    env.Set("XDG_RUNTIME_DIR", "/somewhere/else");
    TSingleInstance::EnsureRuntimeDir();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/somewhere/else"));
}

namespace {

// A prompter whose messages run a nested event loop, as a modal message box does, with something
// happening while it is open.
class TModalPrompter : public TScriptedPrompter {
public:
    std::function<void()> WhileShown;
    void ShowMessage(const QString &text) override
    {
        TScriptedPrompter::ShowMessage(text);
        if (WhileShown) WhileShown();
    }
};

// The test process is the running instance (a real main window); the second starts are real
// processes of the built program.
class RunningInstance : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ::chmod(m_runtime.path().toUtf8().constData(), 0700);
        m_env.Set("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_env.Unset("WAYLAND_DISPLAY");
        m_env.Set("DISPLAY", ":93");
        MainWindowFixture::SetUp();
        Window->SetSingleInstance(&m_instance);
        ASSERT_TRUE(m_instance.Listen());
        m_previous = InstallPrompter(std::unique_ptr<TPrompter>(m_prompter = new TModalPrompter));
    }
    void TearDown() override
    {
        if (m_sender.state() != QProcess::NotRunning) {
            m_sender.kill();
            m_sender.waitForFinished(5000);
        }
        InstallPrompter(std::move(m_previous));
        Window->SetSingleInstance(nullptr);
        MainWindowFixture::TearDown();
    }
    void startSender(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVLEN_HOME"), m_senderHome.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_sender.setProcessEnvironment(env);
        m_sender.start(programPath(), args);
        ASSERT_TRUE(m_sender.waitForStarted(10000));
    }

    TEnvironment m_env;
    QTemporaryDir m_runtime, m_senderHome, m_data;
    TSingleInstance m_instance;
    TModalPrompter *m_prompter = nullptr;
    std::unique_ptr<TPrompter> m_previous;
    QProcess m_sender;
};

} // namespace

TEST_F(RunningInstance, SurvivesASenderGoneWhileItsMessageIsOpen)
{
    // The forwarded file is missing: the running instance says so in a modal message. The second
    // start is interrupted meanwhile, and only then does the user press OK.
    const QString missing = m_data.filePath(QStringLiteral("missing.txt"));
    bool shown = false, answered = false;
    m_prompter->WhileShown = [&] {
        shown = true;
        m_sender.kill();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_instance.ConnectionCount() == 0; }, 20000));
        answered = true;
    };
    startSender({missing});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000)) << "the message never came";
    // The handler returned into a connection that is gone: nothing is answered, nothing is lost.
    QTest::qWait(0);
    EXPECT_EQ(m_instance.ConnectionCount(), 0);
    ASSERT_EQ(m_prompter->Messages().size(), 1);
    EXPECT_TRUE(m_prompter->Messages()[0].contains(QStringLiteral("missing.txt")));
    EXPECT_TRUE(shown);

    // The instance goes on serving: the next start hands its file over and returns.
    m_prompter->WhileShown = nullptr;
    const QString present = m_data.filePath(QStringLiteral("present.txt"));
    {
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text\n");
    }
    startSender({present});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sender.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(m_sender.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_sender.exitCode(), 0);
    EXPECT_NE(Files()->IsOpened(present), nullptr);
}

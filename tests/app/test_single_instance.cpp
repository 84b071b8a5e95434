// Second starts against a running instance: two real processes of the built program.
#include "app/uSingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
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

TEST_F(SecondStart, RelativePathExpandedByTheReceiver)
{
    QTemporaryDir receiverCwd, senderCwd;
    QDir(receiverCwd.path()).mkpath(QStringLiteral("sub"));
    QFile rel(receiverCwd.filePath(QStringLiteral("sub/rel.txt")));
    ASSERT_TRUE(rel.open(QIODevice::WriteOnly));
    rel.close();
    startReceiver(receiverCwd.path());
    Home sender(QString{});
    ASSERT_TRUE(runSender({QStringLiteral("sub/rel.txt")}, sender, senderCwd.path()));
    const QString log = m_receiverHome.log();
    EXPECT_TRUE(log.contains(QStringLiteral("OpenOrSwitchFile: ") + receiverCwd.path() + QStringLiteral("/sub/rel.txt")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(senderCwd.path()));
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
    ASSERT_TRUE(startSender({QStringLiteral("/data/Work.TVP")}, sender));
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

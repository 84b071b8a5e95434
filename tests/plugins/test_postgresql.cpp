// The PostgreSQL module against a private server the fixture starts: initdb and pg_ctl on a Unix
// socket in a temporary folder (as the postgres user when the tests run as root), stopped at the
// end. Login, select, describe and logout through the window's commands.
#include "plugins/ui/uPluginCommands.h"
#include "app/uDocuments.h"
#include "editor/uEnhancedSynEdit.h"
#include "plugins/ui/uDatabaseTabSheet.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A PostgreSQL server of its own, listening only on a socket in a temporary folder.
class TPrivateServer {
public:
    // Each step returns early on failure, leaving Running false and, where a step failed, its
    // reason in Error; the fixture reports that reason.
    TPrivateServer()
    {
        // An invalid temporary folder leaves Error empty.
        if (!m_dir.isValid()) return;
        // The owner gets full access and group and others get read and search. When the tests run
        // as root, this lets the postgres user reach the folders inside.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        m_data = m_dir.filePath(QStringLiteral("data"));
        Socket = m_dir.filePath(QStringLiteral("socket"));
        // The socket folder also receives the server log.
        QDir().mkpath(Socket);
        QDir().mkpath(m_data);
        const QString initdb = tool(QStringLiteral("initdb"));
        if (initdb.isEmpty()) {
            Error = QStringLiteral("initdb not found (scripts/install-deps.sh --tests installs postgresql)");
            return;
        }
        if (geteuid() == 0) {
            // The server refuses to run as root: the postgres user owns the folders.
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), Socket, m_data});
        }
        // Trust authentication lets the test connect without a password. The superuser name tavlen
        // matches user=tavlen in the connection string, and --no-sync skips waiting for writes to
        // reach the disk.
        if (!run(initdb, {QStringLiteral("-D"), m_data, QStringLiteral("-A"), QStringLiteral("trust"),
                          QStringLiteral("-U"), QStringLiteral("tavlen"), QStringLiteral("--no-sync")}))
            return;
        // -k puts the socket in the folder, the empty listen_addresses opens no TCP port, and -p
        // sets the port number the client must name.
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -p %2").arg(Socket).arg(Port);
        // -w makes pg_ctl wait until the server accepts connections, so no test starts against a
        // server that is still starting up.
        if (!run(tool(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options,
                                                 QStringLiteral("-l"), Socket + QStringLiteral("/server.log"),
                                                 QStringLiteral("-w"), QStringLiteral("start")}))
            return;
        // Set only after both steps succeed, so the destructor stops only a server that really
        // started.
        m_started = true;
    }
    ~TPrivateServer()
    {
        // Immediate shutdown does not wait for clients; -w waits until the server has stopped.
        if (m_started)
            run(tool(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), m_data, QStringLiteral("-m"),
                                                 QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }
    bool Running() const { return m_started; }

    QString Socket;
    QString Error;
    static constexpr int Port = 54329;

private:
    static QString tool(const QString &name)
    {
        // Version folders are tried in reverse name order, then PATH. An empty result makes the
        // later run fail, with the reason in Error.
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString &v : versions) {
            const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(v, name);
            if (QFile::exists(path)) return path;
        }
        return QStandardPaths::findExecutable(name);
    }
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // As root, runuser runs the program as postgres. Its working folder is the temporary one,
        // which the permissions above open to other users.
        if (geteuid() == 0) {
            p.setWorkingDirectory(m_dir.path());
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments);
        } else {
            p.start(program, arguments);
        }
        // A timeout of 120000 ms (two minutes), a crash or a non-zero exit code all count as
        // failure; the merged output goes into Error.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            Error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_data;
    bool m_started = false;
};

class PostgreSQLModule : public MainWindowFixture {
protected:
    // One server serves the whole suite: it is started before the first test and stopped by
    // deleting it after the last.
    static void SetUpTestSuite() { Server = new TPrivateServer; }
    static void TearDownTestSuite()
    {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override
    {
        // If the server did not start, every test fails and shows the reason kept in Error.
        ASSERT_TRUE(Server->Running()) << Server->Error.toStdString();
        // The module is placed in the Plugins folder before MainWindowFixture::SetUp runs.
        const QString target = Dir.File(QStringLiteral("Plugins/postgresql.so"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_PLUGINS_DIR "/postgresql.so"), target));
        MainWindowFixture::SetUp();
    }
    TAction *Command(const QString &caption) const
    {
        // Only plug-in 0 is searched, the copied module being the only one installed.
        for (TAction *a : PluginCommands()->CommandsOf(0))
            if (a->text() == caption) return a;
        return nullptr;
    }
    void Run(const QString &caption)
    {
        // Enabled states are refreshed first so Execute sees the current ones.
        Window->Actions().UpdateAll();
        TAction *a = Command(caption);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->Execute());
    }
    static TPrivateServer *Server;
};
TPrivateServer *PostgreSQLModule::Server = nullptr;

TEST_F(PostgreSQLModule, LoginSelectDescribeLogout)
{
    TPluginCommands *commands = PluginCommands();
    // The answer goes to the Login prompt. host is the socket folder, which libpq treats as a Unix
    // socket directory because it starts with a slash.
    Prompts->Answer(QStringLiteral("host=%1 port=%2 user=tavlen dbname=postgres").arg(Server->Socket).arg(TPrivateServer::Port));
    Run(QStringLiteral("Login..."));
    // On failure every text the prompter saw is printed.
    ASSERT_EQ(commands->cbDBLogins()->count(), 1) << Prompts->AllTexts().join(u'\n').toStdString();

    Documents()->NewFile();
    TEnhancedSynEdit *edit = Documents()->ActiveEditor();
    edit->Lines().SetText(QStringLiteral("create table people (id integer, name varchar(40))"));
    Run(QStringLiteral("Execute"));
    // The doubled quote is SQL's escape for one quote, and the second row's name is null.
    edit->Lines().SetText(QStringLiteral("insert into people values (1, 'O''Hara'), (2, null)"));
    Run(QStringLiteral("Execute"));
    EXPECT_TRUE(commands->ActiveFrame()->LogText().contains(QStringLiteral("2 row(s) affected.")));
    edit->Lines().SetText(QStringLiteral("select id, name from people order by id"));
    Run(QStringLiteral("Execute"));
    QAbstractItemModel *model = commands->ActiveDataSet();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("O'Hara"));
    // The SQL null reaches the model as a null value, not as an empty string.
    EXPECT_TRUE(model->data(model->index(1, 1)).isNull());

    edit->Lines().SetText(QStringLiteral("people"));
    // The caret sits inside the word people, the table to describe.
    edit->SetCaretXY({2, 1});
    Run(QStringLiteral("Describe table"));
    TfDatabaseEnhancedTabSheet *frame = commands->ActiveFrame();
    // Row 1 describes the second column, name, with its type and the length 40 from varchar(40).
    ASSERT_EQ(frame->sgGrid()->rowCount(), 2);
    EXPECT_EQ(frame->sgGrid()->item(1, 1)->text(), QStringLiteral("name"));
    EXPECT_EQ(frame->sgGrid()->item(1, 2)->text(), QStringLiteral("character varying"));
    EXPECT_EQ(frame->sgGrid()->item(1, 3)->text(), QStringLiteral("40"));

    Run(QStringLiteral("Logout"));
    // Logout leaves no login in the list and drops the data set.
    EXPECT_EQ(commands->cbDBLogins()->count(), 0);
    EXPECT_EQ(commands->ActiveDataSet(), nullptr);
}

} // namespace

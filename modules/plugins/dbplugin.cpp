// The database plug-ins shipped with Tavlen, one module per database, built from this source on
// Qt SQL: SQLite (a login is a database file) and PostgreSQL (a login is a server connection;
// the password is asked when the server wants one and never kept). Each login keeps its own
// connection and the model of its last result; "Execute" runs the selection or the whole text,
// "Describe" lists the fields of the table named by the word at the caret. Logging out and
// unloading close the connections.
#include "plugins/sdk/TavlenPlugin.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <map>
#include <memory>

namespace {

#if defined(TAVLEN_DB_SQLITE)
const QUuid PluginGuid(QStringLiteral("{5b7c2f0e-8e1a-4a52-9b6e-3c1d2a7f9e41}"));
const char *const DriverName = "QSQLITE";
const char *const Title = "SQLite";
#elif defined(TAVLEN_DB_PSQL)
const QUuid PluginGuid(QStringLiteral("{c3a9e6d4-1f27-4b8c-a5d2-7e0b4f61c852}"));
const char *const DriverName = "QPSQL";
const char *const Title = "PostgreSQL";
#else
#error "TAVLEN_DB_SQLITE or TAVLEN_DB_PSQL"
#endif

// A result set with its fields' types in the header, as the host's exports read them.
class TResultModel : public QSqlQueryModel {
public:
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::UserRole)
            return record().field(section).metaType().id();
        return QSqlQueryModel::headerData(section, orientation, role);
    }
};

struct TSession {
    QString Connection;
    QString Name;
    std::unique_ptr<TResultModel> Result;
};

TInformationClass *Host = nullptr;
std::map<qint32, TSession> Sessions;
qint32 NextId = 1;

QString text(const char *s) { return QString::fromUtf8(s); }

void log(const QString &line, bool show = true)
{
    Host->WriteDBLogLine(PluginGuid, line, show);
}

// The session of the login selected in the connection box, when it is one of ours.
TSession *activeSession()
{
    if (!Host || Host->GetActivePlugin() != PluginGuid) return nullptr;
    auto it = Sessions.find(Host->GetActiveID());
    return it == Sessions.end() ? nullptr : &it->second;
}

void dropResult(TSession &session)
{
    if (!session.Result) return;
    // The grid lets go of the model before it goes.
    Host->SetDBDataSource(PluginGuid, nullptr);
    session.Result.reset();
}

void closeSession(qint32 id)
{
    auto it = Sessions.find(id);
    if (it == Sessions.end()) return;
    dropResult(it->second);
    const QString connection = it->second.Connection;
    Sessions.erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool open(QSqlDatabase &db, QString &error)
{
    if (db.open()) return true;
    error = db.lastError().text();
    return false;
}

#if defined(TAVLEN_DB_SQLITE)
// A login is a database file, created when it does not exist yet.
bool configure(QSqlDatabase &db, QString &name, QString &error)
{
    const QString file = Host->ChooseFileToOpen(text("SQLite database"),
                                                text("SQLite databases (*.db *.sqlite *.sqlite3)|*.db;*.sqlite;*.sqlite3|All files (*)|*"));
    if (file.isEmpty()) return false;
    db.setDatabaseName(file);
    name = text("SQLite: ") + file;
    return open(db, error);
}
#else
// A login is a connection string "host=... port=... user=... dbname=..."; the password is asked
// only when the server refuses the connection without one.
bool configure(QSqlDatabase &db, QString &name, QString &error)
{
    static QString last = text("host=localhost port=5432 user=") + qEnvironmentVariable("USER") + text(" dbname=postgres");
    QString conn = last;
    if (!Host->InputQuery(text("PostgreSQL login"), text("Connection (host= port= user= dbname=):"), conn, false))
        return false;
    last = conn;
    QHash<QString, QString> parts;
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*(\\S*)"));
    for (auto it = pair.globalMatch(conn); it.hasNext();) {
        const auto m = it.next();
        parts.insert(m.captured(1).toLower(), m.captured(2));
    }
    db.setHostName(parts.value(QStringLiteral("host"), QStringLiteral("localhost")));
    db.setPort(parts.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
    db.setUserName(parts.value(QStringLiteral("user")));
    db.setDatabaseName(parts.value(QStringLiteral("dbname"), QStringLiteral("postgres")));
    name = QStringLiteral("%1@%2:%3/%4").arg(db.userName(), db.hostName()).arg(db.port()).arg(db.databaseName());
    if (open(db, error)) return true;
    if (!error.contains(text("password"), Qt::CaseInsensitive)) return false;
    QString password;
    if (!Host->InputQuery(text("PostgreSQL login"), text("Password for ") + name + text(":"), password, true)) {
        error.clear();
        return false;
    }
    db.setPassword(password);
    const bool ok = open(db, error);
    // The password is not kept once the connection is open (or refused).
    db.setPassword(QString());
    password.fill(QLatin1Char(' '));
    return ok;
}
#endif

QSqlQuery describeQuery(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
#if defined(TAVLEN_DB_SQLITE)
    q.prepare(text("SELECT name, type, 0 FROM pragma_table_info(?)"));
#else
    q.prepare(text("SELECT column_name, data_type, coalesce(character_maximum_length, numeric_precision, 0) "
                   "FROM information_schema.columns WHERE table_name = ? ORDER BY ordinal_position"));
#endif
    q.addBindValue(table);
    q.exec();
    return q;
}

} // namespace

TAVLEN_PLUGIN_EXPORT void GetInformation(TPluginInformation *info, QObject *, TInformationClass *host)
{
    Host = host;
    info->Version = TavlenPluginInterfaceVersion;
    info->Description = text(Title) + text(" client");
    info->VersionText = text("1.0");
    info->GUID = PluginGuid;
    info->WantsMenu = true;
    info->TabCaption = text(Title);
    info->AfterRegisterProc = text("Registered");
    info->BeforeUnloadProc = text("BeforeUnload");
    info->StatusBarProc = text("ShowStatus");
}

TAVLEN_PLUGIN_EXPORT void GetMenuName(QString *name) { *name = text(Title); }
TAVLEN_PLUGIN_EXPORT void GetMenuImages(QStringList *) {}

TAVLEN_PLUGIN_EXPORT void GetMenuItems(TBuildMenuProc proc, void *data)
{
    proc(data, text("Login..."), {}, text("Open a connection"), text("Login"), {}, pckLogin, -1, false);
    proc(data, text("Logout"), {}, text("Close the selected connection"), text("Logout"), text("HasSession"), pckLogout, -1, false);
    proc(data, text("-"), {}, {}, {}, {}, 0, -1, false);
    proc(data, text("Execute"), text("Ctrl+Enter"), text("Run the selection or the whole text"), text("Execute"),
         text("CanExecute"), pckProcedure, -1, false);
    proc(data, text("Describe table"), {}, text("The fields of the table at the caret"), text("Describe"),
         text("CanExecute"), pckProcedure, -1, false);
}

TAVLEN_PLUGIN_EXPORT void Registered()
{
    Host->AddStatusBarPanel(PluginGuid, 220, TPanelAlignment::Left);
}

TAVLEN_PLUGIN_EXPORT void ShowStatus()
{
    const TSession *s = activeSession();
    Host->UpdateStatusBarPanel(PluginGuid, 0, s ? s->Name : QString());
}

TAVLEN_PLUGIN_EXPORT qint32 Login(QString *loginName, qint32 *loginID)
{
    const qint32 id = NextId++;
    const QString connection = QStringLiteral("tavlen-%1-%2").arg(text(Title)).arg(id);
    QString name, error;
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(text(DriverName), connection);
        ok = configure(db, name, error);
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(connection);
        if (!error.isEmpty()) Host->ShowMessage(text(Title) + text(": ") + error);
        return 1;
    }
    Sessions[id] = TSession{connection, name, nullptr};
    *loginName = name;
    *loginID = id;
    log(text("Connected: ") + name, false);
    return 0;
}

TAVLEN_PLUGIN_EXPORT qint32 Logout(qint32 loginID)
{
    if (Sessions.find(loginID) == Sessions.end()) return 1;
    closeSession(loginID);
    return 0;
}

TAVLEN_PLUGIN_EXPORT bool HasSession() { return activeSession() != nullptr; }
TAVLEN_PLUGIN_EXPORT bool CanExecute() { return activeSession() != nullptr && Host->IsSomeFileOpened(); }

TAVLEN_PLUGIN_EXPORT void Execute()
{
    TSession *s = activeSession();
    if (!s || !Host->IsSomeFileOpened()) return;
    const QString sql = Host->IsSomeTextSelected() ? Host->GetSelText() : Host->GetActiveText().join(QLatin1Char('\n'));
    if (sql.trimmed().isEmpty()) return;
    QSqlDatabase db = QSqlDatabase::database(s->Connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(false);
    if (!q.exec(sql)) {
        log(q.lastError().text());
        return;
    }
    if (q.isSelect()) {
        dropResult(*s);
        s->Result = std::make_unique<TResultModel>();
        s->Result->setQuery(std::move(q));
        Host->SetDBDataSource(PluginGuid, s->Result.get());
    } else {
        Host->ClearDBLog(PluginGuid);
        log(QStringLiteral("%1 row(s) affected.").arg(q.numRowsAffected()));
    }
}

TAVLEN_PLUGIN_EXPORT void Describe()
{
    TSession *s = activeSession();
    if (!s || !Host->IsSomeFileOpened()) return;
    const QString table = Host->IsSomeTextSelected() ? Host->GetSelText().trimmed() : Host->GetWordAtCursorPos();
    QSqlDatabase db = QSqlDatabase::database(s->Connection, false);
    QSqlQuery q = describeQuery(db, table);
    bool first = true;
    while (q.next()) {
        Host->AddResultSetDesc(PluginGuid, q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), first);
        first = false;
    }
    if (first) log(text("No table ") + table + text("."));
}

TAVLEN_PLUGIN_EXPORT void BeforeUnload()
{
    while (!Sessions.empty()) closeSession(Sessions.begin()->first);
}

#include "core/uAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace {
std::unique_ptr<TAppPaths> g_paths;

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}
} // namespace

TAppPaths &AppPaths()
{
    if (!g_paths) g_paths = std::make_unique<TAppPaths>(TAppPaths::DefaultProgramDir());
    return *g_paths;
}

void SetAppPaths(const TAppPaths &paths)
{
    g_paths = std::make_unique<TAppPaths>(paths);
}

QString TAppPaths::DefaultProgramDir()
{
    const QString home = qEnvironmentVariable("TAVLEN_HOME");
    if (!home.isEmpty()) return withSlash(QDir(home).absolutePath());
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir).isWritable()) return withSlash(exeDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tavlen");
    QDir().mkpath(data);
    // Seed the data folder with the folders that ship with the program.
    for (const char *sub : {"templates", "Scripts"}) {
        const QString from = exeDir + u'/' + QLatin1String(sub);
        const QString to = data + u'/' + QLatin1String(sub);
        if (!QFileInfo::exists(to) && QFileInfo(from).isDir()) {
            QDir().mkpath(to);
            for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::Files))
                QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
        }
    }
    return withSlash(data);
}

QString TAppPaths::Resolve(const QString &base, const QString &relative)
{
    QString current = base;
    if (current.endsWith(u'/')) current.chop(1);
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    bool exists = QFileInfo(current).isDir();
    for (const QString &part : parts) {
        QString name = part;
        if (exists) {
            const QDir dir(current);
            if (!QFileInfo::exists(current + u'/' + part)) {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString &e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        name = e;
                        break;
                    }
                }
            }
        }
        current += u'/' + name;
        exists = exists && QFileInfo::exists(current);
    }
    if (relative.endsWith(u'/') || relative.endsWith(u'\\')) current += u'/';
    return current;
}

TAppPaths::TAppPaths(const QString &programDir)
{
    ProgramDir = withSlash(programDir);
    auto at = [this](const char *rel) { return Resolve(ProgramDir, QLatin1String(rel)); };
    EntryIniFile = at("settings/Tavlen.ini");
    InternalDir = at("Internal/");
    LogFile = at("internal/Tavlen.log");
    ScriptingLog = at("Internal/scripting.log");
    NewsDir = at("Internal/News/");
    SettingsDir = at("Settings/");
    IniFile = at("Settings/Tavlen.ini");
    SlsFile = at("Settings/Tavlen.sls");
    MvkFile = at("Settings/Tavlen.mvk");
    FhhFile = at("Settings/Tavlen.fhh");
    TableWizIni = at("Settings/tablewiz.ini");
    VariablesFile = at("Settings/variables.sl");
    PluginsIni = at("Settings/plugins.ini");
    PrnPgSetIni = at("Settings/PrnPgSet.ini");
    HelpFile = at("help/Tavlen.html");
    HelpRunner = at("HelpRunner");
    TemplatesDir = at("templates/");
    DefaultTemplate = at("templates/default.xml");
    DLLsDir = at("DLLs/");
    PluginsDir = at("Plugins/");
    ScriptsDir = at("Scripts/");
    SystemInitialScript = ScriptsDir + QStringLiteral("SystemInitialScript");
    InitialScript = ScriptsDir + QStringLiteral("InitialScript");
}

bool TAppPaths::CreateInternalDir() const
{
    return QDir().mkpath(InternalDir);
}

void TAppPaths::MoveSettingFiles()
{
    struct Entry { QString *path; const char *name; };
    const Entry files[] = {
        {&IniFile, "Tavlen.ini"}, {&TableWizIni, "tablewiz.ini"}, {&MvkFile, "Tavlen.mvk"},
        {&SlsFile, "Tavlen.sls"}, {&FhhFile, "Tavlen.fhh"}, {&VariablesFile, "variables.sl"},
        {&PluginsIni, "plugins.ini"},
    };
    const bool folderOk = QDir().mkpath(SettingsDir);
    for (const Entry &e : files) {
        const QString oldPath = Resolve(ProgramDir, QLatin1String(e.name));
        const bool oldExists = QFileInfo(oldPath).isFile();
        if (!folderOk) {
            *e.path = oldPath;
            continue;
        }
        const QString newPath = Resolve(SettingsDir, QLatin1String(e.name));
        if (!oldExists) {
            *e.path = newPath;
            continue;
        }
        if (QFileInfo::exists(newPath) || !QFile::copy(oldPath, newPath)) {
            *e.path = oldPath;
            continue;
        }
        QFile::remove(oldPath);
        *e.path = newPath;
    }
}

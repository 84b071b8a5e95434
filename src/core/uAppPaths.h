#pragma once
// The table of the program's folders and files. Everything lives under the program folder: the
// folder of the executable, or TAVLEN_HOME when that is set. Folder and file names are matched
// ignoring case ("settings" and "Settings" are the same folder); what does not exist yet gets the
// canonical spelling of the table.
#include <QString>

class TAppPaths {
public:
    // Derives every path from the program folder (no file system changes).
    explicit TAppPaths(const QString &programDir);

    // TAVLEN_HOME, else the executable's folder; when that folder is not writable (an installed
    // copy), ~/.local/share/Tavlen.
    static QString DefaultProgramDir();

    // Resolves a relative path under Base component by component, ignoring case; components that
    // do not exist keep the spelling given.
    static QString Resolve(const QString &base, const QString &relative);

    QString ProgramDir;     // always ends with '/'
    QString Base = QStringLiteral("Tavlen");
    QString EntryIniFile;   // settings/Tavlen.ini, read by the entry point
    QString InternalDir;
    QString LogFile;
    QString ScriptingLog;
    QString NewsDir;
    QString SettingsDir;
    QString IniFile;
    QString SlsFile;
    QString MvkFile;
    QString FhhFile;
    QString TableWizIni;
    QString VariablesFile;
    QString PluginsIni;
    QString PrnPgSetIni;
    QString HelpFile;
    QString HelpRunner;
    QString TemplatesDir;
    QString DefaultTemplate;
    QString DLLsDir;
    QString PluginsDir;
    QString ScriptsDir;
    QString SystemInitialScript;
    QString InitialScript;

    // Creates the internal folder with its parents; false when that fails.
    bool CreateInternalDir() const;

    // Moves the seven settings files of older versions from the program folder into Settings/.
    // A file whose copy fails (or whose new name exists already) stays in use at its old place.
    void MoveSettingFiles();
};

// The paths of the running program (set up by the entry point; tests set their own).
TAppPaths &AppPaths();
void SetAppPaths(const TAppPaths &paths);

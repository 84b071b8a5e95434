// tavlen-script --editor: editor scripts without a window. The editor starts offscreen in a
// program folder of its own (the user's settings, recent files and last session stay untouched),
// opens the files, runs the script with every object of the object model and WScript, and ends
// without a question: what the script did not save (documents, a project) is dropped.
#include "scripting/ui/uScriptCommands.h"

#include "app/uDocuments.h"
#include "app/uMain.h"
#include "projects/ui/uProjectCommands.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "projects/uProject.h"
#include "resources/uMessages.h"
#include "scripting/console/uWScript.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Whatever the script did not save is dropped, without a question: the silent prompter's answer to
// "save the changes?" is Cancel, which would keep the window open. A project is closed without
// being written (closing the window would write it).
void DropUnsavedChanges(TfrmTavlen &window)
{
    TDocuments &documents = *window.findChild<TDocuments *>();
    for (int i = 0; i < documents.Count(); ++i)
        if (TEnhancedSynEdit *edit = documents.Editor(i)) edit->SetModified(false);
    if (auto *projects = window.findChild<TProjectCommands *>())
        while (TProject *project = projects->ActiveProject())
            if (!projects->CloseProjectNew(project, true)) break;
}

} // namespace

int RunEditorScriptBatch(const QStringList &arguments)
{
    // The script's streams are the process's own; errors are written as the console host writes them.
    const TConsoleIO io = StandardConsoleIO();
    if (arguments.isEmpty() || arguments[0].startsWith(u'-')) {
        io.Err(Msg(msg::EditorBatchUsage));
        return 1;
    }
    const QString script = QFileInfo(arguments[0]).absoluteFilePath();
    QStringList files;
    for (const QString &f : arguments.mid(1)) files << QFileInfo(f).absoluteFilePath();
    const QString ext = QFileInfo(script).suffix().toUpper();
    if (ext != QLatin1String("JS") && ext != QLatin1String("VBS")) {
        io.Err(Msg(msg::WrongScriptExtension));
        return 1;
    }
    QString text;
    try {
        text = ReadScriptTextFile(script);
    } catch (const std::exception &e) {
        io.Err(ExceptionMessage(e));
        return 1;
    }

    QTemporaryDir home;
    if (!home.isValid()) {
        io.Err(home.errorString());
        return 1;
    }
    // The settings folder first: the folder table names the settings file after the folder it finds.
    QDir(home.path()).mkpath(QStringLiteral("Settings"));
    SetAppPaths(TAppPaths(home.path() + u'/'));
    QFile ini(AppPaths().EntryIniFile);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[System]\r\nAskForProjReg=0\r\n[News]\r\nFirstTime=0\r\n[Main]\r\nOneInstance=0\r\n");
    ini.close();
    auto previous = InstallPrompter(std::make_unique<TSilentPrompter>());

    bool failed = false;
    int rc = 0;
    {
        TfrmTavlen window{QStringList()};
        window.FormActivate();
        TScriptCommands *commands = window.findChild<TScriptCommands *>();
        if (!commands || !commands->Scripting()) {
            InstallPrompter(std::move(previous));
            return 1;
        }
        TScripting &scripting = *commands->Scripting();
        const auto wscript = std::make_shared<TWScript>(io, files, script, [&scripting] { scripting.Interrupt(); });
        commands->SetExtraObject(QStringLiteral("WScript"), wscript);
        for (const QString &f : files)
            if (!window.OpenOrSwitchFile(f)) failed = true;
        scripting.OnScriptError = [&, wscript](TActiveScriptSite &, const QString &, const QString &description,
                                               int line, int charPos) {
            if (wscript->QuitRequested() || failed) return;
            failed = true;
            io.Err(FormatMsg(msg::ConsoleErrorFile, {script}));
            io.Err(FormatMsg(msg::ConsoleErrorDescription, {description}));
            io.Err(FormatMsg(msg::ConsoleErrorLine, {line + 1}));
            io.Err(FormatMsg(msg::ConsoleErrorColumn, {charPos + 1}));
        };
        if (!failed) {
            try {
                scripting.SetScriptEngine(ext == QLatin1String("JS") ? seJScript : seVBScript);
                scripting.ScriptFileName = script;
                scripting.PrepareEngine();
                if (scripting.ParseScript(text) && !wscript->QuitRequested() && scripting.HasMethod(QStringLiteral("Main")))
                    scripting.FireMethod(QStringLiteral("Main"));
            } catch (const std::exception &e) {
                io.Err(ExceptionMessage(e));
                failed = true;
            }
        }
        wscript->FlushStreams();
        DropUnsavedChanges(window);
        window.close();
        rc = wscript->QuitRequested() ? wscript->QuitCode() : (failed ? 1 : 0);
    }
    InstallPrompter(std::move(previous));
    return rc;
}

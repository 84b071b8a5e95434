// tavlen-script --editor: editor scripts without a window. The editor starts offscreen in a
// program folder of its own (the user's settings, recent files and last session stay untouched),
// opens the files, runs the script with every object of the object model and WScript, and ends
// without a question: documents the script did not save are dropped.
#include "app/uScriptCommands.h"

#include "app/uDocuments.h"
#include "app/uMain.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "scripting/console/uWScript.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Nobody answers: messages go to the error stream, questions take the answer that changes
// nothing (No, else Cancel), input boxes and file dialogs are cancelled.
class TBatchPrompter : public TPrompter {
public:
    void ShowMessage(const QString &text) override { StandardConsoleIO().Err(text); }
    int MessageDlg(const QString &text, TMsgDlgType, TMsgDlgButtons buttons) override
    {
        StandardConsoleIO().Err(text);
        if (buttons & mbNo) return mrNo;
        if (buttons & mbCancel) return mrCancel;
        return mrOk;
    }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QStringList OpenFiles(TFileDialogOptions &) override { return {}; }
    QString SaveFile(TFileDialogOptions &) override { return {}; }
    QString SelectDirectory(const QString &, const QString &) override { return {}; }
};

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
    SetAppPaths(TAppPaths(home.path() + u'/'));
    QDir(home.path()).mkpath(QStringLiteral("Settings"));
    QFile ini(AppPaths().EntryIniFile);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[System]\r\nAskForProjReg=0\r\n[News]\r\nFirstTime=0\r\n[Main]\r\nOneInstance=0\r\n");
    ini.close();
    auto previous = InstallPrompter(std::make_unique<TBatchPrompter>());

    bool failed = false;
    int rc = 0;
    {
        TfrmTavlen window{QStringList()};
        window.FormActivate();
        TScriptCommands *commands = window.ScriptCommands();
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
        // Whatever the script did not save is dropped.
        TDocuments &documents = *window.Documents();
        for (int i = 0; i < documents.Count(); ++i)
            if (TEnhancedSynEdit *edit = documents.Editor(i)) edit->SetModified(false);
        window.close();
        rc = wscript->QuitRequested() ? wscript->QuitCode() : (failed ? 1 : 0);
    }
    InstallPrompter(std::move(previous));
    return rc;
}

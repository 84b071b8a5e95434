// tavlen-script --editor: editor scripts without a window. The editor starts offscreen in a
// program folder of its own (the user's settings, recent files and last session stay untouched),
// opens the files, runs the script with every object of the object model and WScript, and ends
// without a question: documents the script did not save are dropped.
#include "scripting/ui/uScriptCommands.h"

#include "app/uDocuments.h"
#include "app/uMain.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "scripting/console/uConsoleHost.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void PrintError(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Nobody answers: messages go to the error stream, questions take the answer that changes
// nothing (No, else Cancel), input boxes and file dialogs are cancelled.
class TBatchPrompter : public TPrompter {
public:
    void ShowMessage(const QString &text) override { PrintError(text); }
    int MessageDlg(const QString &text, TMsgDlgType, TMsgDlgButtons buttons) override
    {
        PrintError(text);
        if (buttons & mbNo) return mrNo;
        if (buttons & mbCancel) return mrCancel;
        return mrOk;
    }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QStringList OpenFiles(TFileDialogOptions &) override { return {}; }
    QString SaveFile(TFileDialogOptions &) override { return {}; }
    QString SelectDirectory(const QString &, const QString &) override { return {}; }
};

struct TBatchState {
    TScripting *Scripting = nullptr;
    bool QuitRequested = false;
    int QuitCode = 0;
    bool Failed = false;
};

class TBatchWScript : public TTavlenAutoObject {
public:
    TBatchWScript(TBatchState &state, const QString &script, const QStringList &files)
        : TTavlenAutoObject(QStringLiteral("TWScript"))
    {
        AddMethod(1, QStringLiteral("Echo"), {TArgType::Variant}, [](const QVariantList &a) {
            QStringList parts;
            for (const QVariant &v : a) parts << ConsoleEchoText(v);
            const QByteArray bytes = parts.join(u' ').toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fflush(stdout);
        });
        SetOptionalArgs(0, true);
        TScriptObject args = CreateWshArguments(files);
        AddProperty(2, QStringLiteral("Arguments"), TArgType::Variant, [args] { return scriptvalue::Object(args); });
        AddMethod(3, QStringLiteral("Quit"), {TArgType::Int32}, [&state](const QVariantList &a) {
            state.QuitRequested = true;
            state.QuitCode = a[0].toInt();
            state.Scripting->Interrupt();
            throw EScriptingException(QStringLiteral("Quit"));
        });
        SetOptionalArgs(0);
        const QFileInfo info(script);
        const QString name = info.fileName(), fullName = info.absoluteFilePath();
        AddProperty(4, QStringLiteral("ScriptName"), TArgType::String, [name] { return QVariant(name); });
        AddProperty(5, QStringLiteral("ScriptFullName"), TArgType::String, [fullName] { return QVariant(fullName); });
    }
};

} // namespace

int RunEditorScriptBatch(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments[0].startsWith(u'-')) {
        PrintError(Msg(msg::EditorBatchUsage));
        return 1;
    }
    const QString script = QFileInfo(arguments[0]).absoluteFilePath();
    QStringList files;
    for (const QString &f : arguments.mid(1)) files << QFileInfo(f).absoluteFilePath();
    const QString ext = QFileInfo(script).suffix().toUpper();
    if (ext != QLatin1String("JS") && ext != QLatin1String("VBS")) {
        PrintError(Msg(msg::WrongScriptExtension));
        return 1;
    }
    QString text;
    try {
        text = ReadScriptTextFile(script);
    } catch (const std::exception &e) {
        PrintError(ExceptionMessage(e));
        return 1;
    }

    QTemporaryDir home;
    if (!home.isValid()) {
        PrintError(home.errorString());
        return 1;
    }
    SetAppPaths(TAppPaths(home.path() + u'/'));
    QDir(home.path()).mkpath(QStringLiteral("Settings"));
    QFile ini(AppPaths().EntryIniFile);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[System]\r\nAskForProjReg=0\r\n[News]\r\nFirstTime=0\r\n[Main]\r\nOneInstance=0\r\n");
    ini.close();
    auto previous = InstallPrompter(std::make_unique<TBatchPrompter>());

    TBatchState state;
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
        state.Scripting = &scripting;
        commands->SetExtraObject(QStringLiteral("WScript"), std::make_shared<TBatchWScript>(state, script, files));
        for (const QString &f : files)
            if (!window.OpenOrSwitchFile(f)) state.Failed = true;
        scripting.OnScriptError = [&state, &script](TActiveScriptSite &, const QString &, const QString &description,
                                                    int line, int charPos) {
            if (state.QuitRequested || state.Failed) return;
            state.Failed = true;
            PrintError(FormatMsg(msg::ConsoleErrorFile, {script}));
            PrintError(FormatMsg(msg::ConsoleErrorDescription, {description}));
            PrintError(FormatMsg(msg::ConsoleErrorLine, {line + 1}));
            PrintError(FormatMsg(msg::ConsoleErrorColumn, {charPos + 1}));
        };
        if (!state.Failed) {
            try {
                scripting.SetScriptEngine(ext == QLatin1String("JS") ? seJScript : seVBScript);
                scripting.ScriptFileName = script;
                scripting.PrepareEngine();
                if (scripting.ParseScript(text) && !state.QuitRequested && scripting.HasMethod(QStringLiteral("Main")))
                    scripting.FireMethod(QStringLiteral("Main"));
            } catch (const std::exception &e) {
                PrintError(ExceptionMessage(e));
                state.Failed = true;
            }
        }
        // Whatever the script did not save is dropped.
        TDocuments &documents = *window.findChild<TDocuments *>();
        for (int i = 0; i < documents.Count(); ++i)
            if (TEnhancedSynEdit *edit = documents.Editor(i)) edit->SetModified(false);
        window.close();
        rc = state.QuitRequested ? state.QuitCode : (state.Failed ? 1 : 0);
    }
    InstallPrompter(std::move(previous));
    return rc;
}

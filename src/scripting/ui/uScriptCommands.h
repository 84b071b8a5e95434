#pragma once
// Scripts in the main window: the script host with the object model registered under its global
// names, the initial scripts at start, "Run script" on the current document, the commands and menu
// items scripts create, the jump to a script error, and the stop key: while a script runs, Escape
// (or Ctrl+Break) stops it. Headless runs of editor scripts (tavlen-script --editor) come here too.
#include "tools/ui/uToolCommands.h"
#include "scripting/ScriptSite.h"
#include "scripting/objects/ui/uInterfaceClass.h"
#include "scripting/objects/ui/uScriptEditorObjects.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMainWindow;
class TAction;
class TDocumentAccess;
class TWindowServices;
class TScriptStopKey;

class TScriptCommands : public QObject, public TScriptEditorHost, public TScriptRunner {
    Q_OBJECT
public:
    TScriptCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TScriptCommands() override;

    // The tool commands give the output page and the jump to an error (null: none yet).
    void SetToolCommands(TToolCommands *tools) { m_tools = tools; }
    // The project tree opens a project for Editor.OpenProject (unset: the member says it is missing).
    std::function<bool(const QString &)> ProjectOpener;

    // Creates the host and the action/menu store once; "Cannot load scripting engine: ..." when
    // that fails.
    void StartScripting();
    // Runs SystemInitialScript and then InitialScript of the scripts folder (.JS before .VBS).
    void DoInitialScripts();
    // Frees the host, then the script actions and menu items and the stored values.
    void EndScripting();
    bool Started() const { return bool(m_scripting); }

    // Runs a function of a script file; false when it could not run or ended with an error.
    bool RunScript(const QString &fileName, const QString &functionName) override;
    bool ScriptBusy() const override { return m_runDepth > 0 || m_reporting; }
    // Stops the running script (the stop key and the "Stop script" command).
    void StopScript();

    void actRunScriptExecute();
    void actRunScriptUpdate(TAction &action);

    TScripting *Scripting() const { return m_scripting.get(); }
    TInterfaceClass *InterfaceClass() const { return m_interface.get(); }
    QString LastFunctionName() const { return m_lastFunction; }
    // Objects registered besides the object model (the batch run's WScript).
    void SetExtraObject(const QString &name, const TScriptObject &object);

    // --- TScriptEditorHost ---
    TScriptingMemory &Memory() override { return m_interface->Memory(); }
    TInterfaceClass &Interface() override { return *m_interface; }
    void RunApplication(const QString &commandLine, const QString &workingDirectory) override;
    void Beep() override;
    bool PickColor(int &color) override;
    int ResolveColor(int color) const override;
    TEnhancedSynEdit *ActiveEdit() override;
    QString FileNameOf(TEnhancedSynEdit *edit) override;
    QString HighlighterNameOf(TEnhancedSynEdit *edit) override;
    TAction *Command(const QString &name) override;
    bool NewFileWithHighlighter(const QString &shortName) override;
    bool OpenFile(const QString &fileName) override;
    bool LoadFileToOutputWindow(const QString &fileName) override;
    bool OpenProject(const QString &fileName) override;
    void ShowHelp(int kind, const QString &fileName, const QString &topic) override;
    bool WordWrap() override;
    void SetWordWrap(bool wrap) override;
    void SetWaitCursor(bool waiting) override;

Q_SIGNALS:
    // A script run ended (tests wait on it).
    void ScriptFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void AddInterfaces(TScripting &scripting);
    void AddNameItems(TScripting &scripting);
    void OnScriptError(const QString &source, const QString &description, int line, int charPos);
    void AfterRun();
    void PumpEvents();

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    QPointer<TToolCommands> m_tools;
    std::unique_ptr<TInterfaceClass> m_interface;
    std::unique_ptr<TScripting> m_scripting;
    std::unique_ptr<TScriptStopKey> m_stopKey; // the key watched on the X server
    QString m_lastFunction = QStringLiteral("Main");
    int m_runDepth = 0;
    bool m_reporting = false;   // an error box of a script is open
    bool m_runFailed = false;
    int m_waitCursors = 0;
    qint64 m_lastPump = 0;
    QString m_extraName;
    TScriptObject m_extraObject;
};

// tavlen-script --editor: opens the files in an offscreen editor, runs the script's Main with the
// object model and WScript, and returns the exit code. Arguments: script, files...
int RunEditorScriptBatch(const QStringList &arguments);

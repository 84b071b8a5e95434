#include "scripting/ui/uScriptCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "scripting/ui/uScriptStopKey.h"
#include "tools/ui/uToolCommands.h"
#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "help/uHelpInterface.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "tools/ui/uOutputPage.h"
#include "tools/ui/ufrmWaiting.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

namespace {
const char *const GlobalNames[] = {"Actions", "Dialogs", "Menu", "Help", "System",
                                   "Editor", "SecretClass", "Variables", "Constants"};
// The names are declared to the engine in this order (Constants before Variables).
const char *const DeclaredNames[] = {"Actions", "Dialogs", "Menu", "Help", "System",
                                     "Editor", "SecretClass", "Constants", "Variables"};

// The stop key of a running script.
bool IsStopKey(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape) return true;
    return (key->key() == Qt::Key_Pause || key->key() == Qt::Key_Cancel) &&
           (key->modifiers() & Qt::ControlModifier);
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Close: case QEvent::Drop:
    case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
} // namespace

TScriptCommands::TScriptCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    createActions();
}

TScriptCommands::~TScriptCommands()
{
    // Without EndScripting at shut-down the window is being destroyed: its actions and menus go
    // with it.
    if (m_interface) m_interface->Abandon();
    EndScripting();
}

void TScriptCommands::createActions()
{
    TActionList &list = m_window.Actions();
    list.Add(QStringLiteral("actRunScript"), Msg(msg::ActRunScript), QStringLiteral("Compiling"))
        .SetHint(Msg(msg::ActRunScriptHint))
        .SetShortcutText(QStringLiteral("Shift+Ctrl+Alt+F9"))
        .OnExecute([this](TAction &) { actRunScriptExecute(); })
        .OnUpdate([this](TAction &a) { actRunScriptUpdate(a); });
    // The key stops a script while it runs (see eventFilter); the command shows it in the menu.
    list.Add(QStringLiteral("actStopScript"), Msg(msg::ActStopScript), QStringLiteral("Compiling"))
        .SetHint(Msg(msg::ActStopScriptHint))
        .OnExecute([this](TAction &) { StopScript(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_runDepth > 0); });
    // The key is not bound to the command (Escape has other uses while no script runs); the menu
    // names it in the shortcut column.
    list[QStringLiteral("actStopScript")].setText(Msg(msg::ActStopScript) + QStringLiteral("\tEsc"));
    QMenu *special = m_window.Menu(TMainMenu::Special);
    auto *scripts = special->addMenu(Msg(msg::ScriptsMenu));
    scripts->setObjectName(QStringLiteral("miScripts"));
    scripts->addAction(&list[QStringLiteral("actRunScript")]);
    scripts->addAction(&list[QStringLiteral("actStopScript")]);
}

void TScriptCommands::StartScripting()
{
    if (m_scripting) return;
    WriteLog(QStringLiteral("Starting of scripting"));
    try {
        auto *mainWindow = qobject_cast<QMainWindow *>(m_window.Window());
        m_interface = std::make_unique<TInterfaceClass>(m_window.Actions(), m_window.Window(), *this);
        if (mainWindow) m_interface->SetAppMainMenu(mainWindow->menuBar());
        m_scripting = std::make_unique<TScripting>();
        m_scripting->OnAddInterfaces = [this](TScripting &s) { AddInterfaces(s); };
        m_scripting->OnAddNameItems = [this](TScripting &s) { AddNameItems(s); };
        m_scripting->OnScriptError = [this](TActiveScriptSite &, const QString &source, const QString &description,
                                            int line, int charPos) { OnScriptError(source, description, line, charPos); };
    } catch (const std::exception &e) {
        m_scripting.reset();
        m_interface.reset();
        Prompter().ShowError(FormatMsg(msg::CannotLoadScripting, {ExceptionMessage(e)}));
    }
}

void TScriptCommands::DoInitialScripts()
{
    WriteLog(QStringLiteral("DoInitialScripts"));
    if (!m_scripting) return;
    const QString dir = AppPaths().ScriptsDir;
    for (const char *base : {"SystemInitialScript", "InitialScript"}) {
        // The scripts folder is the program's own: its files are matched ignoring case.
        for (const char *ext : {".js", ".vbs"}) {
            const QString wanted = QLatin1String(base) + QLatin1String(ext);
            QString found;
            const QFileInfo exact(dir + u'/' + wanted);
            if (exact.isFile()) found = exact.filePath();
            else {
                for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files))
                    if (f.fileName().compare(wanted, Qt::CaseInsensitive) == 0) found = f.filePath();
            }
            if (found.isEmpty()) continue;
            RunScript(found, QStringLiteral("Main"));
            break;
        }
    }
}

void TScriptCommands::EndScripting()
{
    if (m_runDepth > 0) StopScript();
    m_stopKey.reset();
    m_scripting.reset();
    m_interface.reset();
    scriptcalls::SetBeforeCall(nullptr, nullptr);
}

void TScriptCommands::SetExtraObject(const QString &name, const TScriptObject &object)
{
    m_extraName = name;
    m_extraObject = object;
}

void TScriptCommands::AddInterfaces(TScripting &s)
{
    const TScriptObject objects[] = {
        std::make_shared<TActions>(*this),         std::make_shared<TDialogs>(*this),
        std::make_shared<TMenu>(*this),            std::make_shared<THelp>(*this),
        std::make_shared<TSystem>(*this),          std::make_shared<TEditor>(*this),
        std::make_shared<TSecretClass>(*this),     std::make_shared<TVariables>(Memory()),
        std::make_shared<TConstants>(Memory()),
    };
    for (int i = 0; i < 9; ++i) s.AddInterface(QLatin1String(GlobalNames[i]), objects[i]);
    if (m_extraObject) s.AddInterface(m_extraName, m_extraObject);
}

void TScriptCommands::AddNameItems(TScripting &s)
{
    for (const char *name : DeclaredNames) s.AddNameItem(QLatin1String(name));
    if (m_extraObject) s.AddNameItem(m_extraName);
}

// --- running ---

bool TScriptCommands::RunScript(const QString &fileName, const QString &functionName)
{
    if (!m_scripting) return false;
    QString text;
    try {
        text = ReadScriptTextFile(fileName);
    } catch (const std::exception &e) {
        Prompter().ShowError(ExceptionMessage(e));
        return false;
    }
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    int kind;
    if (ext == QLatin1String("JS")) kind = seJScript;
    else if (ext == QLatin1String("VBS")) kind = seVBScript;
    else {
        Prompter().ShowError(Msg(msg::WrongScriptExtension));
        return false;
    }
    const bool outermost = m_runDepth == 0;
    if (outermost) {
        m_runFailed = false;
        // While a script runs the user can only stop it: other input waits.
        qApp->installEventFilter(this);
        scriptcalls::SetBeforeCall([](void *self) { static_cast<TScriptCommands *>(self)->PumpEvents(); }, this);
        // A loop that never calls the editor still hears the key.
        if (!m_stopKey) {
            TScripting *scripting = m_scripting.get();
            m_stopKey = std::make_unique<TScriptStopKey>([scripting] { scripting->Interrupt(); });
        }
        m_stopKey->Start(m_window.Window()->internalWinId());
    }
    ++m_runDepth;
    bool ok = true;
    try {
        m_scripting->ScriptText = SplitScriptLines(text);
        m_scripting->ScriptFileName = fileName;
        m_scripting->SetScriptEngine(kind);
        m_scripting->MethodName = functionName;
        m_scripting->PrepareEngine();
        if (m_scripting->ParseScript(m_scripting->ScriptText.join(QStringLiteral("\r\n")))) {
            if (m_scripting->HasMethod(functionName)) m_scripting->FireMethod(functionName);
            else {
                ok = false;
                m_reporting = true;
                Prompter().ShowMessage(FormatMsg(msg::MethodNotFound, {functionName}));
                m_reporting = false;
            }
        }
    } catch (const std::exception &e) {
        ok = false;
        m_reporting = true;
        Prompter().ShowError(ExceptionMessage(e));
        m_reporting = false;
    }
    --m_runDepth;
    ok = ok && !m_runFailed;
    if (outermost) {
        m_stopKey->Finish();
        qApp->removeEventFilter(this);
        scriptcalls::SetBeforeCall(nullptr, nullptr);
        AfterRun();
        Q_EMIT ScriptFinished(ok);
    }
    return ok;
}

void TScriptCommands::AfterRun()
{
    // Updates a script left open would keep its documents from repainting.
    for (int i = 0; i < m_documents.Count(); ++i)
        if (TEnhancedSynEdit *edit = m_documents.Editor(i)) edit->AdjustBeginEndUpdate();
    // So would a busy cursor it forgot.
    SetWaitCursor(false);
    m_window.Actions().RequestUpdate();
}

void TScriptCommands::OnScriptError(const QString &source, const QString &description, int line, int charPos)
{
    m_runFailed = true;
    m_reporting = true;
    const QString file = m_scripting ? m_scripting->ScriptFileName : QString();
    try {
        if (m_tools && !file.isEmpty()) m_tools->GotoToError(charPos + 1, line + 1, -1, -1, file);
    } catch (const std::exception &e) {
        WriteLog(ExceptionMessage(e));
    }
    Prompter().ShowMessage(FormatMsg(msg::ScriptErrorReport, {source, description, line + 1, charPos}));
    m_reporting = false;
}

void TScriptCommands::StopScript()
{
    if (m_scripting && m_runDepth > 0) m_scripting->Interrupt();
}

void TScriptCommands::PumpEvents()
{
    // A few times a second is enough to see the stop key, and cheap for tight loops of calls.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastPump < 50) return;
    m_lastPump = now;
    if (m_reporting || QApplication::activeModalWidget()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool TScriptCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (m_runDepth == 0 || m_reporting || !IsUserInput(event->type())) return QObject::eventFilter(watched, event);
    // A script's own dialogs take input as usual.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == modal || modal->isAncestorOf(w))) return false;
        if (!w) return false;
    }
    if (event->type() == QEvent::KeyPress && IsStopKey(static_cast<QKeyEvent *>(event))) StopScript();
    return true;
}

// --- "Run script" ---

void TScriptCommands::actRunScriptUpdate(TAction &action)
{
    bool enabled = false;
    if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) {
        const QString name = HighlighterNameOf(edit);
        const TDocument *doc = m_documents.ActiveDocument();
        enabled = doc && !doc->Untitled() &&
                  (name == QLatin1String("vbscript") || name == QLatin1String("jscript"));
    }
    action.setEnabled(enabled && m_runDepth == 0);
}

void TScriptCommands::actRunScriptExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    TDocument *doc = m_documents.ActiveDocument();
    if (!edit || !doc) return;
    if (edit->Modified()) {
        const int answer = Prompter().Confirm(Msg(msg::EditedScriptNotSaved), mbYesNoCancel);
        if (answer == mrCancel || answer == mrNone) return;
        if (answer == mrYes) {
            TAction *save = Command(QStringLiteral("actSaveFile"));
            if (save) save->trigger();
            if (edit->Modified()) return; // the save failed or was cancelled
        }
    }
    QString function = m_lastFunction;
    if (!Prompter().InputQuery(Msg(msg::FunctionNameCaption), Msg(msg::FunctionNamePrompt), function)) return;
    m_lastFunction = function;
    RunScript(doc->FileName(), function);
}

// --- TScriptEditorHost ---

void TScriptCommands::RunApplication(const QString &commandLine, const QString &workingDirectory)
{
    ::RunApplication(commandLine, workingDirectory, true, m_window.Window());
}

void TScriptCommands::Beep()
{
    QApplication::beep();
}

bool TScriptCommands::PickColor(int &color)
{
    const QColor start(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, m_window.Window());
    if (!chosen.isValid()) return false;
    color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}

int TScriptCommands::ResolveColor(int color) const
{
    // A system colour: the index in the low byte, as the palette's roles stand for them.
    static const QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::Window, QPalette::Highlight, QPalette::Window, QPalette::Window,
        QPalette::Base,   QPalette::Shadow, QPalette::Text,      QPalette::WindowText, QPalette::ButtonText,
    };
    const int index = color & 0xFF;
    const QColor c = QApplication::palette().color(index < 10 ? roles[index] : QPalette::Window);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TEnhancedSynEdit *TScriptCommands::ActiveEdit()
{
    return m_documents.ActiveEditor();
}

QString TScriptCommands::FileNameOf(TEnhancedSynEdit *edit)
{
    const TDocument *doc = m_documents.DocumentOf(edit);
    return doc ? doc->FileName() : QString();
}

QString TScriptCommands::HighlighterNameOf(TEnhancedSynEdit *edit)
{
    const TDocument *doc = m_documents.DocumentOf(edit);
    if (!doc || !doc->Highlighter()) return {};
    const int index = dmHighlighters()->IndexOf(doc->Highlighter());
    const TMyHighlighter *entry = index >= 0 ? dmHighlighters()->Entry(index) : nullptr;
    return entry ? entry->ShortName() : QString();
}

TAction *TScriptCommands::Command(const QString &name)
{
    return m_window.Actions().Find(name);
}

bool TScriptCommands::NewFileWithHighlighter(const QString &shortName)
{
    const auto &list = dmHighlighters()->List();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->ShortName() != shortName) continue;
        m_documents.NewFileWithHighlighter(int(i));
        return true;
    }
    return false;
}

bool TScriptCommands::OpenFile(const QString &fileName)
{
    return m_window.OpenOrSwitchFile(fileName);
}

bool TScriptCommands::LoadFileToOutputWindow(const QString &fileName)
{
    if (!m_tools || !m_tools->OutputPage()) return TScriptEditorHost::LoadFileToOutputWindow(fileName);
    if (!QFileInfo(fileName).isFile()) return false;
    QStringList lines;
    try {
        lines = SplitScriptLines(ReadScriptTextFile(fileName));
    } catch (const std::exception &) {
        return false;
    }
    m_tools->OutputPage()->LoadLog(lines);
    m_tools->ShowOutput();
    return true;
}

bool TScriptCommands::WordWrap()
{
    return Settings().SimpleWordWrap;
}

void TScriptCommands::SetWordWrap(bool wrap)
{
    Settings().SimpleWordWrap = wrap;
}

void TScriptCommands::SetWaitCursor(bool waiting)
{
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waitCursors;
        return;
    }
    for (; m_waitCursors > 0; --m_waitCursors) QApplication::restoreOverrideCursor();
}

bool TScriptCommands::OpenProject(const QString &fileName)
{
    if (!ProjectOpener)
        return TScriptEditorHost::OpenProject(fileName);
    return ProjectOpener(fileName);
}

void TScriptCommands::ShowHelp(int kind, const QString &fileName, const QString &topic)
{
    THelpInterface *help = Help();
    if (!help) {
        TScriptEditorHost::ShowHelp(kind, fileName, topic);
        return;
    }
    switch (kind) {
    case 1: help->HelpIndex(fileName); break;
    case 2: help->HelpTOC(fileName); break;
    case 3: help->HelpSearch(fileName); break;
    default: help->HelpTopic(fileName, topic); break;
    }
}

#include "scripting/ScriptSite.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"

// ---------------------------------------------------------------------------------------------
// TInterfacesList

void TInterfacesList::AddInterface(const QString &name, const TScriptObject &object)
{
    m_items.push_back({name, object});
}

int TInterfacesList::GetIndexByname(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].Name == name) return i;
    return -1;
}

TScriptObject TInterfacesList::GetInterfaceByname(const QString &name) const
{
    const int i = GetIndexByname(name);
    return i < 0 ? TScriptObject() : m_items[i].Object;
}

void TInterfacesList::Clear()
{
    m_items.clear();
}

// ---------------------------------------------------------------------------------------------
// TActiveScriptSite

TActiveScriptSite::TActiveScriptSite() = default;
TActiveScriptSite::~TActiveScriptSite() = default;

void TActiveScriptSite::AddInterface(const QString &name, const TScriptObject &object)
{
    m_interfaces.AddInterface(name, object);
}

TScriptObject TActiveScriptSite::GetItemInfo(const QString &name)
{
    return m_interfaces.GetInterfaceByname(name);
}

void TActiveScriptSite::OnScriptError(const QString &source, const QString &description, int line, int charPos)
{
    if (OnScriptErrorEvent) {
        // The engine is mid-call: nothing may escape into it.
        try {
            OnScriptErrorEvent(*this, source, description, line, charPos);
        } catch (const std::exception &e) {
            Prompter().ShowError(ExceptionMessage(e));
        }
        return;
    }
    ShowErrorReport(source, description, line, charPos);
}

void TActiveScriptSite::ShowErrorReport(const QString &source, const QString &description, int line, int charPos)
{
    Prompter().ShowMessage(FormatMsg(msg::ScriptErrorReport, {source, description, line, charPos}));
}

int TActiveScriptSite::MsgBox(const QString &prompt, int buttons, const QString &title)
{
    // The low bits choose the buttons, the next ones the icon (the title has no place in the
    // program's message boxes).
    static const TMsgDlgButtons sets[] = {
        mbOK, mbOKCancel, mbAbort | mbRetry | mbIgnore, mbYesNoCancel, mbYesNo, mbRetry | mbCancel,
    };
    const int set = buttons & 0x7;
    const TMsgDlgButtons dlgButtons = set < 6 ? sets[set] : mbOK;
    TMsgDlgType type = TMsgDlgType::Custom;
    switch (buttons & 0x70) {
    case 0x10: type = TMsgDlgType::Error; break;
    case 0x20: type = TMsgDlgType::Confirmation; break;
    case 0x30: type = TMsgDlgType::Warning; break;
    case 0x40: type = TMsgDlgType::Information; break;
    default: break;
    }
    // The dialogs' results use the same numbers as the script constants (vbOK = 1 ... vbNo = 7).
    const int result = Prompter().MessageDlg(prompt, type, dlgButtons);
    return result == mrNone ? (dlgButtons & mbCancel ? mrCancel : mrOk) : result;
}

bool TActiveScriptSite::InputBox(const QString &prompt, const QString &title, const QString &defaultValue,
                                 QString &value)
{
    value = defaultValue;
    const QString caption = title.isEmpty() ? Msg(msg::AppTitle) : title;
    if (Prompter().InputQuery(caption, prompt, value)) return true;
    value.clear();
    return false;
}

// ---------------------------------------------------------------------------------------------
// TScripting

TScripting::TScripting()
{
    // The script objects log their life to the internal folder unless someone chose a log.
    if (scriptinglog::File().isEmpty()) scriptinglog::SetFile(AppPaths().ScriptingLog);
}

TScripting::~TScripting()
{
    // A destructor cannot raise: stopping an engine cannot fail here anyway.
    if (m_engineStarted) StopEngine();
    DropEngine();
}

void TScripting::SetScriptEngine(int kind)
{
    if (kind == m_scriptEngine) return;
    m_scriptEngine = kind;
    if (m_engineStarted) StopEngine();
    m_needsInit = true;
}

void TScripting::DoAddNameItems()
{
    if (!OnAddNameItems) return;
    m_insideNameItems = true;
    try {
        OnAddNameItems(*this);
    } catch (...) {
        m_insideNameItems = false;
        throw;
    }
    m_insideNameItems = false;
}

void TScripting::DoAddInterfaces()
{
    if (!OnAddInterfaces) return;
    m_insideInterfaces = true;
    try {
        OnAddInterfaces(*this);
    } catch (...) {
        m_insideInterfaces = false;
        throw;
    }
    m_insideInterfaces = false;
}

void TScripting::AddInterface(const QString &name, const TScriptObject &object)
{
    if (!m_insideInterfaces) throw ETavlenError(Msg(msg::AddInterfaceOutsideEvent));
    m_site->AddInterface(name, object);
}

void TScripting::AddNameItem(const QString &name)
{
    if (!m_insideNameItems) throw ETavlenError(Msg(msg::AddNameItemOutsideEvent));
    if (!m_engine || !m_engine->AddNamedItem(name)) throw ETavlenError(FormatMsg(msg::CannotAddNameItem, {name}));
}

std::unique_ptr<IScriptEngine> TScripting::CreateEngine(int kind)
{
    if (kind == seJScript) return CreateJScriptEngine();
#ifdef TAVLEN_HAVE_VBSCRIPT
    if (kind == seVBScript) return CreateVBScriptEngine();
#endif
    return nullptr;
}

std::unique_ptr<TActiveScriptSite> TScripting::CreateSite()
{
    return std::make_unique<TActiveScriptSite>();
}

void TScripting::DropEngine()
{
    // The engine refers to the site: it goes first.
    m_engine.reset();
    m_site.reset();
}

bool TScripting::InitEngine()
{
    if (m_scriptEngine != seVBScript && m_scriptEngine != seJScript)
        throw ETavlenError(Msg(msg::UnknownScriptEngine));
    // The running script's engine cannot be replaced under it.
    if (m_runDepth > 0) throw ETavlenError(Msg(msg::EngineBusy));
    std::unique_ptr<IScriptEngine> engine = CreateEngine(m_scriptEngine);
    if (!engine) throw ETavlenError(Msg(msg::VBScriptNotAvailable));
    // The new engine replaces the earlier one together with its site and name table.
    m_engineStarted = false;
    DropEngine();
    m_engine = std::move(engine);
    m_site = CreateSite();
    if (!m_site) return false;
    m_site->OnScriptErrorEvent = [this](TActiveScriptSite &site, const QString &source, const QString &description,
                                        int line, int charPos) {
        if (OnScriptError) OnScriptError(site, source, description, line, charPos);
        else site.ShowErrorReport(source, description, line, charPos);
    };
    m_engine->SetScriptSite(m_site.get());
    m_engine->SetTimeLimit(TimeLimit);
    m_engineStarted = true;
    return true;
}

bool TScripting::ParseScript(const QString &text)
{
    if (!m_engine || !m_engineStarted) return false;
    ++m_runDepth;
    const bool ok = m_engine->ParseScriptText(text);
    --m_runDepth;
    return ok;
}

bool TScripting::HasMethod(const QString &name) const
{
    return m_engine && m_engineStarted && m_engine->HasFunction(name);
}

void TScripting::FireMethod(const QString &name)
{
    if (!m_engine || !m_engineStarted) return;
    if (!m_engine->HasFunction(name)) {
        Prompter().ShowMessage(FormatMsg(msg::MethodNotFound, {name}));
        return;
    }
    ++m_runDepth;
    m_engine->CallFunction(name);
    --m_runDepth;
}

void TScripting::PrepareEngine()
{
    // A stopped engine has lost its names and objects: it is prepared again as well.
    if (!m_needsInit && m_engineStarted) return;
    try {
        if (!InitEngine()) throw ETavlenError(Msg(msg::EngineNotPrepared));
        DoAddInterfaces();
        DoAddNameItems();
    } catch (const std::exception &e) {
        m_needsInit = true;
        throw ETavlenError(FormatMsg(msg::UnableToInitEngine, {ExceptionMessage(e)}));
    }
    m_needsInit = false;
}

void TScripting::RunScript()
{
    PrepareEngine();
    if (m_engine) m_engine->SetTimeLimit(TimeLimit);
    // Lines keep no line breaks of their own, or the engine would count extra lines.
    QString text;
    for (qsizetype i = 0; i < ScriptText.size(); ++i) {
        QStringView line(ScriptText[i]);
        while (line.endsWith(u'\r') || line.endsWith(u'\n')) line.chop(1);
        if (i > 0) text += QStringLiteral("\r\n");
        text += line;
    }
    // Script errors have been reported through the site already: the run just ends.
    if (!ParseScript(text)) return;
    FireMethod(MethodName);
}

void TScripting::StopEngine()
{
    if (m_engine) m_engine->Stop();
    m_engineStarted = false;
}

void TScripting::Interrupt()
{
    if (m_engine) m_engine->Interrupt();
}

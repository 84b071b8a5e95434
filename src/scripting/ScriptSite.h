#pragma once
// The script host: TScripting owns one engine at a time (VBScript or JScript), gives it a site
// through which the engine reaches the program's objects and reports errors, hands it the text
// of a script and calls one function of the script by name. Everything runs on the main thread;
// a script call returns when the script function returns (or when a runaway script is stopped).
#include "scripting/uScriptEngine.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

// The site's table of named objects. Lookups are exact (case-sensitive); the first record of a
// name wins; names are not checked for duplicates.
class TInterfacesList {
public:
    struct TInterfaceItem {
        QString Name;
        TScriptObject Object;
    };

    void AddInterface(const QString &name, const TScriptObject &object);
    int GetIndexByname(const QString &name) const;
    TScriptObject GetInterfaceByname(const QString &name) const;
    // Releases every object and empties the list.
    void Clear();
    int Count() const { return int(m_items.size()); }
    const TInterfaceItem &Item(int index) const { return m_items.at(index); }

private:
    QVector<TInterfaceItem> m_items;
};

class TActiveScriptSite;
using TScriptErrorEvent = std::function<void(TActiveScriptSite &site, const QString &source,
                                             const QString &description, int line, int charPos)>;

// The site given to the engine. Errors go to OnScriptError when it is set, else to a message box;
// MsgBox and InputBox go through the prompter.
class TActiveScriptSite : public IScriptSite {
public:
    TActiveScriptSite();
    ~TActiveScriptSite() override;

    TInterfacesList &Interfaces() { return m_interfaces; }
    void AddInterface(const QString &name, const TScriptObject &object);

    TScriptObject GetItemInfo(const QString &name) override;
    void OnScriptError(const QString &source, const QString &description, int line, int charPos) override;
    int MsgBox(const QString &prompt, int buttons, const QString &title) override;
    bool InputBox(const QString &prompt, const QString &title, const QString &defaultValue, QString &value) override;

    // The message shown for a script error when no handler is set.
    void ShowErrorReport(const QString &source, const QString &description, int line, int charPos);

    TScriptErrorEvent OnScriptErrorEvent;

private:
    TInterfacesList m_interfaces;
};

enum TScriptEngineKind : int { seVBScript = 0, seJScript = 1 };

class TScripting {
public:
    TScripting();
    virtual ~TScripting();
    TScripting(const TScripting &) = delete;
    TScripting &operator=(const TScripting &) = delete;

    int ScriptEngine() const { return m_scriptEngine; }
    // A new kind stops a started engine; the next run builds an engine of that kind.
    void SetScriptEngine(int kind);

    // Run the events with the inside-event flag set (cleared again also when the handler fails).
    virtual void DoAddNameItems();
    virtual void DoAddInterfaces();

    // Only from OnAddInterfaces: registers the object behind a global name.
    void AddInterface(const QString &name, const TScriptObject &object);
    // Only from OnAddNameItems: declares a global name to the engine.
    void AddNameItem(const QString &name);

    // Creates and prepares a new engine of the current kind with a new site. Throws
    // ETavlenError("Unknown script engine.") for a kind other than 0 or 1, when the engine
    // cannot be created and while a script runs; false when it cannot be prepared.
    bool InitEngine();
    // Hands the text to the engine, which runs its global code; false after a script error
    // (already reported through the site) or without an engine.
    bool ParseScript(const QString &text);
    // Calls a function of the script without arguments; "The method %s was not found in the
    // script..." when the script has none of that name.
    void FireMethod(const QString &name);
    // Whether the script defines a function of that name.
    bool HasMethod(const QString &name) const;
    // Prepares the engine when needed (throws ETavlenError "Unable to initialize scripting
    // engine. Error: ..." when that fails), parses the script text and calls the method.
    void RunScript();
    // The first step of RunScript: a new engine with its objects and names when one is needed.
    void PrepareEngine();
    void StopEngine();
    // Stops a running script (callable from any thread); it ends with a script error.
    void Interrupt();

    bool EngineStarted() const { return m_engineStarted; }
    bool NeedsInitialisation() const { return m_needsInit; }
    bool InsideAddNameItems() const { return m_insideNameItems; }
    bool InsideAddInterfaces() const { return m_insideInterfaces; }
    TActiveScriptSite *Site() const { return m_site.get(); }
    IScriptEngine *Engine() const { return m_engine.get(); }

    std::function<void(TScripting &)> OnAddNameItems;
    std::function<void(TScripting &)> OnAddInterfaces;
    // Script errors of every engine this host makes (the default report when not set).
    TScriptErrorEvent OnScriptError;

    QStringList ScriptText;
    QString ScriptFileName;
    QString MethodName;
    // A script running longer than this is stopped (milliseconds; 0 = no limit). Time spent
    // waiting for the user in MsgBox or InputBox does not count. The editor stops scripts on the
    // user's request rather than by a clock; the console host sets a limit when asked to.
    int TimeLimit = 0;

protected:
    // The engine of a kind; null when this build has none.
    virtual std::unique_ptr<IScriptEngine> CreateEngine(int kind);
    // The site of a new engine.
    virtual std::unique_ptr<TActiveScriptSite> CreateSite();

private:
    void DropEngine();

    int m_runDepth = 0; // script calls in progress (a member may start another one)
    int m_scriptEngine = seJScript;
    bool m_needsInit = true;
    bool m_engineStarted = false;
    bool m_insideNameItems = false;
    bool m_insideInterfaces = false;
    std::unique_ptr<TActiveScriptSite> m_site;
    std::unique_ptr<IScriptEngine> m_engine;
};

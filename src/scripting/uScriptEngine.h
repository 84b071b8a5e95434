#pragma once
// The contract between the script host and a script engine (VBScript or JScript). An engine runs
// a script's global code when the text is handed over, keeps the functions it defined (a later
// text redefines a function of the same name, earlier ones stay), calls functions by name without
// arguments, resolves its global names through the site, and reports every error once through
// the site with the source text, description, line and character position counted from 0.
#include "scripting/uAutoObject.h"

#include <QString>

#include <memory>

class IScriptSite {
public:
    virtual ~IScriptSite() = default;
    // The object registered under Name (exact, case-sensitive lookup), or null.
    virtual TScriptObject GetItemInfo(const QString &name) = 0;
    // An error of the script: Source is the error's source ("Microsoft VBScript runtime error",
    // "JScript compilation error"...), Line and CharPos count from 0.
    virtual void OnScriptError(const QString &source, const QString &description, int line, int charPos) = 0;

    // The user interface a script can use (MsgBox, InputBox). The editor's site goes through the
    // prompter; the console host reads and writes the console.
    // Buttons/result follow VBScript's MsgBox constants (vbOKOnly = 0 ... ; vbOK = 1 ...).
    virtual int MsgBox(const QString &prompt, int buttons, const QString &title) = 0;
    // False when cancelled.
    virtual bool InputBox(const QString &prompt, const QString &title, const QString &defaultValue, QString &value) = 0;
};

class IScriptEngine {
public:
    virtual ~IScriptEngine() = default;
    virtual void SetScriptSite(IScriptSite *site) = 0;
    // Declares a global name visible to the script; the object behind it is fetched from the
    // site (GetItemInfo) when the script first uses it. False when the engine refuses the name.
    virtual bool AddNamedItem(const QString &name) = 0;
    // Parses the text and runs its global code. Errors are reported through the site; returns
    // false when there was one.
    virtual bool ParseScriptText(const QString &text) = 0;
    // Whether the script defines a function (or Sub) of that name.
    virtual bool HasFunction(const QString &name) = 0;
    // Calls a function without arguments. Errors are reported through the site.
    virtual bool CallFunction(const QString &name) = 0;
    // Drops the engine's state (functions, global variables, names).
    virtual void Stop() = 0;
    // Asks a running script to stop at the next statement (thread-safe); the script ends with an
    // error reported through the site.
    virtual void Interrupt() = 0;
    // A script running longer than this is interrupted (0 = no limit).
    virtual void SetTimeLimit(int milliseconds) = 0;
};

std::unique_ptr<IScriptEngine> CreateVBScriptEngine();
std::unique_ptr<IScriptEngine> CreateJScriptEngine();

// Scripting.Dictionary, Scripting.FileSystemObject, VBScript.RegExp and WScript.Shell as script
// objects (JScript's ActiveXObject); null for another name.
TScriptObject CreateSharedScriptObject(const QString &progId);
// JScript's GetObject: null on failure, with the error's number (an HRESULT) and text.
TScriptObject GetSharedScriptObject(const QString &path, bool hasPath, const QString &progId, bool hasClass,
                                    int &errorNumber, QString &errorText);

// The Dictionary's busiest members without the member table: the JScript bridge calls them
// directly. Values as TTavlenAutoObject::Invoke takes them; failures throw EScriptingException.
class IScriptDictionary {
public:
    virtual ~IScriptDictionary() = default;
    virtual bool Exists(const QVariant &key) = 0;
    virtual QVariant Item(const QVariant &key) = 0;
    // The same for a key that is a string, the usual kind.
    virtual bool Exists(const QString &key) = 0;
    virtual QVariant Item(const QString &key) = 0;
};
// The dictionary behind a Scripting.Dictionary object, or null for any other object.
IScriptDictionary *ScriptDictionaryOf(TTavlenAutoObject *object);

#pragma once
// The objects a VBScript script works with besides its own classes: the host objects of the
// editor (reached through TTavlenAutoObject::Invoke, names ignoring case), the Err object,
// Scripting.Dictionary and Scripting.FileSystemObject with its files, folders and text streams.
#include "scripting/uAutoObject.h"
#include "scripting/vbscript/uVbAst.h"
#include "scripting/vbscript/uVbValue.h"

#include <QHash>
#include <QString>

#include <unordered_map>

// A host object: every member goes through TTavlenAutoObject::Invoke; a failure becomes a
// run-time error carrying the object's message.
class THostObjectWrapper : public TVbObject {
public:
    explicit THostObjectWrapper(TScriptObject host) : m_host(std::move(host)) {}
    QString TypeName() const override { return m_host->ClassName(); }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override;
    // Collections of the host: Count and Item(0 ... Count - 1).
    bool Enumerate(std::vector<TVbValue> &out) override;
    const void *Identity() const override { return m_host.get(); }
    const TScriptObject &Host() const { return m_host; }

private:
    TScriptObject m_host;
};

// Instances of classes with Class_Terminate leave their fields here when released; the
// interpreter runs Class_Terminate on them at the next statement boundary, where running script
// code is safe.
struct TVbTerminateQueue {
    bool closing = false;
    std::vector<std::pair<std::shared_ptr<TVbClass>, std::vector<TVbValue>>> items;
};

// An instance of a script class.
class TVbInstance : public TVbObject {
public:
    explicit TVbInstance(std::shared_ptr<TVbClass> cls, std::weak_ptr<TVbTerminateQueue> terminates = {});
    ~TVbInstance() override;
    QString TypeName() const override { return m_class->name; }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override;
    // Calls a member from inside the class (private members allowed).
    TVbValue InvokeMember(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args,
                          bool inside);
    TVbClass &Class() const { return *m_class; }
    std::vector<TVbValue> Fields;

private:
    std::shared_ptr<TVbClass> m_class;
    std::weak_ptr<TVbTerminateQueue> m_terminates;
};

class TVbErrObject : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("ErrObject"); }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override;
    void Set(const EVbError &e);
    void Clear();
    int Number = 0;
    QString Description;
    QString Source;
    QString HelpFile;
    int HelpContext = 0;
};

class TVbDictionary : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("Dictionary"); }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override;
    bool Enumerate(std::vector<TVbValue> &out) override;

    // The members scripts call most, for callers that hold the dictionary itself.
    bool Exists(const TVbValue &key) const { return Find(key) >= 0; }
    // Reading a missing key adds it with Empty, as the Windows dictionary does.
    TVbValue Item(const TVbValue &key);
    // Error 457 when the key is there already.
    void Add(const TVbValue &key, const TVbValue &value);

private:
    // String keys are indexed by their text (lower case when comparing text), so the usual
    // lookup makes no new string; other keys by a text tagged with their kind.
    QString KeyOf(const TVbValue &key) const;
    std::unordered_map<QString, int> &IndexOf(const TVbValue &key)
    {
        return key.type == TVbType::String ? m_stringIndex : m_index;
    }
    int Find(const TVbValue &key) const;
    void Append(const TVbValue &key, const TVbValue &value);
    void Reindex();
    std::vector<std::pair<TVbValue, TVbValue>> m_items;
    std::unordered_map<QString, int> m_stringIndex;
    std::unordered_map<QString, int> m_index;
    int m_compareMode = 0; // 0 binary, 1 text
};

// Scripting.FileSystemObject (uVbFileSystem.cpp).
std::shared_ptr<TVbObject> VbCreateFileSystemObject();
// New RegExp (uVbRegExp.cpp).
std::shared_ptr<TVbObject> VbCreateRegExp();
// A text stream open for reading over Text (the output of a process).
std::shared_ptr<TVbObject> VbCreateReadStream(const QString &text);
// WScript.Shell (uVbShell.cpp).
std::shared_ptr<TVbObject> VbCreateShell();
// GetObject: a new object for an empty path and a class; otherwise the error the Windows hosts
// give for a moniker or a file that nothing here can open.
std::shared_ptr<TVbObject> VbGetObject(const QString &path, bool hasPath, const QString &progId, bool hasClass,
                                       bool allowFileSystem);
// The objects CreateObject and JScript's ActiveXObject make (null for an unknown name).
std::shared_ptr<TVbObject> VbCreateSharedObject(const QString &progId, bool allowFileSystem);

// Helpers for objects and built-ins.
namespace vbargs {
inline bool Missing(const TVbArgs &a, size_t i)
{
    return i >= a.size() || a[i].missing;
}
inline const TVbValue &At(const TVbArgs &a, size_t i)
{
    return *a[i].ref;
}
// Throws 450 unless the count is within Min..Max.
void Count(const TVbArgs &a, size_t min, size_t max, const QString &name);
TVbArgs Make(std::initializer_list<TVbValue> values);
} // namespace vbargs

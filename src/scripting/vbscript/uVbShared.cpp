// The objects both languages create by name (Scripting.Dictionary, Scripting.FileSystemObject,
// VBScript.RegExp, WScript.Shell). JScript reaches them through the script object base: an
// adapter gives each one a member table with the names' usual spelling and calls the VBScript
// object behind it, so one implementation serves both languages.
#include "scripting/uScriptEngine.h"
#include "scripting/vbscript/uVbInterpreter.h"
#include "scripting/vbscript/uVbObjects.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Members by type: a leading '.' marks a property (read and written without arguments), the
// rest are methods taking any number of arguments.
const QHash<QString, QStringList> &MemberTables()
{
    static const QHash<QString, QStringList> tables = {
        {QStringLiteral("Dictionary"),
         {"Add", "Exists", "Items", "Keys", "Remove", "RemoveAll", "Item", "Key", ".Count", ".CompareMode"}},
        {QStringLiteral("FileSystemObject"),
         {"BuildPath", "CopyFile", "CopyFolder", "CreateFolder", "CreateTextFile", "DeleteFile", "DeleteFolder",
          "FileExists", "FolderExists", "GetAbsolutePathName", "GetBaseName", "GetExtensionName", "GetFile",
          "GetFileName", "GetFolder", "GetParentFolderName", "GetSpecialFolder", "GetTempName", "MoveFile",
          "MoveFolder", "OpenTextFile", "GetDriveName", "DriveExists", "GetDrive", ".Drives"}},
        {QStringLiteral("Drive"),
         {".AvailableSpace", ".DriveLetter", ".DriveType", ".FileSystem", ".FreeSpace", ".IsReady", ".Path",
          ".RootFolder", ".SerialNumber", ".ShareName", ".TotalSize", ".VolumeName"}},
        {QStringLiteral("Drives"), {".Count", "Item"}},
        {QStringLiteral("File"),
         {".Attributes", ".DateCreated", ".DateLastAccessed", ".DateLastModified", ".Name", ".Path", ".Size",
          ".Type", ".ParentFolder", ".ShortName", ".ShortPath", "Copy", "Delete", "Move", "OpenAsTextStream"}},
        {QStringLiteral("Folder"),
         {".Attributes", ".DateCreated", ".DateLastAccessed", ".DateLastModified", ".Name", ".Path", ".Size",
          ".Type", ".ParentFolder", ".Files", ".SubFolders", ".IsRootFolder", ".ShortName", ".ShortPath", "Copy",
          "Delete", "Move", "CreateTextFile"}},
        {QStringLiteral("TextStream"),
         {".AtEndOfLine", ".AtEndOfStream", ".Line", ".Column", "Close", "Read", "ReadAll", "ReadLine", "Skip",
          "SkipLine", "Write", "WriteLine", "WriteBlankLines"}},
        {QStringLiteral("Files"), {".Count", "Item"}},
        {QStringLiteral("Folders"), {".Count", "Item", "Add"}},
        {QStringLiteral("IRegExp2"), {".Pattern", ".Global", ".IgnoreCase", ".MultiLine", "Execute", "Replace", "Test"}},
        {QStringLiteral("IMatchCollection2"), {".Count", "Item"}},
        {QStringLiteral("IMatch2"), {".Value", ".FirstIndex", ".Length", ".SubMatches"}},
        {QStringLiteral("ISubMatches"), {".Count", "Item"}},
        {QStringLiteral("IWshShell3"),
         {"Run", "Exec", "Environment", "ExpandEnvironmentStrings", ".CurrentDirectory"}},
        {QStringLiteral("IWshEnvironment"), {"Item", "Remove", ".Count", ".length"}},
        {QStringLiteral("IWshExec"), {".Status", ".ExitCode", ".ProcessID", ".StdOut", ".StdErr", "Terminate"}},
    };
    return tables;
}

// The interpreter the objects' members receive: they use it for nothing that needs a script.
TVbInterpreter &SharedInterpreter()
{
    thread_local TVbInterpreter vm;
    return vm;
}

class TVbSharedObject : public TTavlenAutoObject, public IScriptDictionary {
public:
    explicit TVbSharedObject(std::shared_ptr<TVbObject> object)
        : TTavlenAutoObject(object->TypeName()), m_object(std::move(object))
    {
        int id = 1;
        for (const QString &entry : MemberTables().value(m_object->TypeName())) {
            if (entry.startsWith(u'.')) {
                const QString name = entry.mid(1), key = name.toLower();
                AddProperty(id++, name, TArgType::Variant, [this, name, key] { return Call(name, key, TVbCall::Get, {}); },
                            [this, name, key](const QVariant &v) { Call(name, key, TVbCall::Let, {v}); });
            } else {
                // Up to four arguments, all optional (no member of these objects takes more).
                const QString key = entry.toLower();
                AddFunction(id++, entry, {TArgType::Variant, TArgType::Variant, TArgType::Variant, TArgType::Variant},
                            TArgType::Variant, [this, entry, key](const QVariantList &a) {
                                return Call(entry, key, TVbCall::Get, a);
                            });
                // An Empty the script passes is an argument (d.Add(k, undefined) adds Empty).
                SetOptionalArgs(0);
                SetGivenArgsOnly();
            }
        }
        // Enumerator walks a collection through this member.
        std::vector<TVbValue> probe;
        if (m_object->Enumerate(probe))
            AddFunction(id++, QStringLiteral("__tavlenItems"), {}, TArgType::Variant, [this](const QVariantList &) {
                std::vector<TVbValue> items;
                m_object->Enumerate(items);
                QVariantList out;
                for (const TVbValue &v : items) out << ToHost(v);
                return QVariant(out);
            });
    }

    const std::shared_ptr<TVbObject> &Object() const { return m_object; }
    TVbDictionary *Dictionary() const { return dynamic_cast<TVbDictionary *>(m_object.get()); }

    bool Exists(const QVariant &key) override
    {
        return Guard([&] { return static_cast<TVbDictionary &>(*m_object).Exists(FromHost(key)); });
    }
    QVariant Item(const QVariant &key) override
    {
        return Guard([&] { return ToHost(static_cast<TVbDictionary &>(*m_object).Item(FromHost(key))); });
    }
    bool Exists(const QString &key) override { return static_cast<TVbDictionary &>(*m_object).Exists(TVbValue::Str(key)); }
    QVariant Item(const QString &key) override
    {
        return ToHost(static_cast<TVbDictionary &>(*m_object).Item(TVbValue::Str(key)));
    }

private:
    // Runs a member of the object: its errors become the script object's errors.
    template <typename F>
    static auto Guard(F &&f) -> decltype(f())
    {
        try {
            return f();
        } catch (const EVbError &e) {
            const QString text = e.Description.isEmpty() ? VbErrorText(e.Number) : e.Description;
            throw EScriptingException(text.isEmpty() ? QString::number(e.Number) : text);
        }
    }

    QVariant Call(const QString &name, const QString &key, TVbCall kind, const QVariantList &values)
    {
        TVbArgs args(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            args[size_t(i)].tmp = FromHost(values[i]);
            args[size_t(i)].ref = &args[size_t(i)].tmp;
        }
        return Guard([&] { return ToHost(m_object->Invoke(SharedInterpreter(), name, key, kind, args)); });
    }

    static TVbValue FromHost(const QVariant &v)
    {
        if (scriptvalue::IsObject(v))
            if (auto *shared = dynamic_cast<TVbSharedObject *>(scriptvalue::ToObject(v).get()))
                return TVbValue::Obj(shared->Object());
        return vbv::FromVariant(v);
    }

    static QVariant ToHost(const TVbValue &v)
    {
        if (v.type == TVbType::Object && v.obj && !dynamic_cast<THostObjectWrapper *>(v.obj.get()))
            return scriptvalue::Object(std::make_shared<TVbSharedObject>(v.obj));
        if (v.type == TVbType::Array && v.arr) {
            QVariantList list;
            for (const TVbValue &e : v.arr->data) list << ToHost(e);
            return list;
        }
        return vbv::ToVariant(v);
    }

    std::shared_ptr<TVbObject> m_object;
};

} // namespace

std::shared_ptr<TVbObject> VbCreateSharedObject(const QString &progId, bool allowFileSystem)
{
    const QString id = progId.trimmed().toLower();
    if (id == QLatin1String("scripting.dictionary")) return std::make_shared<TVbDictionary>();
    if (id == QLatin1String("scripting.filesystemobject") && allowFileSystem) return VbCreateFileSystemObject();
    if (id == QLatin1String("vbscript.regexp")) return VbCreateRegExp();
    // Where files are out of reach, so are programs.
    if (id == QLatin1String("wscript.shell") && allowFileSystem) return VbCreateShell();
    return nullptr;
}

std::shared_ptr<TVbObject> VbGetObject(const QString &path, bool hasPath, const QString &progId, bool hasClass,
                                       bool allowFileSystem)
{
    const bool noPath = !hasPath || path.isEmpty();
    if (hasClass && noPath) {
        // An empty path asks for a new object of the class; there is no table of running ones.
        if (hasPath)
            if (std::shared_ptr<TVbObject> object = VbCreateSharedObject(progId, allowFileSystem)) return object;
        VbThrow(429, progId);
    }
    if (noPath) VbThrow(429);
    // "winmgmts:", "WinNT://...": a name of at least two characters before the colon (one is a
    // drive letter). No moniker of the Windows object table exists here.
    static const QRegularExpression moniker(QStringLiteral("^[A-Za-z][A-Za-z0-9._+-]+:"));
    if (moniker.match(path).hasMatch()) VbThrowText(int(0x800401E4u), QStringLiteral("Invalid syntax"));
    if (!allowFileSystem || !QFileInfo::exists(path)) VbThrow(432);
    // A file exists, but no class here opens files.
    if (hasClass) VbThrow(429, progId);
    VbThrowText(int(0x800401E6u), QStringLiteral("Invalid file extension"));
}

TScriptObject GetSharedScriptObject(const QString &path, bool hasPath, const QString &progId, bool hasClass,
                                    int &errorNumber, QString &errorText)
{
    try {
        return std::make_shared<TVbSharedObject>(VbGetObject(path, hasPath, progId, hasClass, true));
    } catch (const EVbError &e) {
        // Errors of the language itself carry the facility of its errors, as scripts see them.
        errorNumber = e.Number > 0 && e.Number < 65536 ? int(0x800A0000u | quint32(e.Number)) : e.Number;
        const QString known = e.Number > 0 && e.Number < 65536 ? VbErrorText(e.Number) : QString();
        errorText = known.isEmpty() ? e.Description : known;
        return {};
    }
}

TScriptObject CreateSharedScriptObject(const QString &progId)
{
    const std::shared_ptr<TVbObject> object = VbCreateSharedObject(progId, true);
    return object ? std::make_shared<TVbSharedObject>(object) : TScriptObject();
}

IScriptDictionary *ScriptDictionaryOf(TTavlenAutoObject *object)
{
    auto *shared = dynamic_cast<TVbSharedObject *>(object);
    return shared && shared->Dictionary() ? shared : nullptr;
}

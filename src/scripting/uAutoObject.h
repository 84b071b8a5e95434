#pragma once
// The base of every object a script can reach. An object describes itself with a member table
// (dispatch id, name, kind, argument types, result type) and answers every call through one
// Invoke entry point, which both script engines use. Arguments are converted to the declared
// types before the handler runs; a failing member throws EScriptingException, which the engine
// turns into a run-time error of the script carrying the message.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

class TTavlenAutoObject;
using TScriptObject = std::shared_ptr<TTavlenAutoObject>;

// The script-side Null (VBScript's Null); an invalid QVariant is Empty.
struct TScriptNull {
    bool operator==(const TScriptNull &) const { return true; }
};
Q_DECLARE_METATYPE(TScriptNull)
Q_DECLARE_METATYPE(TScriptObject)

// Values crossing between scripts and objects:
//   invalid QVariant = Empty, TScriptNull = Null, bool, int (16- and 32-bit), double, QString,
//   QDateTime (a date), TScriptObject (an object, or Nothing when the pointer is null),
//   QVariantList (an array).
namespace scriptvalue {
QVariant Null();
QVariant Object(const TScriptObject &object);
bool IsEmpty(const QVariant &v);
bool IsNull(const QVariant &v);
bool IsObject(const QVariant &v);
TScriptObject ToObject(const QVariant &v); // null pointer when not an object
} // namespace scriptvalue

class EScriptingException : public std::runtime_error {
public:
    explicit EScriptingException(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

enum class TMemberKind { Method, PropertyGet, PropertyPut };
enum class TArgType { String, Int16, Int32, Boolean, Variant };

struct TMemberInfo {
    int DispId = 0;
    QString Name;
    TMemberKind Kind = TMemberKind::Method;
    QVector<TArgType> Args;
    bool HasResult = false;
    TArgType Result = TArgType::Variant;
    // Trailing arguments may be left out down to MinArgs (-1: all are required); a left-out
    // argument reaches the handler as Empty. With VarArgs any number of further arguments of the
    // last declared type follow.
    int MinArgs = -1;
    bool VarArgs = false;
    // The handler gets the arguments as the script gave them, not filled up to the declared
    // count, so that it can tell an Empty the script passed from an argument it left out.
    bool GivenArgsOnly = false;
    std::function<QVariant(const QVariantList &)> Handler;
};

class TTavlenAutoObject : public std::enable_shared_from_this<TTavlenAutoObject> {
public:
    // Writes "* <ClassName> created." to the scripting log and indents the lines after it.
    explicit TTavlenAutoObject(const QString &className);
    // Writes "+ <ClassName> destroyed." one indentation back.
    virtual ~TTavlenAutoObject();

    const QString &ClassName() const { return m_className; }
    const QVector<TMemberInfo> &Members() const { return m_members; }

    // A member by name: VBScript matches ignoring case, JScript exactly.
    const TMemberInfo *FindMember(const QString &name, TMemberKind kind, bool caseSensitive) const;
    bool HasMember(const QString &name, bool caseSensitive) const;
    // Whether Name is a property (get or put) rather than a method.
    bool IsProperty(const QString &name, bool caseSensitive) const;

    // Calls a member. Converts the arguments to the declared types (too few or too many arguments,
    // or a value that does not convert, throw EScriptingException), runs the handler and converts
    // its result. Every other exception the handler throws becomes an EScriptingException with
    // its message.
    QVariant Invoke(const QString &name, TMemberKind kind, const QVariantList &args, bool caseSensitive);

    // Throws EScriptingException("<ClassName>: <message>") when Condition holds.
    void RaiseErrorIfTrue(bool condition, const QString &message) const;

    // Converts a value to an argument type (throws EScriptingException "Type mismatch").
    static QVariant ConvertTo(const QVariant &value, TArgType type);

protected:
    // Member table construction, in the order of the interface.
    void AddMethod(int dispId, const QString &name, QVector<TArgType> args,
                   std::function<void(const QVariantList &)> handler);
    void AddFunction(int dispId, const QString &name, QVector<TArgType> args, TArgType result,
                     std::function<QVariant(const QVariantList &)> handler);
    void AddProperty(int dispId, const QString &name, TArgType type, std::function<QVariant()> getter,
                     std::function<void(const QVariant &)> setter = nullptr);
    // Makes trailing arguments of the member added last optional (see TMemberInfo::MinArgs).
    void SetOptionalArgs(int minArgs, bool varArgs = false);
    // Makes the member added last receive only the arguments given (see TMemberInfo::GivenArgsOnly).
    void SetGivenArgsOnly();

private:
    QString m_className;
    QVector<TMemberInfo> m_members;
};

// Called before every member call of every script object (null: nothing). The editor keeps the
// stop key of a running script answered through it.
namespace scriptcalls {
void SetBeforeCall(void (*handler)(void *context), void *context);
} // namespace scriptcalls

// The scripting log: "scripting.log" in the internal folder, with the creation/destruction indent.
namespace scriptinglog {
void SetFile(const QString &path);
QString File();
void WriteLog(const QString &text);
int Indent();
void ResetIndent();
} // namespace scriptinglog

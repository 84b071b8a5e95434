/*
 * Provides the base of script-visible objects: each registers members (methods, functions,
 * property getters and setters) with a dispatch id, argument types and a handler, and Invoke finds
 * a member by name and kind, checks the argument count, converts each argument to its declared
 * type, runs the handler and converts the result. Conversion follows automation rules: an object
 * stands for its id-0 property, booleans become -1/0 or "True"/"False", and numbers round half to
 * even with range checks. A process-wide scripting log, shared behind one mutex, gets a line for
 * each object created and destroyed, indented two spaces per live object. A hook set by
 * SetBeforeCall runs before every Invoke.
 */
#include "scripting/uAutoObject.h"

#include "core/uSafeFile.h"
#include "resources/uMessages.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace {
// One process-wide state, created on first use by logState; every read or write of it takes the
// mutex. An empty file path turns the log off.
struct TScriptLogState {
    QMutex mutex;
    QString file;
    int indent = 0;
};
TScriptLogState &logState()
{
    static TScriptLogState s;
    return s;
}
} // namespace

namespace scriptinglog {

void SetFile(const QString &path)
{
    QMutexLocker l(&logState().mutex);
    logState().file = path;
}

QString File()
{
    QMutexLocker l(&logState().mutex);
    return logState().file;
}

void WriteLog(const QString &text)
{
    QMutexLocker l(&logState().mutex);
    // The whole file is read, extended by one line and written back with WriteFileBytes, all under
    // the mutex, so lines from concurrent callers never interleave.
    const QString path = logState().file;
    if (path.isEmpty()) return;
    QByteArray data;
    {
        QFile f(path);
        // A missing or unreadable file counts as empty, so the first line starts a new log.
        if (f.open(QIODevice::ReadOnly)) data = f.readAll();
    }
    // A negative indent counts as 0; e.g. indent 4 and text "x" append "    x\n" in UTF-8.
    data += QString(std::max(0, logState().indent), u' ').toUtf8() + text.toUtf8() + '\n';
    try {
        // Any failure to write is swallowed so logging can never end a script.
        WriteFileBytes(path, data);
    } catch (...) {
        // The scripting log never fails a script.
    }
}

int Indent()
{
    QMutexLocker l(&logState().mutex);
    return logState().indent;
}

void ResetIndent()
{
    QMutexLocker l(&logState().mutex);
    // Only the indent is reset; objects still alive will push it below zero when they are
    // destroyed.
    logState().indent = 0;
}

} // namespace scriptinglog

namespace scriptcalls {
namespace {
// A null handler, the default, means Invoke calls nothing before its lookup.
void (*g_beforeCall)(void *) = nullptr;
void *g_beforeCallContext = nullptr;
} // namespace

void SetBeforeCall(void (*handler)(void *context), void *context)
{
    g_beforeCall = handler;
    g_beforeCallContext = context;
}
} // namespace scriptcalls

namespace scriptvalue {

QVariant Null()
{
    return QVariant::fromValue(TScriptNull{});
}

QVariant Object(const TScriptObject &object)
{
    return QVariant::fromValue(object);
}

bool IsEmpty(const QVariant &v)
{
    return !v.isValid();
}

bool IsNull(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<TScriptNull>();
}

bool IsObject(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<TScriptObject>();
}

TScriptObject ToObject(const QVariant &v)
{
    return IsObject(v) ? v.value<TScriptObject>() : TScriptObject();
}

} // namespace scriptvalue

TTavlenAutoObject::TTavlenAutoObject(const QString &className) : m_className(className)
{
    // The line is written before the indent grows, so the "created" line sits at the creator's
    // depth and objects made afterwards sit deeper. WriteLog takes the mutex itself and QMutex is
    // not recursive, so it is locked again only after WriteLog returns.
    scriptinglog::WriteLog(QStringLiteral("* ") + className + QStringLiteral(" created."));
    QMutexLocker l(&logState().mutex);
    logState().indent += 2;
}

TTavlenAutoObject::~TTavlenAutoObject()
{
    int indent;
    {
        QMutexLocker l(&logState().mutex);
        // The indent shrinks before logging, so the "destroyed" line lines up with its "created"
        // line; the value is read under the lock and logged after releasing it, because WriteLog
        // locks it too.
        logState().indent -= 2;
        indent = logState().indent;
    }
    scriptinglog::WriteLog(QStringLiteral("+ ") + m_className + QStringLiteral(" destroyed."));
    // A negative indent means more destructions than constructions were counted, e.g. after
    // ResetIndent while objects were alive; a marker line records it.
    if (indent < 0) scriptinglog::WriteLog(QStringLiteral("@@@@@@@@@@@@@@@@@@@ Indent < 0"));
}

const TMemberInfo *TTavlenAutoObject::FindMember(const QString &name, TMemberKind kind, bool caseSensitive) const
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const TMemberInfo &m : m_members)
        if (m.Kind == kind && m.Name.compare(name, cs) == 0) return &m;
    return nullptr;
}

bool TTavlenAutoObject::HasMember(const QString &name, bool caseSensitive) const
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Unlike FindMember, any kind matches.
    for (const TMemberInfo &m : m_members)
        if (m.Name.compare(name, cs) == 0) return true;
    return false;
}

bool TTavlenAutoObject::IsProperty(const QString &name, bool caseSensitive) const
{
    return FindMember(name, TMemberKind::PropertyGet, caseSensitive) ||
           FindMember(name, TMemberKind::PropertyPut, caseSensitive);
}

void TTavlenAutoObject::RaiseErrorIfTrue(bool condition, const QString &message) const
{
    // E.g. an object of class TEditControl raises "TEditControl: " followed by the message.
    if (condition) throw EScriptingException(m_className + QStringLiteral(": ") + message);
}

QVariant TTavlenAutoObject::ConvertTo(const QVariant &value, TArgType type)
{
    // Variant accepts anything unchanged, objects and script null included.
    if (type == TArgType::Variant) return value;
    // An object stands for its default value, as automation converts it.
    if (const TScriptObject object = scriptvalue::ToObject(value)) {
        for (const TMemberInfo &m : object->Members())
            if (m.DispId == 0 && m.Kind == TMemberKind::PropertyGet) {
                // The id-0 getter is read with its exact name; a getter that yields another object
                // is skipped and the search goes on, and when no plain value turns up the value
                // counts as a type mismatch.
                const QVariant inner = object->Invoke(m.Name, m.Kind, {}, true);
                if (!scriptvalue::IsObject(inner)) return ConvertTo(inner, type);
            }
        throw EScriptingException(Msg(msg::ScriptTypeMismatch));
    }
    // What is left that no rule converts: an object value that tests false, script null and
    // arrays.
    if (scriptvalue::IsObject(value) || scriptvalue::IsNull(value) || value.typeId() == QMetaType::QVariantList)
        throw EScriptingException(Msg(msg::ScriptTypeMismatch));
    switch (type) {
    case TArgType::String:
        if (!value.isValid()) return QString();
        // Empty converts to "", a boolean to "True" or "False", anything else by
        // QVariant::toString.
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toString();
    case TArgType::Int16:
    case TArgType::Int32: {
        if (!value.isValid()) return 0;
        // Empty gives 0 and True gives -1, as automation booleans do.
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
        bool ok = false;
        double d = value.toDouble(&ok);
        if (!ok) {
            // A value QVariant cannot read as a number is retried as trimmed text; text that still
            // is no number is a type mismatch.
            d = value.toString().trimmed().toDouble(&ok);
            if (!ok) throw EScriptingException(Msg(msg::ScriptTypeMismatch));
        }
        // Banker's rounding, as automation conversions do.
        const double r = std::nearbyint(d);
        const double lo = type == TArgType::Int16 ? -32768.0 : -2147483648.0;
        const double hi = type == TArgType::Int16 ? 32767.0 : 2147483647.0;
        // E.g. 2.5 rounds to 2 and 3.5 to 4; for Int16, 32767.4 rounds to 32767 and fits, while
        // 32767.5 rounds to 32768 and overflows. Both integer types come back as int.
        if (r < lo || r > hi) throw EScriptingException(Msg(msg::ScriptOverflow));
        return int(r);
    }
    case TArgType::Boolean: {
        if (!value.isValid()) return false;
        // Empty gives false; text "true" or "false" in any case, with surrounding spaces, converts
        // by name; anything else must be numeric, nonzero meaning true, so "2" is true and "yes" a
        // type mismatch.
        if (value.typeId() == QMetaType::Bool) return value.toBool();
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) throw EScriptingException(Msg(msg::ScriptTypeMismatch));
        return d != 0;
    }
    case TArgType::Variant:
        break;
    }
    return value;
}

QVariant TTavlenAutoObject::Invoke(const QString &name, TMemberKind kind, const QVariantList &args, bool caseSensitive)
{
    // The hook runs before the lookup, so it runs even for calls that then fail.
    if (scriptcalls::g_beforeCall) scriptcalls::g_beforeCall(scriptcalls::g_beforeCallContext);
    const TMemberInfo *m = FindMember(name, kind, caseSensitive);
    if (!m && kind == TMemberKind::Method) {
        // A property read with call syntax (VBScript "obj.Prop()").
        m = FindMember(name, TMemberKind::PropertyGet, caseSensitive);
    }
    if (!m) throw EScriptingException(FormatMsg(msg::ScriptObjectNotSupported, {name}));
    const qsizetype declared = m->Args.size();
    // A negative MinArgs makes every declared argument required; otherwise the minimum is capped
    // at the declared count. More arguments than declared are allowed only with VarArgs and at
    // least one declared type.
    const qsizetype minArgs = m->MinArgs < 0 ? declared : std::min<qsizetype>(m->MinArgs, declared);
    if (args.size() < minArgs || (args.size() > declared && !(m->VarArgs && declared > 0)))
        throw EScriptingException(FormatMsg(msg::ScriptWrongArgumentCount, {m->Name}));
    QVariantList converted;
    converted.reserve(std::max(args.size(), declared));
    for (qsizetype i = 0; i < args.size(); ++i)
        converted << ConvertTo(args[i], m->Args[std::min(i, declared - 1)]);
    if (!m->GivenArgsOnly)
        for (qsizetype i = args.size(); i < declared; ++i) converted << QVariant();
    QVariant result;
    try {
        result = m->Handler(converted);
    } catch (const EScriptingException &) {
        // Script errors pass through unchanged and other std::exception errors become script
        // errors with their text; anything else is not caught here.
        throw;
    } catch (const std::exception &e) {
        throw EScriptingException(QString::fromUtf8(e.what()));
    }
    // Members without a result give an empty value whatever their handler returned.
    if (!m->HasResult) return {};
    return ConvertTo(result, m->Result);
}

void TTavlenAutoObject::AddMethod(int dispId, const QString &name, QVector<TArgType> args,
                                  std::function<void(const QVariantList &)> handler)
{
    TMemberInfo m;
    m.DispId = dispId;
    m.Name = name;
    m.Kind = TMemberKind::Method;
    m.Args = std::move(args);
    // The void handler is wrapped to return an empty value; HasResult stays false, so Invoke
    // discards it.
    m.Handler = [h = std::move(handler)](const QVariantList &a) {
        h(a);
        return QVariant();
    };
    m_members.push_back(std::move(m));
}

void TTavlenAutoObject::AddFunction(int dispId, const QString &name, QVector<TArgType> args, TArgType result,
                                    std::function<QVariant(const QVariantList &)> handler)
{
    TMemberInfo m;
    m.DispId = dispId;
    m.Name = name;
    m.Kind = TMemberKind::Method;
    m.Args = std::move(args);
    m.HasResult = true;
    // The handler's value is converted by Invoke to this declared result type.
    m.Result = result;
    m.Handler = std::move(handler);
    m_members.push_back(std::move(m));
}

void TTavlenAutoObject::AddProperty(int dispId, const QString &name, TArgType type, std::function<QVariant()> getter,
                                    std::function<void(const QVariant &)> setter)
{
    TMemberInfo get;
    get.DispId = dispId;
    get.Name = name;
    get.Kind = TMemberKind::PropertyGet;
    get.HasResult = true;
    get.Result = type;
    // The getter and the optional setter become two entries with the same dispatch id and name,
    // told apart by kind.
    get.Handler = [g = std::move(getter)](const QVariantList &) { return g(); };
    m_members.push_back(get);
    if (setter) {
        TMemberInfo put;
        put.DispId = dispId;
        put.Name = name;
        put.Kind = TMemberKind::PropertyPut;
        put.Args = {type};
        // The put entry declares one argument of the property's type, which Invoke converts and
        // checks before the setter sees it.
        put.Handler = [s = std::move(setter)](const QVariantList &a) {
            s(a.value(0));
            return QVariant();
        };
        m_members.push_back(put);
    }
}

void TTavlenAutoObject::SetOptionalArgs(int minArgs, bool varArgs)
{
    // Changes only the most recently registered member, so it must follow the AddMethod,
    // AddFunction or AddProperty it belongs to; after a property with a setter, that member is the
    // put entry.
    if (m_members.isEmpty()) return;
    m_members.last().MinArgs = minArgs;
    m_members.last().VarArgs = varArgs;
}

void TTavlenAutoObject::SetGivenArgsOnly()
{
    // Like SetOptionalArgs, marks only the last registered member; with no members it does
    // nothing.
    if (!m_members.isEmpty()) m_members.last().GivenArgsOnly = true;
}

// The JScript engine: QJSEngine behind the engine contract. Every script object is shown to the
// script as a Proxy whose traps ask a small handler object, which calls the object's Invoke at
// call time, so one member table serves both languages. Global names are getters on the global
// object that fetch their object from the site when the script first uses them.
#include "resources/uMessages.h"
#include "scripting/jscript/uJsDialect.h"
#include "scripting/uScriptEngine.h"
#include "scripting/uScriptWatchdog.h"

#include <QDateTime>
#include <QJSEngine>
#include <QRegularExpression>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// File tags of the evaluated texts: the user's script, the bridge code and the function calls.
const QString kScriptFile = QStringLiteral("script");
// ReportError places an error only by frames tagged with kScriptFile, so frames from the bridge
// code and from the call texts are skipped.
const QString kBridgeFile = QStringLiteral("tavlen-bridge");
// CallFunction evaluates "name()" under this tag; a failure inside the called function is still
// placed by the script's own frame.
const QString kCallFile = QStringLiteral("tavlen-call");

// Accepts ASCII letters, digits, "_" and "$" only, with no leading digit. AddNamedItem,
// HasFunction and CallFunction refuse other names. CallFunction pastes the name into code as name
// + "()", so only a plain name can reach the evaluation.
bool IsIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

// Arguments cross as a QVariantList (far cheaper than a QJSValue array); script objects among
// them are replaced by their handlers first, so that C++ gets them back as objects.
const char *kBridgeCode = R"JS(
(function (bridge) {
    const global = (function () { return this; })();
    // Qt's engine crashes when a built-in function is invoked through call or apply without a
    // this value (Object.prototype.toString.call()); passing the arguments on explicitly avoids it.
    const reflectApply = Reflect.apply;
    Object.defineProperty(Function.prototype, 'call', {
        value: { call(thisArg, ...args) { return reflectApply(this, thisArg, args); } }.call,
        writable: true, configurable: true, enumerable: false
    });
    Object.defineProperty(Function.prototype, 'apply', {
        value: { apply(thisArg, args) { return reflectApply(this, thisArg, args == null ? [] : args); } }.apply,
        writable: true, configurable: true, enumerable: false
    });
    const handlers = new WeakMap();
    // What getVarDate() gives: the date value itself, which reaches the objects as a date.
    class VarDate {
        constructor(d) { this.date = d; }
        toString() { return String(this.date); }
        valueOf() { return this.date.getTime(); }
    }
    function fixValue(v) {
        if (v === null || (typeof v !== 'object' && typeof v !== 'function')) return v;
        const h = handlers.get(v);
        if (h !== undefined) return h;
        if (Array.isArray(v)) return v.map(fixValue);
        if (v instanceof VarDate) return v.date;
        // A Date reaches the objects as the Windows hosts pass it: an object whose value is its
        // text (what WScript.Echo prints), and it comes back to the script as a Date.
        if (v instanceof Date) return bridge.date(v.getTime(), String(v));
        // Other script objects reach a member as their text, as the Windows hosts convert them.
        return String(v);
    }
    function fixArgs(a) {
        for (let i = 0; i < a.length; i++) {
            const v = a[i];
            if (v !== null && (typeof v === 'object' || typeof v === 'function')) a[i] = fixValue(v);
        }
        return a;
    }
    // Every object's handler functions, fetched from the handler once.
    const H = Symbol('tavlen');
    function fix(v) { return (typeof v === 'object' && v !== null) || typeof v === 'function' ? fixValue(v) : v; }
    // Members of up to four arguments, all optional, take them one by one: no array is made for
    // a call. The count tells an undefined the script passed (an Empty argument) from one it left
    // out; a fifth one is passed on to be refused.
    function methodOf(fns, key, fixed) {
        if (!fixed) return function (...a) { return fns.call(key, fixArgs(a)); };
        const call5 = fns.call5;
        return function (a, b, c, d, e) {
            return call5(key, arguments.length, fix(a), fix(b), fix(c), fix(d), fix(e));
        };
    }
    function failureOf(fns, key) { return function () { return fns.fail(key); }; }
    function textOf(className) { return function () { return '[object ' + className + ']'; }; }
    // Unknown members end in a proxy below the class: its traps run only for names the object
    // does not have, so the members themselves are plain property lookups.
    function unknownMembers(className) {
        return new Proxy(Object.create(null), {
            get(t, key, receiver) {
                if (typeof key !== 'string') return undefined;
                if (key === 'toString' || key === 'valueOf') return textOf(className);
                if (key === 'then' || key === 'toJSON') return undefined;
                const fns = receiver[H];
                // Failing in this trap would not reach the script intact: the call fails.
                return fns === undefined ? undefined : failureOf(fns, key);
            },
            set(t, key, value, receiver) {
                const fns = receiver[H];
                if (typeof key !== 'string' || fns === undefined) return false;
                return fns.set(key, fixArgs([value]));
            },
            has() { return false; }
        });
    }
    // One prototype per kind of object: methods are made once per object, on first use, and
    // kept on it; properties are accessors.
    function makeClass(memberKinds, className) {
        const proto = Object.create(unknownMembers(className));
        for (const key of Object.keys(memberKinds)) {
            const kind = memberKinds[key];
            if (kind === 2) {
                Object.defineProperty(proto, key, {
                    get() { return this[H].get(key); },
                    set(v) { this[H].set(key, fixArgs([v])); },
                    configurable: true
                });
            } else {
                Object.defineProperty(proto, key, {
                    get() {
                        const f = methodOf(this[H], key, kind === 1);
                        Object.defineProperty(this, key, { value: f, configurable: true });
                        return f;
                    },
                    set(v) { this[H].set(key, fixArgs([v])); },
                    configurable: true
                });
            }
        }
        return proto;
    }
    // A Dictionary answers Exists and Item straight from its handler: they are the members loops
    // call, and a direct call costs a fraction of the member table's way. (The engine refuses a
    // call without the key itself, with its own message.)
    const dictionaryMembers = ['Exists', 'Item'];
    function wrap(h, proto, hasDefault, isDictionary) {
        const fns = { call: h.call, call5: h.call5, get: h.get, set: h.set, fail: h.fail };
        let object;
        if (hasDefault) {
            const callDefault = h.callDefault;
            object = (...a) => callDefault(fixArgs(a));
            delete object.length;
            delete object.name;
        } else {
            object = {};
        }
        Object.defineProperty(object, H, { value: fns });
        if (isDictionary)
            for (const name of dictionaryMembers) Object.defineProperty(object, name, { value: h[name], configurable: true });
        Object.setPrototypeOf(object, proto);
        handlers.set(object, h);
        return object;
    }
    // What the Windows hosts' JScript offers beside the standard library.
    const htmlMethods = {
        anchor: ['a', 'name'], big: ['big'], blink: ['blink'], bold: ['b'], fixed: ['tt'],
        fontcolor: ['font', 'color'], fontsize: ['font', 'size'], italics: ['i'], link: ['a', 'href'],
        small: ['small'], strike: ['strike'], sub: ['sub'], sup: ['sup']
    };
    for (const name of Object.keys(htmlMethods)) {
        if (typeof String.prototype[name] === 'function') continue;
        const [tag, attribute] = htmlMethods[name];
        Object.defineProperty(String.prototype, name, {
            value: attribute
                ? function (v) { return '<' + tag + ' ' + attribute + '="' + String(v).replace(/"/g, '&quot;') + '">' + this + '</' + tag + '>'; }
                : function () { return '<' + tag + '>' + this + '</' + tag + '>'; },
            writable: true, configurable: true, enumerable: false
        });
    }
    // Two digits for the years 1900 to 1999 only, four otherwise.
    Object.defineProperty(Date.prototype, 'getYear', {
        value: function getYear() {
            const y = this.getFullYear();
            return y >= 1900 && y < 2000 ? y - 1900 : y;
        },
        writable: true, configurable: true, enumerable: false
    });
    // Dates read as the Windows hosts' JScript writes them: "Wed Mar 4 13:05:00 UTC+0100 2020".
    const shortDays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
    const longDays = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
    const shortMonths = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
    const longMonths = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
                        'October', 'November', 'December'];
    const pad2 = n => (n < 10 ? '0' : '') + n;
    const yearText = y => y > 0 ? String(y) : (1 - y) + ' B.C.';
    const zoneText = d => {
        const off = -d.getTimezoneOffset();
        if (off === 0) return 'UTC';
        const a = Math.abs(off);
        return 'UTC' + (off < 0 ? '-' : '+') + pad2(Math.floor(a / 60)) + pad2(a % 60);
    };
    const clock = d => pad2(d.getHours()) + ':' + pad2(d.getMinutes()) + ':' + pad2(d.getSeconds());
    const clock12 = d => {
        const h = d.getHours();
        return (h % 12 === 0 ? 12 : h % 12) + ':' + pad2(d.getMinutes()) + ':' + pad2(d.getSeconds()) + (h < 12 ? ' AM' : ' PM');
    };
    const dateFormats = {
        toString: d => shortDays[d.getDay()] + ' ' + shortMonths[d.getMonth()] + ' ' + d.getDate() + ' ' + clock(d) + ' ' +
                       zoneText(d) + ' ' + yearText(d.getFullYear()),
        toDateString: d => shortDays[d.getDay()] + ' ' + shortMonths[d.getMonth()] + ' ' + d.getDate() + ' ' +
                           yearText(d.getFullYear()),
        toTimeString: d => clock(d) + ' ' + zoneText(d),
        toUTCString: d => shortDays[d.getUTCDay()] + ', ' + d.getUTCDate() + ' ' + shortMonths[d.getUTCMonth()] + ' ' +
                          yearText(d.getUTCFullYear()) + ' ' + pad2(d.getUTCHours()) + ':' + pad2(d.getUTCMinutes()) + ':' +
                          pad2(d.getUTCSeconds()) + ' UTC',
        toLocaleDateString: d => longDays[d.getDay()] + ', ' + longMonths[d.getMonth()] + ' ' + pad2(d.getDate()) + ', ' +
                                 d.getFullYear(),
        toLocaleTimeString: d => clock12(d),
        toLocaleString: d => dateFormats.toLocaleDateString(d) + ' ' + clock12(d)
    };
    dateFormats.toGMTString = dateFormats.toUTCString;
    for (const name of Object.keys(dateFormats)) {
        const format = dateFormats[name];
        Object.defineProperty(Date.prototype, name, {
            value: { [name]() { return isNaN(this.getTime()) ? 'NaN' : format(this); } }[name],
            writable: true, configurable: true, enumerable: false
        });
    }
    // A date for the objects of the host: the date itself crosses as one.
    Object.defineProperty(Date.prototype, 'getVarDate', {
        value: function getVarDate() { return new VarDate(new Date(this.getTime())); },
        writable: true, configurable: true, enumerable: false
    });
    const engineInfo = { ScriptEngine: 'JScript', ScriptEngineMajorVersion: 5, ScriptEngineMinorVersion: 8,
                         ScriptEngineBuildVersion: 16384 };
    for (const name of Object.keys(engineInfo)) {
        const value = engineInfo[name];
        Object.defineProperty(global, name, { value: function () { return value; }, writable: true, configurable: true });
    }
    // Error objects carry a numeric code (an HRESULT) and the description beside the message;
    // new Error(number, description) takes the code first.
    const errorNumbers = { TypeError: -2146823281, ReferenceError: -2146823279, SyntaxError: -2146827286,
                           RangeError: -2146823259, URIError: -2146823264 };
    const ownNumbers = new WeakMap();
    Object.defineProperty(Error.prototype, 'number', {
        get() {
            if (ownNumbers.has(this)) return ownNumbers.get(this);
            const n = errorNumbers[this.name];
            return n === undefined ? 0 : n;
        },
        set(v) { ownNumbers.set(this, v); },
        configurable: true, enumerable: false
    });
    Object.defineProperty(Error.prototype, 'description', {
        get() { return this.message; },
        set(v) { this.message = v; },
        configurable: true, enumerable: false
    });
    const NativeError = Error;
    const JScriptError = function Error(a, b) {
        const numbered = arguments.length >= 2 || typeof a === 'number';
        const e = new NativeError(numbered ? (b === undefined ? '' : b) : a);
        if (numbered) ownNumbers.set(e, Number(a));
        if (new.target && new.target !== JScriptError) Object.setPrototypeOf(e, new.target.prototype);
        return e;
    };
    JScriptError.prototype = NativeError.prototype;
    Object.defineProperty(NativeError.prototype, 'constructor', { value: JScriptError, writable: true, configurable: true });
    Object.setPrototypeOf(JScriptError, Object.getPrototypeOf(NativeError));
    Object.defineProperty(global, 'Error', { value: JScriptError, writable: true, configurable: true });
    // Enumerator walks an array or a collection with Count and Item (counted from 0).
    function Enumerator(collection) {
        if (!(this instanceof Enumerator)) return new Enumerator(collection);
        let items = [];
        if (Array.isArray(collection)) {
            items = collection.slice();
        } else if (collection instanceof VBArray) {
            items = collection.toArray();
        } else if (collection !== null && typeof collection === 'object' && '__tavlenItems' in collection) {
            items = collection.__tavlenItems();
        } else if (collection !== null && collection !== undefined) {
            const count = typeof collection.Count === 'function' ? collection.Count() : collection.Count;
            if (typeof count === 'number') {
                for (let i = 0; i < count; i++) items.push(collection.Item(i));
            } else if (typeof collection.length === 'number') {
                for (let i = 0; i < collection.length; i++) items.push(collection[i]);
            }
        }
        let index = 0;
        this.atEnd = function () { return index >= items.length; };
        this.item = function () { return index < items.length ? items[index] : undefined; };
        this.moveFirst = function () { index = 0; };
        this.moveNext = function () { if (index < items.length) index++; };
    }
    Object.defineProperty(global, 'Enumerator', { value: Enumerator, writable: true, configurable: true });
    // The objects of the Windows hosts by name, shared with VBScript's CreateObject.
    const createObject = bridge.createObject;
    function ActiveXObject(progId) {
        if (!new.target) throw new TypeError('ActiveXObject must be called with new');
        return createObject(String(progId));
    }
    Object.defineProperty(global, 'ActiveXObject', { value: ActiveXObject, writable: true, configurable: true });
    const getObject = bridge.getObject;
    function GetObject(path, progId) {
        const r = getObject(path === undefined ? '' : String(path), arguments.length >= 1 && path !== undefined,
                            progId === undefined ? '' : String(progId), progId !== undefined);
        if (r.error !== undefined) throw new JScriptError(r.error, r.text);
        return r.object;
    }
    Object.defineProperty(global, 'GetObject', { value: GetObject, writable: true, configurable: true });
    // VBArray: the safe arrays the objects return (Dictionary.Keys ...) arrive as script arrays.
    function VBArray(a) {
        if (!(this instanceof VBArray)) return new VBArray(a);
        if (a instanceof VBArray) a = a.toArray();
        if (!Array.isArray(a)) throw new TypeError('VBArray expected');
        const items = a.slice();
        this.toArray = function () { return items.slice(); };
        this.lbound = function () { return 0; };
        this.ubound = function () { return items.length - 1; };
        this.dimensions = function () { return 1; };
        this.getItem = function (i) {
            if (i < 0 || i >= items.length) throw new RangeError('Subscript out of range');
            return items[i];
        };
    }
    Object.defineProperty(global, 'VBArray', { value: VBArray, writable: true, configurable: true });
    // The text eval runs is mended as the script's own (the host rewrites eval(x) to use this).
    const repair = bridge.repair;
    Object.defineProperty(global, '__tavlen_repair', {
        value: function (text) { return typeof text === 'string' ? repair(text) : text; },
        writable: false, configurable: false, enumerable: false
    });
    // So is the body given to the Function constructor.
    const NativeFunction = Function;
    const JScriptFunction = function Function(...a) {
        if (a.length > 0) a[a.length - 1] = repair(String(a[a.length - 1]));
        return NativeFunction(...a);
    };
    JScriptFunction.prototype = NativeFunction.prototype;
    Object.defineProperty(NativeFunction.prototype, 'constructor', { value: JScriptFunction, writable: true, configurable: true });
    Object.defineProperty(global, 'Function', { value: JScriptFunction, writable: true, configurable: true });
    const item = bridge.item;
    function declare(name) {
        // The object is fetched once, when the script first uses the name.
        let value, fetched = false;
        Object.defineProperty(global, name, {
            get() {
                if (!fetched) {
                    value = item(name);
                    fetched = true;
                }
                return value;
            },
            configurable: true,
            enumerable: false
        });
    }
    // Qt's engine gives every heap chunk that a collection leaves empty back to the system, and
    // the next allocation faults it in and clears it again: a loop making short-lived strings
    // spends most of its time there. A live object in each of the first chunks keeps them, so
    // the garbage of such loops is collected in place.
    const heapPins = [];
    (function () {
        // An empty object takes one or two of a chunk's 2048 slots: a pin at least every chunk.
        for (let c = 0; c < 128; c++) {
            heapPins.push({ c: c });
            for (let g = 0; g < 1000; g++) { const x = {}; }
        }
    })();
    Object.defineProperty(global, '__tavlen_heap', { value: heapPins, writable: false, configurable: false, enumerable: false });
    return { wrap: wrap, makeClass: makeClass, declare: declare, fixValue: fixValue };
})
)JS";

class TJScriptEngine;

// The script's view of one object: the Proxy's traps call these.
class TJSObjectHandler : public QObject {
    Q_OBJECT
public:
    // The handler holds the object, so the object lives as long as its handler; as a QObject its
    // Q_INVOKABLE members can be called from the bridge code through newQObject.
    TJSObjectHandler(TJScriptEngine *owner, TScriptObject object) : Object(std::move(object)), m_owner(owner) {}

    // Used for methods the bridge code marks as kind 3: every argument in one list, after fixArgs
    // replaced wrapped objects by their handlers.
    Q_INVOKABLE QJSValue call(const QString &name, const QVariantList &args);
    // The arguments one by one, Count of them given.
    Q_INVOKABLE QJSValue call5(const QString &name, int count, const QVariant &a0, const QVariant &a1,
                               const QVariant &a2, const QVariant &a3, const QVariant &a4);
    // Runs when the wrapped value itself is called, as in obj(x), for objects with a default
    // member.
    Q_INVOKABLE QJSValue callDefault(const QVariantList &args);
    Q_INVOKABLE QJSValue get(const QString &name);
    // False when the put failed; the script exception has then already been thrown into the
    // engine.
    Q_INVOKABLE bool set(const QString &name, const QVariantList &value);
    // Reached for member names the object does not have; it always throws the not-supported
    // message.
    Q_INVOKABLE QJSValue fail(const QString &name);

    TScriptObject Object;

protected:
    TJScriptEngine *m_owner;
};

// A Dictionary's busiest members, called from the script without the member table.
class TJSDictionaryHandler : public TJSObjectHandler {
    Q_OBJECT
public:
    // dictionary is a second view of the same object, kept beside it so that Exists and Item skip
    // Invoke and the member table.
    TJSDictionaryHandler(TJScriptEngine *owner, TScriptObject object, IScriptDictionary *dictionary)
        : TJSObjectHandler(owner, std::move(object)), m_dictionary(dictionary) {}

    Q_INVOKABLE QJSValue Exists(const QJSValue &key);
    Q_INVOKABLE QJSValue Item(const QJSValue &key);

private:
    IScriptDictionary *m_dictionary;
};

// Resolves the global names through the site.
class TJSBridge : public QObject {
    Q_OBJECT
public:
    // The one object the bridge code gets as its bridge argument; the global helpers it installs
    // call these members.
    explicit TJSBridge(TJScriptEngine *owner) : m_owner(owner) {}
    // Called by the getter that declare puts on the global object.
    Q_INVOKABLE QJSValue item(const QString &name);
    // Called by ActiveXObject; the name is passed as text.
    Q_INVOKABLE QJSValue createObject(const QString &progId);
    // Called with eval's text and with the body given to the Function constructor.
    Q_INVOKABLE QString repair(const QString &text);
    // Called by fixValue for every script Date passed to a member.
    Q_INVOKABLE QJSValue date(double time, const QString &text);
    // { object } or { error, text }.
    Q_INVOKABLE QJSValue getObject(const QString &path, bool hasPath, const QString &progId, bool hasClass);

private:
    TJScriptEngine *m_owner;
};

// A script's Date as the objects see it: its text is its value; back in the script it is a Date
// of the same time again.
class TJSDateObject : public TTavlenAutoObject {
public:
    // The object text is Value; ToScript uses Time to rebuild a script Date of the same moment
    // when the object comes back.
    TJSDateObject(double time, const QString &text) : TTavlenAutoObject(QStringLiteral("JScriptTypeInfo")), Time(time)
    {
        AddProperty(0, QStringLiteral("Value"), TArgType::String, [text] { return QVariant(text); });
    }
    const double Time; // milliseconds since 1970 (UTC), NaN for an invalid date
};

// The QJSEngine is built lazily by Prepare and torn down by Drop. The wrapped objects, named
// items, class prototypes and bridge functions all belong to that one engine and are cleared with
// it. Run keeps nesting, interruption and the watchdog consistent across calls that re-enter the
// engine.
class TJScriptEngine : public IScriptEngine {
public:
    // The watchdog stops a run that exceeds the limit through StopRunning, which locks
    // m_engineMutex because the call may come from another thread.
    TJScriptEngine() : m_watchdog([this] { StopRunning(TStopReason::TimeOut); }) {}
    ~TJScriptEngine() override { Drop(); }

    void SetScriptSite(IScriptSite *site) override { m_site = site; }

    // Each name becomes a lazy getter on the global object; the site is asked for its object only
    // when the script first reads it. The map entry starts undefined and Item fills it.
    bool AddNamedItem(const QString &name) override
    {
        if (!IsIdentifier(name)) return false;
        Prepare();
        const QJSValue r = m_declare.call({QJSValue(name)});
        // A failure shows either as an Error result or as a pending exception; the pending one is
        // caught so it does not surface in the next evaluation.
        if (r.isError() || m_engine->hasError()) {
            if (m_engine->hasError()) m_engine->catchError();
            return false;
        }
        m_namedItems.insert({name, QJSValue()});
        return true;
    }

    bool ParseScriptText(const QString &text) override
    {
        // The text is repaired before evaluation; the global code runs inside this call, so its
        // errors are reported here and false is returned.
        Prepare();
        return Run(RepairText(text), kScriptFile);
    }

    bool HasFunction(const QString &name) override
    {
        // Without an engine nothing has been parsed. Named items are refused before the global
        // property is read, since reading it would run the declared getter and fetch the object
        // from the site.
        if (!m_engine || !IsIdentifier(name) || m_namedItems.count(name)) return false;
        return m_engine->globalObject().property(name).isCallable();
    }

    bool CallFunction(const QString &name) override
    {
        if (!HasFunction(name)) return false;
        // The call runs as the text "name()" under the call tag; its result value is dropped and
        // only success is returned.
        return Run(name + QStringLiteral("()"), kCallFile);
    }

    void Stop() override
    {
        // Stopped from inside a running script (by a member it called): the running script is
        // stopped and the engine dropped once it has returned.
        if (m_depth > 0) {
            // Dropping now would destroy the engine under the running code, so Run drops it when
            // the outermost evaluation returns.
            m_dropPending = true;
            StopRunning(TStopReason::User);
            return;
        }
        Drop();
    }

    // The engine stays in place; the running script ends with an error reported as stopped.
    void Interrupt() override { StopRunning(TStopReason::User); }

    // Read when an outermost run starts, so a change applies from the next call on.
    void SetTimeLimit(int milliseconds) override { m_timeLimit = milliseconds; }

    // What Qt's engine cannot run as the Windows hosts do, mended in the text (eval's text too).
    static QString RepairText(const QString &text)
    {
        // Conditional compilation is mended first, then labelled breaks, then legacy octal
        // literals, and eval calls last. That last step rewrites eval(x) to pass its text through
        // __tavlen_repair at run time.
        return RepairEvalCalls(RepairLegacyOctal(RepairLabelledBreaks(RepairConditionalCompilation(text))),
                               QStringLiteral("__tavlen_repair"));
    }

    // Called by the handlers.
    // Values as the engine hands them over (QObject* for a script object, nullptr for null).
    QVariant ToVariant(const QVariant &v);
    QVariantList ToVariantList(const QVariantList &list);
    // A script value as a member argument, converted as the bridge converts any argument.
    QVariant FromScript(const QJSValue &v);
    QJSValue ToScript(const QVariant &v);
    QJSValue Wrap(const TScriptObject &object);
    QJSValue Item(const QString &name);
    // Sets a pending exception in the engine; once the C++ call returns the script sees an Error
    // with this message.
    void Throw(const QString &message) { m_engine->throwError(QJSValue::GenericError, message); }
    QJSEngine &Engine() { return *m_engine; }

private:
    enum class TStopReason { None, User, TimeOut };

    void Prepare();
    void Drop();
    bool Run(const QString &code, const QString &file);
    void StopRunning(TStopReason reason);
    void ReportError(const QJSValue &error, const QStringList &trace);

    IScriptSite *m_site = nullptr;
    std::unique_ptr<QJSEngine> m_engine;
    // Only Prepare, Drop and StopRunning lock it; m_engine is otherwise used from the main thread
    // without locking.
    std::mutex m_engineMutex; // guards m_engine against the watchdog and Interrupt
    std::unique_ptr<TJSBridge> m_bridge;
    // Owns every handler Wrap made; the engine refers to them with C++ ownership, so they must
    // outlive it, which is why Drop clears them after the engine.
    std::vector<std::unique_ptr<TJSObjectHandler>> m_handlers;
    // One script value per object, so the same object reaches the script as the same value each
    // time and === holds between two fetches.
    std::unordered_map<const TTavlenAutoObject *, QJSValue> m_wrapped;
    // Declared names mapped to their wrapped objects, undefined until first use.
    std::unordered_map<QString, QJSValue> m_namedItems;
    std::unordered_map<QString, QJSValue> m_classes; // the prototypes by class and members
    // The functions the bridge code returned; they are valid only with the current engine and are
    // reset by Drop.
    QJSValue m_wrap, m_makeClass, m_declare, m_fixValue;
    TScriptWatchdog m_watchdog;
    // Atomic because the watchdog or Interrupt may set it from another thread while the main
    // thread reads it in ReportError.
    std::atomic<TStopReason> m_stopReason{TStopReason::None};
    int m_timeLimit = 0;
    // Nesting of Run: a member called by the script may call back into the engine, and only depth
    // 0 is the outermost run.
    int m_depth = 0;
    bool m_dropPending = false;
    // Keeps an interruption to one report, however many nested runs end with it.
    bool m_stopReported = false;
};

// Builds the engine and runs the bridge code once. The new engine is published under the mutex
// only at the end, so StopRunning never sees a half-built one.
void TJScriptEngine::Prepare()
{
    if (m_engine) return;
    auto engine = std::make_unique<QJSEngine>();
    // Gives scripts Qt's console object.
    engine->installExtensions(QJSEngine::ConsoleExtension);
    m_bridge = std::make_unique<TJSBridge>(this);
    // The JavaScript collector must not delete the bridge, which m_bridge owns.
    QJSEngine::setObjectOwnership(m_bridge.get(), QJSEngine::CppOwnership);
    const QJSValue factory = engine->evaluate(QString::fromUtf8(kBridgeCode), kBridgeFile);
    // The bridge code evaluates to a function; calling it with the bridge installs the global
    // helpers and returns the four functions kept below.
    const QJSValue api = factory.call({engine->newQObject(m_bridge.get())});
    m_wrap = api.property(QStringLiteral("wrap"));
    m_makeClass = api.property(QStringLiteral("makeClass"));
    m_declare = api.property(QStringLiteral("declare"));
    m_fixValue = api.property(QStringLiteral("fixValue"));
    std::lock_guard<std::mutex> l(m_engineMutex);
    m_engine = std::move(engine);
}

// Script values are released before the engine they belong to, and the handlers and bridge only
// after it.
void TJScriptEngine::Drop()
{
    m_wrapped.clear();
    m_namedItems.clear();
    m_classes.clear();
    m_wrap = m_makeClass = m_declare = m_fixValue = QJSValue();
    {
        std::lock_guard<std::mutex> l(m_engineMutex);
        m_engine.reset();
    }
    // The objects are released after the engine that referred to them.
    m_handlers.clear();
    m_bridge.reset();
}

void TJScriptEngine::StopRunning(TStopReason reason)
{
    // Without an engine the call has no effect, so a watchdog firing after Drop changes nothing.
    // The reason is stored before the interrupt flag is set.
    std::lock_guard<std::mutex> l(m_engineMutex);
    if (!m_engine) return;
    m_stopReason = reason;
    m_engine->setInterrupted(true);
}

bool TJScriptEngine::Run(const QString &code, const QString &file)
{
    // Only the outermost run resets the stop state, clears the interrupt flag and starts the
    // watchdog. Nested runs share these, so one interrupt ends every level.
    const bool outermost = m_depth == 0;
    if (outermost) {
        m_stopReason = TStopReason::None;
        m_stopReported = false;
        m_engine->setInterrupted(false);
        m_watchdog.Start(m_timeLimit);
    }
    QStringList trace;
    ++m_depth;
    const QJSValue result = m_engine->evaluate(code, file, 1, &trace);
    --m_depth;
    // The watchdog is finished before the error is reported, so the time limit does not cover
    // reporting.
    if (outermost) m_watchdog.Finish();
    // A thrown value that is not an Error object shows only in the trace.
    const bool failed = result.isError() || !trace.isEmpty();
    if (failed) ReportError(result, trace);
    if (outermost) {
        // Cleared only after ReportError has run, since ReportError uses the flag to tell an
        // interruption from other errors.
        m_engine->setInterrupted(false);
        // A Stop requested from inside the script takes effect here, when no run is left on the
        // stack.
        if (m_dropPending) {
            m_dropPending = false;
            Drop();
        }
    }
    return !failed;
}

void TJScriptEngine::ReportError(const QJSValue &error, const QStringList &trace)
{
    // Without a site errors are dropped. An interruption is recognised only by a stop reason, an
    // Error result and the engine's interrupt flag together.
    if (!m_site) return;
    const TStopReason stop = m_stopReason;
    if (stop != TStopReason::None && error.isError() && m_engine->isInterrupted()) {
        // Every script call on the stack ends with the interruption: it is reported once.
        if (m_stopReported) return;
        m_stopReported = true;
        // Rounds the limit up to whole seconds: 1500 ms is reported as 2 seconds, 1000 ms as 1.
        const QString text = stop == TStopReason::TimeOut
                                 ? FormatMsg(msg::ScriptTimedOut, {(m_timeLimit + 999) / 1000})
                                 : Msg(msg::ScriptStopped);
        // An interruption has no place in the text, so line and column are 0.
        m_site->OnScriptError(Msg(msg::JScriptRuntimeError), text, 0, 0);
        return;
    }
    // Trace frames read "function:line:column:file"; the first one in the user's text is the
    // place to show. Only syntax errors carry a column.
    static const QRegularExpression frameRe(QStringLiteral("^(.*?):(-?\\d+):(-?\\d+):(.*)$"));
    int line = -1, column = -1;
    for (const QString &frame : trace) {
        const auto m = frameRe.match(frame);
        if (!m.hasMatch() || m.captured(4) != QStringLiteral("file:") + kScriptFile) continue;
        line = m.captured(2).toInt();
        column = m.captured(3).toInt();
        break;
    }
    // Without a frame in the script, the Error's own fileName and lineNumber are used when they
    // point at the script; the column then stays -1.
    if (line < 0 && error.isError() &&
        error.property(QStringLiteral("fileName")).toString() == QStringLiteral("file:") + kScriptFile)
        line = error.property(QStringLiteral("lineNumber")).toInt();
    // Only a SyntaxError that has a column counts as a compilation error; every other failure is a
    // runtime error.
    const bool syntax = error.isError() &&
                        error.property(QStringLiteral("name")).toString() == QStringLiteral("SyntaxError") &&
                        column > 0;
    QString description = error.isError() ? error.property(QStringLiteral("message")).toString() : QString();
    // A thrown value that is not an Error, such as throw "x", has no message and is described by
    // its text.
    if (description.isEmpty()) description = error.toString();
    m_site->OnScriptError(Msg(syntax ? msg::JScriptCompilationError : msg::JScriptRuntimeError), description,
                          std::max(0, line - 1), std::max(0, column - 1));
}

QVariant TJScriptEngine::ToVariant(const QVariant &v)
{
    // Converts what the engine passes into Q_INVOKABLE QVariant parameters into member-call
    // values; anything without a match ends in the type-mismatch exception, which Guarded turns
    // into a script error.
    switch (v.typeId()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Nullptr: return scriptvalue::Null();
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::QString: case QMetaType::QDateTime: return v;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole numbers in the 32-bit range become int: 3.0 gives 3, while 2147483648.0 and 1.5
        // stay double, and -0 stays double so its sign is kept.
        if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::floor(d) && !(d == 0 && std::signbit(d)))
            return int(d);
        return d;
    }
    case QMetaType::QVariantList: return ToVariantList(v.toList());
    case QMetaType::QObjectStar:
        // Only handlers (wrapped host objects and bridge dates) come back as objects; any other
        // QObject falls through to the mismatch.
        if (auto *handler = qobject_cast<TJSObjectHandler *>(v.value<QObject *>())) return scriptvalue::Object(handler->Object);
        break;
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::UInt:
        // 64-bit and unsigned values go through double, so they follow the int-or-double rule
        // above.
        return ToVariant(QVariant(v.toDouble()));
    default:
        // Arrays and dates given one by one arrive as script values.
        if (v.metaType() == QMetaType::fromType<QJSValue>()) {
            const QJSValue value = v.value<QJSValue>();
            if (value.isArray() || value.isDate()) return ToVariant(value.toVariant());
        }
        break;
    }
    // Plain script objects and functions have no counterpart in a member call.
    throw EScriptingException(Msg(msg::ScriptTypeMismatch));
}

QVariantList TJScriptEngine::ToVariantList(const QVariantList &list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const QVariant &v : list) out << ToVariant(v);
    return out;
}

QVariant TJScriptEngine::FromScript(const QJSValue &v)
{
    // Plain values are converted directly. Objects, arrays and dates first pass through fixValue,
    // so a key given to a Dictionary is converted as any call argument would be.
    if (v.isUndefined()) return {};
    if (v.isNull()) return scriptvalue::Null();
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return ToVariant(QVariant(v.toNumber()));
    if (v.isString()) return v.toString();
    return ToVariant(m_fixValue.call({v}).toVariant());
}

QJSValue TJScriptEngine::ToScript(const QVariant &v)
{
    // Returns host values to the script: Empty as undefined, Null as null, and a null object
    // pointer as null.
    if (!v.isValid()) return QJSValue(QJSValue::UndefinedValue);
    if (scriptvalue::IsNull(v)) return QJSValue(QJSValue::NullValue);
    if (scriptvalue::IsObject(v)) {
        const TScriptObject o = scriptvalue::ToObject(v);
        // A date object from a script Date comes back as a new Date of the same time rather than
        // as a wrapped object.
        if (const auto *date = dynamic_cast<const TJSDateObject *>(o.get()))
            return m_engine->globalObject().property(QStringLiteral("Date")).callAsConstructor({QJSValue(date->Time)});
        return o ? Wrap(o) : QJSValue(QJSValue::NullValue);
    }
    switch (v.typeId()) {
    case QMetaType::Bool: return QJSValue(v.toBool());
    case QMetaType::Int: return QJSValue(v.toInt());
    case QMetaType::QString: return QJSValue(v.toString());
    // Every other numeric type becomes a JavaScript number.
    case QMetaType::Double: case QMetaType::Float: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong:
        return QJSValue(v.toDouble());
    // Lists and string lists become arrays element by element, so objects inside them are wrapped
    // too.
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        QJSValue array = m_engine->newArray(uint(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) array.setProperty(quint32(i), ToScript(list[i]));
        return array;
    }
    default:
        // The rest goes through the engine's own conversion.
        return m_engine->toScriptValue(v);
    }
}

QJSValue TJScriptEngine::Wrap(const TScriptObject &object)
{
    // Each object is wrapped once; later calls return the stored value.
    auto it = m_wrapped.find(object.get());
    if (it != m_wrapped.end()) return it->second;
    // An object with a dictionary view gets the dictionary handler, whose Exists and Item the
    // bridge code puts straight on the wrapped value.
    IScriptDictionary *dictionary = ScriptDictionaryOf(object.get());
    std::unique_ptr<TJSObjectHandler> handler = dictionary
                                                    ? std::make_unique<TJSDictionaryHandler>(this, object, dictionary)
                                                    : std::make_unique<TJSObjectHandler>(this, object);
    // The engine's collector must not delete the handler, which m_handlers owns.
    QJSEngine::setObjectOwnership(handler.get(), QJSEngine::CppOwnership);
    // Objects of one class with the same members share their prototype.
    QString signature = object->ClassName();
    bool hasDefault = false;
    for (const TMemberInfo &m : object->Members()) {
        // A "TextStream" with methods Write and WriteLine gives "TextStream(Write(WriteLine",
        // while properties add "." before the name.
        signature += QLatin1Char(m.Kind == TMemberKind::Method ? '(' : '.') + m.Name;
        // A member with DispId 0 other than a property put makes the wrapped value callable.
        if (m.DispId == 0 && m.Kind != TMemberKind::PropertyPut) hasDefault = true;
    }
    auto cls = m_classes.find(signature);
    if (cls == m_classes.end()) {
        QJSValue kinds = m_engine->newObject();
        // 2 a property, 1 a method of at most four optional arguments, 3 another method.
        for (const TMemberInfo &m : object->Members()) {
            const bool property = m.Kind != TMemberKind::Method;
            // A method counts as optional when it needs no argument or declares none.
            const bool optional = m.MinArgs == 0 || m.Args.isEmpty();
            // A method of up to four arguments that may all be left out is kind 1; one with a
            // required argument, more than four or VarArgs is kind 3.
            const int kind = property ? 2 : !m.VarArgs && m.Args.size() <= 4 && optional ? 1 : 3;
            // For a name listed more than once a property entry always wins, and among methods the
            // first one listed stays.
            if (property || !kinds.hasOwnProperty(m.Name)) kinds.setProperty(m.Name, kind);
        }
        // makeClass builds the prototype once per signature; later objects with the same signature
        // share it.
        cls = m_classes.emplace(signature, m_makeClass.call({kinds, QJSValue(object->ClassName())})).first;
    }
    // wrap gets the handler, the prototype, whether the value is callable and whether Exists and
    // Item go directly to the handler.
    const QJSValue proxy = m_wrap.call(
        {m_engine->newQObject(handler.get()), cls->second, QJSValue(hasDefault), QJSValue(dictionary != nullptr)});
    m_handlers.push_back(std::move(handler));
    m_wrapped.emplace(object.get(), proxy);
    return proxy;
}

QJSValue TJScriptEngine::Item(const QString &name)
{
    // An entry counts only once filled; a name not declared through AddNamedItem is still asked of
    // the site and then stored.
    auto it = m_namedItems.find(name);
    if (it != m_namedItems.end() && !it->second.isUndefined()) return it->second;
    const TScriptObject object = m_site ? m_site->GetItemInfo(name) : TScriptObject();
    if (!object) {
        // A name the site does not know becomes a ReferenceError in the script.
        m_engine->throwError(QJSValue::ReferenceError, FormatMsg(msg::ScriptNamedItemUndefined, {name}));
        return {};
    }
    const QJSValue value = Wrap(object);
    m_namedItems[name] = value;
    return value;
}

// The handler's calls: every failure becomes an exception of the script carrying its message.
template <typename F>
QJSValue Guarded(TJScriptEngine *owner, F &&f)
{
    // No C++ exception reaches the engine: each becomes a pending script exception and undefined
    // is returned, with the type-mismatch message for exceptions of unknown type.
    try {
        return f();
    } catch (const EScriptingException &e) {
        owner->Throw(e.Message());
    } catch (const std::exception &e) {
        owner->Throw(QString::fromUtf8(e.what()));
    } catch (...) {
        owner->Throw(Msg(msg::ScriptTypeMismatch));
    }
    return {};
}

QJSValue TJSObjectHandler::call(const QString &name, const QVariantList &args)
{
    return Guarded(m_owner, [&] {
        // Arguments are converted before Invoke, so an argument with no counterpart, such as a
        // plain script object, fails the call before the member runs.
        return m_owner->ToScript(Object->Invoke(name, TMemberKind::Method, m_owner->ToVariantList(args), true));
    });
}

QJSValue TJSObjectHandler::call5(const QString &name, int count, const QVariant &a0, const QVariant &a1,
                                 const QVariant &a2, const QVariant &a3, const QVariant &a4)
{
    return Guarded(m_owner, [&] {
        const QVariant *given[] = {&a0, &a1, &a2, &a3, &a4};
        // A sixth argument and more are refused as a fifth one is.
        count = std::clamp(count, 0, 5);
        QVariantList args;
        args.reserve(count);
        // Only count values are used: f(1) passes one argument, while f(1, undefined) passes two
        // with the second Empty.
        for (int i = 0; i < count; ++i) args << m_owner->ToVariant(*given[i]);
        return m_owner->ToScript(Object->Invoke(name, TMemberKind::Method, args, true));
    });
}

QJSValue TJSObjectHandler::callDefault(const QVariantList &args)
{
    return Guarded(m_owner, [&] {
        // The first member with DispId 0 that is not a put is invoked with its own kind; an object
        // without such a member cannot be called as a function.
        for (const TMemberInfo &m : Object->Members())
            if (m.DispId == 0 && m.Kind != TMemberKind::PropertyPut)
                return m_owner->ToScript(Object->Invoke(m.Name, m.Kind, m_owner->ToVariantList(args), true));
        throw EScriptingException(FormatMsg(msg::ScriptObjectNotSupported, {Object->ClassName()}));
    });
}

QJSValue TJSObjectHandler::get(const QString &name)
{
    return Guarded(m_owner, [&] { return m_owner->ToScript(Object->Invoke(name, TMemberKind::PropertyGet, {}, true)); });
}

bool TJSObjectHandler::set(const QString &name, const QVariantList &value)
{
    // ok stays false when Guarded caught a failure; the unknown-member set trap in the bridge code
    // returns this result.
    bool ok = false;
    Guarded(m_owner, [&] {
        Object->Invoke(name, TMemberKind::PropertyPut, m_owner->ToVariantList(value), true);
        ok = true;
        return QJSValue();
    });
    return ok;
}

QJSValue TJSDictionaryHandler::Exists(const QJSValue &key)
{
    // A string key takes the direct call without conversion.
    if (key.isString()) return QJSValue(m_dictionary->Exists(key.toString()));
    return Guarded(m_owner, [&] { return QJSValue(m_dictionary->Exists(m_owner->FromScript(key))); });
}

QJSValue TJSDictionaryHandler::Item(const QJSValue &key)
{
    return Guarded(m_owner, [&] {
        // Other keys are converted by FromScript first, and a failure becomes a script exception.
        return m_owner->ToScript(key.isString() ? m_dictionary->Item(key.toString()) : m_dictionary->Item(m_owner->FromScript(key)));
    });
}

QJSValue TJSObjectHandler::fail(const QString &name)
{
    m_owner->Throw(FormatMsg(msg::ScriptObjectNotSupported, {name}));
    return {};
}

QJSValue TJSBridge::item(const QString &name)
{
    return m_owner->Item(name);
}

QJSValue TJSBridge::getObject(const QString &path, bool hasPath, const QString &progId, bool hasClass)
{
    // Returns a plain object so the bridge's GetObject can throw a numbered Error; number and text
    // are used only when no object came back.
    int number = 0;
    QString text;
    QJSValue result = m_owner->Engine().newObject();
    if (const TScriptObject object = GetSharedScriptObject(path, hasPath, progId, hasClass, number, text)) {
        result.setProperty(QStringLiteral("object"), m_owner->Wrap(object));
    } else {
        result.setProperty(QStringLiteral("error"), number);
        result.setProperty(QStringLiteral("text"), text);
    }
    return result;
}

QJSValue TJSBridge::date(double time, const QString &text)
{
    // The handler lives as long as the script value that carries it into the call.
    auto *handler = new TJSObjectHandler(m_owner, std::make_shared<TJSDateObject>(time, text));
    // The handler is made here rather than by Wrap, so it is not in m_handlers and the date object
    // is not in m_wrapped.
    return m_owner->Engine().newQObject(handler);
}

QString TJSBridge::repair(const QString &text)
{
    // eval's text and Function bodies are repaired at run time, the same way as the script itself.
    return TJScriptEngine::RepairText(text);
}

QJSValue TJSBridge::createObject(const QString &progId)
{
    // When no object is created a script error carrying the cannot-create message is thrown
    // instead.
    if (const TScriptObject object = CreateSharedScriptObject(progId)) return m_owner->Wrap(object);
    m_owner->Throw(Msg(msg::ScriptCannotCreateObject));
    return {};
}

} // namespace

std::unique_ptr<IScriptEngine> CreateJScriptEngine()
{
    // The new engine has no QJSEngine inside yet; Prepare builds one at the first AddNamedItem or
    // ParseScriptText.
    return std::make_unique<TJScriptEngine>();
}

#include "uJScriptEngine.moc"

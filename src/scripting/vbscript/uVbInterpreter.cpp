/*
 * Runs a parsed script tree. Run and ExecuteText merge a unit's classes and procedures into tables
 * keyed by lower-case name, declare its globals, then walk its statements through ExecBlock and
 * Exec. Exec dispatches each statement kind to a handler that returns a TFlow code; loops and
 * procedures use that code to carry out Exit. Names resolve through the binding stored on each AST
 * node, which Bind fills in lazily and VarRef turns into a slot pointer. CallProc pushes a frame
 * whose variables point at its own storage or, for ByRef, at caller slots found by BuildArgs. RAII
 * guards put back the frame, depth and With state even when an EVbError propagates.
 */
#include "scripting/vbscript/uVbInterpreter.h"

#include "resources/uMessages.h"

#include "scripting/vbscript/uVbLocale.h"
#include "scripting/vbscript/uVbParser.h"

#include <QSet>

namespace {

// Deep enough for real recursion, shallow enough for the main thread's stack.
constexpr int kMaxDepth = 1000;

// Number is 0 and Fatal is set, so ExecBlock's Resume Next handler rethrows the error instead of
// recording it in Err.
[[noreturn]] void Fatal(const QString &description)
{
    EVbError e;
    e.Number = 0;
    e.Description = description;
    e.Fatal = true;
    throw e;
}

// Integer counters keep Integer or Long values without touching the string and object members.
inline void StoreInt(TVbValue &v, long long x, bool integerType)
{
    // Integer only when the loop is Integer-typed and the value fits 16 bits; for example, 40000
    // becomes Long even in an Integer loop.
    const TVbType t = integerType && x >= -32768 && x <= 32767 ? TVbType::Integer : TVbType::Long;
    // A held String, Object or Array is first replaced by a fresh value, so its contents are
    // dropped rather than left behind an integer type tag.
    if (v.type != TVbType::String && v.type != TVbType::Object && v.type != TVbType::Array) {
        v.type = t;
        v.i = int32_t(x);
    } else {
        v = TVbValue();
        v.type = t;
        v.i = int32_t(x);
    }
}

bool IsIntLike(const TVbValue &v)
{
    // Byte counts as integer-like, so a For loop with Byte bounds takes the exact integer path.
    return v.type == TVbType::Integer || v.type == TVbType::Long || v.type == TVbType::Byte;
}

} // namespace

TVbInterpreter::TVbInterpreter() : m_err(std::make_shared<TVbErrObject>())
{
    // Code starts in the global frame; CallProc and TGlobalEntry switch away from it and back.
    m_frame = &m_global;
    vblocale::Reset(); // every script starts in the default locale
}

TVbInterpreter::~TVbInterpreter()
{
    // The terminate list is shared with every instance CreateInstance made, so it can outlive the
    // interpreter.
    m_terminates->closing = true; // nothing runs while the engine is taken down
}

void TVbInterpreter::RunTerminates()
{
    // This is a re-entrancy guard: instances released by a terminator only join the queue, and the
    // outer loop drains them instead of recursing. TDone clears the flag even when a terminator
    // throws.
    if (m_inTerminate) return;
    m_inTerminate = true;
    struct TDone {
        bool &flag;
        ~TDone() { flag = false; }
    } done{m_inTerminate};
    // Items are taken from the front and removed before their terminator runs, so a throwing
    // terminator is not retried and the rest stay queued.
    while (!m_terminates->items.empty()) {
        auto item = std::move(m_terminates->items.front());
        m_terminates->items.erase(m_terminates->items.begin());
        // The instance comes back for the call only; released again, it does not run it twice.
        auto inst = std::make_shared<TVbInstance>(item.first);
        // The queued fields go back into the temporary instance so the terminator sees the
        // object's last state.
        inst->Fields = std::move(item.second);
        TVbArgs none;
        CallProc(*item.first->terminate, inst.get(), none);
    }
}

void TVbInterpreter::StartClock(int limitMs)
{
    // A limit of zero or less switches the timeout off in CheckInterrupt.
    m_limitMs = limitMs;
    m_clock.start();
    m_waitedMs = 0;
    m_waitDepth = 0;
    m_ticks = 0;
}

TVbInterpreter::TUserWait::TUserWait(TVbInterpreter &vm) : m_vm(vm)
{
    // Waits nest, so only the outermost one records its start; with no clock started the start is
    // 0.
    if (m_vm.m_waitDepth++ == 0) m_vm.m_waitStart = m_vm.m_clock.isValid() ? m_vm.m_clock.elapsed() : 0;
}

TVbInterpreter::TUserWait::~TUserWait()
{
    // Only when the outermost wait ends is its span added to the time excluded from the limit.
    if (--m_vm.m_waitDepth == 0 && m_vm.m_clock.isValid()) m_vm.m_waitedMs += m_vm.m_clock.elapsed() - m_vm.m_waitStart;
}

void TVbInterpreter::CheckInterrupt()
{
    // The flag is cleared before throwing so the next run does not stop at once; the relaxed load
    // keeps the frequent check cheap.
    if (InterruptFlag && InterruptFlag->load(std::memory_order_relaxed)) {
        InterruptFlag->store(false);
        Fatal(Msg(msg::ScriptStopped));
    }
    // Only running time counts: the time the user takes to answer a dialog does not.
    if (m_limitMs > 0 && (++m_ticks & 255) == 0 && m_clock.elapsed() - m_waitedMs > m_limitMs)
        Fatal(FormatMsg(msg::ScriptTimedOut, {(m_limitMs + 999) / 1000}));
}

void TVbInterpreter::AddNamedItem(const QString &name)
{
    // Names compare without case. Re-adding a name replaces the entry at the same index, so slots
    // already bound to it stay right, and fetched is cleared so the host is asked again.
    const QString key = name.toLower();
    if (m_itemIndex.contains(key)) {
        m_items[size_t(m_itemIndex.value(key))] = TItem{name, {}, false};
        return;
    }
    m_itemIndex.insert(key, int(m_items.size()));
    m_items.push_back(TItem{name, {}, false});
}

TVbValue TVbInterpreter::ItemObject(int index)
{
    TItem &item = m_items[size_t(index)];
    // The host object is fetched from Site on first use and cached. With no Site or no host
    // object, 424 is raised and nothing is cached, so a later use asks again.
    if (!item.fetched) {
        const TScriptObject host = Site ? Site->GetItemInfo(item.name) : TScriptObject();
        if (!host) VbThrow(424, item.name);
        item.object = TVbValue::Obj(std::make_shared<THostObjectWrapper>(host));
        item.fetched = true;
    }
    return item.object;
}

TVbValue &TVbInterpreter::DeclareGlobal(const QString &name)
{
    // An existing global is returned as is, so declaring a name twice keeps its value.
    const QString key = name.toLower();
    auto it = m_globalIndex.constFind(key);
    if (it != m_globalIndex.constEnd()) return m_globals[size_t(*it)];
    m_globalIndex.insert(key, int(m_globals.size()));
    m_globals.emplace_back();
    return m_globals.back();
}

void TVbInterpreter::Run(std::unique_ptr<TVbUnit> unit)
{
    // A class key seen again replaces the older class.
    for (auto &c : unit->classes) m_classes.insert(c->key, c);
    for (auto &p : unit->procs) {
        auto it = m_procIndex.constFind(p->key);
        // A redefined procedure keeps its index, so nodes already bound to that Proc slot call the
        // new body.
        if (it != m_procIndex.constEnd()) m_procs[size_t(*it)] = p; // a later text redefines it
        else {
            m_procIndex.insert(p->key, int(m_procs.size()));
            m_procs.push_back(p);
        }
    }
    // Globals are declared before any statement runs, so Bind finds them even when their Dim comes
    // later in the text.
    for (const QString &g : unit->globalNames) DeclareGlobal(g);
    // The global code is needed only while it runs; procedures and classes live on in the tables.
    TGlobalEntry entry(*this);
    ExecBlock(unit->code);
}

// Entering global code or a function by name, possibly from inside a running script (a host
// call): the running frame and its state come back afterwards.
TVbInterpreter::TGlobalEntry::TGlobalEntry(TVbInterpreter &vm)
    : m_vm(vm), m_frame(vm.m_frame), m_depth(vm.m_depth), m_resumeNext(vm.m_global.resumeNext),
      m_with(std::move(vm.m_global.with))
{
    // The global frame's Resume Next flag and With stack are moved aside, so nested global code
    // starts with neither. The destructor puts them back.
    vm.m_frame = &vm.m_global;
    vm.m_global.resumeNext = false;
    vm.m_global.with.clear();
}

TVbInterpreter::TGlobalEntry::~TGlobalEntry()
{
    m_vm.m_frame = m_frame;
    // Depth is restored too, so an error thrown through a deep call chain leaves m_depth as it was
    // before entry.
    m_vm.m_depth = m_depth;
    m_vm.m_global.resumeNext = m_resumeNext;
    m_vm.m_global.with = std::move(m_with);
}

bool TVbInterpreter::HasProc(const QString &name) const
{
    return m_procIndex.contains(name.toLower());
}

std::shared_ptr<TVbProc> TVbInterpreter::FindProc(const QString &name) const
{
    auto it = m_procIndex.constFind(name.toLower());
    return it == m_procIndex.constEnd() ? nullptr : m_procs[size_t(*it)];
}

TVbValue TVbInterpreter::CallByName(const QString &name, TVbArgs &args)
{
    auto it = m_procIndex.constFind(name.toLower());
    // An unknown name raises 35; a wrong argument count is caught later by CallProc as 450.
    if (it == m_procIndex.constEnd()) VbThrow(35, name);
    TGlobalEntry entry(*this);
    const std::shared_ptr<TVbProc> proc = m_procs[size_t(*it)];
    return CallProc(*proc, nullptr, args);
}

TVbValue TVbInterpreter::EvalText(const QString &text)
{
    // Parsing against the current procedure lets the expression bind to its locals; the parser
    // takes a non-const pointer.
    const TVbAstP tree = VbParseExpression(text, const_cast<TVbProc *>(m_frame->proc));
    return Eval(*tree);
}

void TVbInterpreter::ExecuteText(const QString &text, bool localScope)
{
    std::unique_ptr<TVbUnit> unit = std::make_unique<TVbUnit>(VbParse(text));
    for (auto &c : unit->classes) m_classes.insert(c->key, c);
    for (auto &p : unit->procs) {
        auto it = m_procIndex.constFind(p->key);
        if (it != m_procIndex.constEnd()) m_procs[size_t(*it)] = p;
        else {
            m_procIndex.insert(p->key, int(m_procs.size()));
            m_procs.push_back(p);
        }
    }
    // With localScope at global level, the text falls through to the global path below.
    if (localScope && m_frame->proc) {
        // The statements see the procedure's variables; names it does not have stay dynamic.
        VbBindInScope(unit->code, const_cast<TVbProc &>(*m_frame->proc));
        // Dims of names that are not the procedure's locals get frame-implicit entries, so VarRef
        // finds them there instead of creating globals; try_emplace keeps a value already present.
        for (const TVbAstP &s : unit->code)
            if (s->kind == TVbNode::Dim)
                for (const TVbAstP &v : s->args)
                    if (v->bind != TVbBind::Local) m_frame->implicits.try_emplace(v->key);
        ExecBlock(unit->code);
        return;
    }
    // Unlike Run, this path keeps the global frame's Resume Next flag and With stack.
    for (const QString &g : unit->globalNames) DeclareGlobal(g);
    TFrame *saved = m_frame;
    m_frame = &m_global;
    struct TRestore {
        TVbInterpreter *vm;
        TFrame *frame;
        ~TRestore() { vm->m_frame = frame; }
    } restore{this, saved};
    ExecBlock(unit->code);
}

TVbValue TVbInterpreter::CallProc(const TVbProc &proc, TVbInstance *me, TVbArgs &args)
{
    // The checks run in order: interrupt, argument count (450), depth limit (28), then native
    // stack.
    CheckInterrupt();
    if (args.size() != proc.params.size()) VbThrow(450, proc.name);
    if (m_depth >= kMaxDepth) VbThrow(28);
    VbCheckStack();
    TFrame frame;
    frame.proc = &proc;
    frame.me = me;
    // Holding the instance keeps it alive for the whole call, even if the body drops the last
    // other reference.
    std::shared_ptr<TVbObject> keepMe = me ? me->shared_from_this() : nullptr;
    // There are at least as many slots as parameters, so every parameter has storage.
    const size_t n = size_t(std::max(proc.localCount, int(proc.params.size())));
    frame.storage.resize(n);
    frame.vars.resize(n);
    for (size_t i = 0; i < n; ++i) frame.vars[i] = &frame.storage[i];
    for (size_t i = 0; i < proc.params.size(); ++i) {
        TVbArg &a = args[i];
        // A missing argument leaves its slot Empty.
        if (a.missing) continue;
        // ByRef aliases a slot only when the argument points at a caller variable; an expression
        // result is always passed as a copy. A temporary is moved unless it is an array, and
        // arrays and ByVal variables are copied with CopyForAssign.
        if (proc.params[i].byRef && a.ref != &a.tmp) frame.vars[i] = a.ref;
        else if (a.ref == &a.tmp && a.tmp.type != TVbType::Array) frame.storage[i] = std::move(a.tmp);
        else frame.storage[i] = vbv::CopyForAssign(*a.ref);
    }
    TFrame *saved = m_frame;
    // The caller's position is restored only on a normal return; a throw leaves CurLine at the
    // failing statement inside the procedure.
    const int line = CurLine, col = CurCol;
    m_frame = &frame;
    ++m_depth;
    struct TRestore {
        TVbInterpreter *vm;
        TFrame *frame;
        ~TRestore()
        {
            vm->m_frame = frame;
            --vm->m_depth;
        }
    } restore{this, saved};
    ExecBlock(proc.body);
    CurLine = line;
    CurCol = col;
    // The frame is about to go, so the result is moved out. A Sub has no result slot and returns
    // Empty.
    if (proc.resultSlot >= 0) return std::move(*frame.vars[size_t(proc.resultSlot)]);
    return {};
}

std::shared_ptr<TVbObject> TVbInterpreter::CreateInstance(const QString &key, const QString &name)
{
    const std::shared_ptr<TVbClass> cls = m_classes.value(key);
    // A script class named RegExp takes precedence, because the table is searched first.
    if (!cls && key == QLatin1String("regexp")) return VbCreateRegExp();
    if (!cls) VbThrow(506, name);
    auto inst = std::make_shared<TVbInstance>(cls, m_terminates);
    // Class_Initialize runs with no arguments before the instance is returned; if it throws, the
    // instance is dropped.
    if (cls->initialize) {
        TVbArgs none;
        CallProc(*cls->initialize, inst.get(), none);
    }
    return inst;
}

std::shared_ptr<TVbObject> TVbInterpreter::CreateObject(const QString &progId)
{
    if (std::shared_ptr<TVbObject> object = VbCreateSharedObject(progId, AllowFileSystem)) return object;
    VbThrow(429, progId);
}

// ---------------------------------------------------------------- statements

TVbInterpreter::TFlow TVbInterpreter::ExecBlock(const TVbBlock &block)
{
    for (const TVbAstP &s : block) {
        TFlow flow;
        // The try block is entered only under Resume Next, so the normal path pays nothing for it.
        if (m_frame->resumeNext) {
            try {
                flow = Exec(*s);
            } catch (const EVbError &e) {
                // The flag is re-checked because the failing statement may itself have turned
                // Resume Next off, for example an If body that runs On Error GoTo 0 and then
                // fails.
                if (e.Fatal || !m_frame->resumeNext) throw;
                ThrowIfStopped();
                m_err->Set(e);
                continue;
            }
        } else {
            flow = Exec(*s);
        }
        // Pending terminators run between statements, not in the middle of an expression. After a
        // skipped error they wait for the next statement that completes.
        if (!m_terminates->items.empty()) RunTerminates();
        if (flow != TFlow::Normal) return flow;
    }
    return TFlow::Normal;
}

TVbInterpreter::TFlow TVbInterpreter::Exec(const TVbAst &s)
{
    // The position is set first, so any error raised by this statement reports it.
    VbCheckStack();
    CurLine = s.line;
    CurCol = s.col;
    switch (s.kind) {
    case TVbNode::Assign: {
        TVbValue v = Eval(*s.b);
        Assign(*s.a, std::move(v), s.flag);
        return TFlow::Normal;
    }
    case TVbNode::Append: {
        TVbValue rhs = Eval(*s.b);
        // Only plain variables get the in-place path; VarRef with create may declare the name
        // implicitly.
        TVbValue *var = (s.a->bind == TVbBind::Local || s.a->bind == TVbBind::Global || s.a->bind == TVbBind::Field ||
                         s.a->bind == TVbBind::Unresolved)
                            ? VarRef(*s.a, true)
                            : nullptr;
        // Fast path: when s already holds "ab", s = s & "x" appends in place. A non-string
        // variable or a Null right side falls back to Concat and a full Assign.
        if (var && var->type == TVbType::String && !rhs.IsNull()) {
            const QString right = rhs.type == TVbType::String ? rhs.s : vbv::ToString(rhs);
            VbCheckLength(var->s.size() + right.size());
            var->s.append(right);
            return TFlow::Normal;
        }
        TVbValue left = var ? *var : Eval(*s.a);
        Assign(*s.a, vbv::Concat(left, rhs), false);
        return TFlow::Normal;
    }
    case TVbNode::CallStmt: {
        // The call is evaluated before the check, so errors raised by the conversion itself come
        // first.
        Eval(*s.a);
        // The conversions are not procedures to the native engine: Call refuses them.
        static const QSet<QString> conversions = {
            QStringLiteral("cbool"), QStringLiteral("cbyte"), QStringLiteral("ccur"), QStringLiteral("cdate"),
            QStringLiteral("cdbl"), QStringLiteral("cint"), QStringLiteral("clng"), QStringLiteral("csng"),
            QStringLiteral("cstr")};
        if (s.flag && s.a->kind == TVbNode::Name && s.a->bind == TVbBind::Builtin && conversions.contains(s.a->key))
            VbThrow(458);
        return TFlow::Normal;
    }
    case TVbNode::Dim:
        ExecDim(s);
        return TFlow::Normal;
    case TVbNode::ReDim:
        ExecReDim(s);
        return TFlow::Normal;
    case TVbNode::Erase:
        ExecErase(s);
        return TFlow::Normal;
    case TVbNode::If:
        return ExecIf(s);
    case TVbNode::Select:
        return ExecSelect(s);
    case TVbNode::For:
        return ExecFor(s);
    case TVbNode::ForEach:
        return ExecForEach(s);
    case TVbNode::Do:
        return ExecDo(s);
    case TVbNode::While:
        // A failing While condition is not caught here; it propagates to the enclosing ExecBlock.
        while (EvalCondition(*s.a)) {
            const TFlow f = ExecBlock(s.body);
            if (f != TFlow::Normal) return f;
            CheckInterrupt();
        }
        return TFlow::Normal;
    case TVbNode::With: {
        TVbValue obj;
        const bool made = TryHeader([&] {
            obj = Eval(*s.a);
            // Nothing is only refused once the body uses it.
            if (!obj.IsObject() || (!obj.obj && !s.body.empty())) VbThrow(424);
        });
        // A header that gives Nothing with an empty body returns without pushing anything.
        if (made && !obj.obj) return TFlow::Normal;
        // Under On Error Resume Next a failed header still runs the body, with no object: each
        // member use in it raises 424 and is skipped like any failing statement.
        if (!made) obj = TVbValue::Obj(nullptr);
        // The With stack belongs to the frame; TPop pops even when the body throws.
        m_frame->with.push_back(std::move(obj));
        TFrame *frame = m_frame;
        struct TPop {
            TFrame *f;
            ~TPop() { f->with.pop_back(); }
        } pop{frame};
        return ExecBlock(s.body);
    }
    case TVbNode::Exit:
        switch (TVbExit(s.op)) {
        case TVbExit::Do: return TFlow::ExitDo;
        case TVbExit::For: return TFlow::ExitFor;
        // Every other exit kind ends the procedure.
        default: return TFlow::ExitProc;
        }
    case TVbNode::OnError:
        // Both forms of On Error clear Err.
        m_frame->resumeNext = s.flag;
        m_err->Clear();
        return TFlow::Normal;
    default:
        return TFlow::Normal;
    }
}

TVbInterpreter::TFlow TVbInterpreter::ExecIf(const TVbAst &s)
{
    for (const TVbAstP &clause : s.args) {
        bool condition = true;
        // A clause without a condition is the Else. When its header fails under Resume Next,
        // TryHeader returns false, so that clause's body runs.
        if (clause->a && TryHeader([&] { condition = EvalCondition(*clause->a); }) && !condition) continue;
        return ExecBlock(clause->body);
    }
    return TFlow::Normal;
}

TVbInterpreter::TFlow TVbInterpreter::ExecSelect(const TVbAst &s)
{
    // The subject is a value held aside, never a literal: a number and a string case compare
    // unequal rather than being converted.
    TVbValue test;
    if (!TryHeader([&] { test = Eval(*s.a); }))
        return s.args.empty() ? TFlow::Normal : ExecBlock(s.args.front()->body);
    const bool subjectLiteral = false;
    for (const TVbAstP &clause : s.args) {
        // A clause with flag set matches without testing; otherwise its tests run until one
        // matches.
        bool match = clause->flag;
        for (size_t i = 0; !match && i < clause->args.size(); ++i) {
            const TVbAst &t = *clause->args[i];
            // Each test sets the position, so an error points at that Case expression.
            CurLine = t.line;
            CurCol = t.col;
            if (t.kind == TVbNode::CaseRange) {
                const int lo = vbv::Compare(test, Eval(*t.a), subjectLiteral, t.a->literal);
                const int hi = vbv::Compare(test, Eval(*t.b), subjectLiteral, t.b->literal);
                // Compare returns 2 when values cannot be compared, and such a test never matches.
                // For example, Case 1 To 5 with subject 3 gives lo 1 and hi -1, which is a match.
                match = lo != 2 && hi != 2 && lo >= 0 && hi <= 0;
            } else if (t.kind == TVbNode::CaseIs) {
                const int c = vbv::Compare(test, Eval(*t.a), subjectLiteral, t.a->literal);
                if (c == 2) continue;
                switch (t.op) {
                case TVbOp::Eq: match = c == 0; break;
                case TVbOp::Ne: match = c != 0; break;
                case TVbOp::Lt: match = c < 0; break;
                case TVbOp::Gt: match = c > 0; break;
                case TVbOp::Le: match = c <= 0; break;
                case TVbOp::Ge: match = c >= 0; break;
                default: break;
                }
            } else {
                const TVbValue v = Eval(t);
                // Two objects are compared by identity.
                if (test.IsObject() && v.IsObject()) match = vbv::StrictEqual(test, v);
                else match = vbv::Compare(test, v, subjectLiteral, t.literal) == 0;
            }
        }
        if (match) return ExecBlock(clause->body);
    }
    return TFlow::Normal;
}

TVbInterpreter::TFlow TVbInterpreter::BodyOnce(const TVbBlock &body, TFlow exit)
{
    const TFlow f = ExecBlock(body);
    // Only this loop's own Exit kind is absorbed; ExitProc and other kinds propagate.
    return f == exit ? TFlow::Normal : f;
}

TVbInterpreter::TFlow TVbInterpreter::ExecFor(const TVbAst &s)
{
    TVbValue *var = nullptr;
    TVbValue from, to, step;
    // Bounds and step are evaluated once, before the first pass. A failing header under Resume
    // Next runs the body once.
    if (!TryHeader([&] {
            var = VarRef(*s.a, true);
            if (!var) VbThrow(501, s.a->name);
            from = vbv::ToNumeric(Eval(*s.b));
            to = vbv::ToNumeric(Eval(*s.c));
            step = s.d ? vbv::ToNumeric(Eval(*s.d)) : TVbValue::Integer(1);
            if (from.IsNull() || to.IsNull() || step.IsNull()) VbThrow(94);
        }))
        return BodyOnce(s.body, TFlow::ExitFor);
    if (IsIntLike(from) && IsIntLike(to) && IsIntLike(step)) {
        const bool integerType = from.type != TVbType::Long && to.type != TVbType::Long && step.type != TVbType::Long;
        // long long arithmetic lets overflow be detected before storing. For example, For i = 1 To
        // 10 Step 3 visits 1, 4, 7, 10 and then stops at 13.
        long long i = from.i;
        const long long last = to.i, st = step.i;
        StoreInt(*var, i, integerType);
        for (;;) {
            if (st >= 0 ? i > last : i < last) break;
            const TFlow f = ExecBlock(s.body);
            if (f == TFlow::ExitFor) break;
            if (f != TFlow::Normal) return f;
            CheckInterrupt();
            // The counter is re-read each pass, so assignments to it in the body move the loop; a
            // non-integer value is truncated.
            i = IsIntLike(*var) ? var->i : (long long)vbv::ToDouble(*var);
            i += st;
            // Going past the Long range ends the loop instead of wrapping: From 2147483640 To
            // 2147483647 Step 10 runs once.
            if (i > 2147483647LL || i < -2147483648LL) break;
            StoreInt(*var, i, integerType);
        }
        return TFlow::Normal;
    }
    double i = vbv::ToDouble(from);
    const double last = vbv::ToDouble(to), st = vbv::ToDouble(step);
    // A Date start keeps the counter a Date; all other non-integer loops count in Double.
    const bool isDate = from.type == TVbType::Date;
    *var = isDate ? TVbValue::Date(i) : TVbValue::Double(i);
    for (;;) {
        if (st >= 0 ? i > last : i < last) break;
        const TFlow f = ExecBlock(s.body);
        if (f == TFlow::ExitFor) break;
        if (f != TFlow::Normal) return f;
        CheckInterrupt();
        i = vbv::ToDouble(*var) + st;
        *var = isDate ? TVbValue::Date(i) : TVbValue::Double(i);
    }
    return TFlow::Normal;
}

TVbInterpreter::TFlow TVbInterpreter::ExecForEach(const TVbAst &s)
{
    std::vector<TVbValue> items;
    if (!TryHeader([&] {
            const TVbValue coll = Eval(*s.b);
            if (coll.IsArray()) {
                // The elements are copied up front, so changes to the array inside the loop do not
                // change what is visited.
                if (coll.arr) items = coll.arr->data;
            } else if (coll.IsObject() && coll.obj) {
                // An object that cannot enumerate raises 451, as does anything that is neither an
                // array nor an object.
                if (!coll.obj->Enumerate(items)) VbThrow(451);
            } else {
                VbThrow(451);
            }
        }))
        return BodyOnce(s.body, TFlow::ExitFor);
    for (TVbValue &item : items) {
        TVbValue *var = VarRef(*s.a, true);
        if (!var) VbThrow(501, s.a->name);
        *var = std::move(item);
        const TFlow f = ExecBlock(s.body);
        if (f == TFlow::ExitFor) break;
        if (f != TFlow::Normal) return f;
        CheckInterrupt();
    }
    return TFlow::Normal;
}

TVbInterpreter::TFlow TVbInterpreter::ExecDo(const TVbAst &s)
{
    const TVbDoKind kind = TVbDoKind(s.op);
    // Under On Error Resume Next a failing condition goes on into the body once; a failing
    // condition at the end leaves the loop.
    auto test = [&](bool until, bool &go) {
        bool c = false;
        // The lambda returns false when the condition itself failed under Resume Next.
        if (!TryHeader([&] { c = EvalCondition(*s.a); })) return false;
        go = until ? !c : c;
        return true;
    };
    // A kind with neither a Pre nor a Post test repeats until Exit Do, another exit flow, or
    // CheckInterrupt throws.
    for (;;) {
        bool go = true;
        if ((kind == TVbDoKind::PreWhile || kind == TVbDoKind::PreUntil) && !test(kind == TVbDoKind::PreUntil, go))
            return BodyOnce(s.body, TFlow::ExitDo);
        if (!go) break;
        const TFlow f = ExecBlock(s.body);
        if (f == TFlow::ExitDo) break;
        if (f != TFlow::Normal) return f;
        CheckInterrupt();
        if ((kind == TVbDoKind::PostWhile || kind == TVbDoKind::PostUntil) &&
            (!test(kind == TVbDoKind::PostUntil, go) || !go))
            break;
    }
    return TFlow::Normal;
}

static std::shared_ptr<TVbArray> MakeArray(const std::vector<int> &upper)
{
    auto a = std::make_shared<TVbArray>();
    a->upper = upper;
    // An upper bound of -1 gives a dimension with no elements; anything lower raises 9. The count
    // is checked after each multiply, so 7 is raised before it can grow further. Dim a(2,3) gives
    // 3*4 = 12.
    size_t count = 1;
    for (int u : upper) {
        if (u < -1) VbThrow(9);
        count *= size_t(u + 1);
        if (count > kVbMaxArrayElements) VbThrow(7);
    }
    // No dimensions means an undimensioned dynamic array with no elements.
    if (upper.empty()) count = 0;
    a->data.resize(count);
    return a;
}

void TVbInterpreter::ExecDim(const TVbAst &s)
{
    for (const TVbAstP &v : s.args) {
        TVbValue *p;
        if (v->bind == TVbBind::Local) p = m_frame->vars[size_t(v->slot)];
        else if (m_frame->proc) p = &m_frame->implicits[v->key]; // Dim in code run by Execute
        else {
            p = &DeclareGlobal(v->name);
            Bind(*v);
        }
        if (!v->hasArgs) continue;
        // A variable that already holds an array keeps it, so a Dim reached again, for example in
        // a loop, does not reset the data.
        if (p->IsArray()) continue;
        std::vector<int> upper;
        for (const TVbAstP &b : v->args) upper.push_back(vbv::ToLong(Eval(*b)));
        auto a = MakeArray(upper);
        // Only Dim with bounds makes a fixed array; Dim a() stays resizable.
        a->fixed = !upper.empty();
        *p = TVbValue::Arr(a);
    }
}

void TVbInterpreter::ExecReDim(const TVbAst &s)
{
    for (const TVbAstP &v : s.args) {
        // ReDim declares the array when the name is new, even under Option Explicit.
        TVbValue *p = VarRef(*v, false);
        if (!p && v->bind == TVbBind::Unresolved) {
            if (m_frame->proc) p = &m_frame->implicits[v->key];
            else {
                p = &DeclareGlobal(v->name);
                Bind(*v);
            }
        }
        if (!p) VbThrow(501, v->name);
        std::vector<int> upper;
        for (const TVbAstP &b : v->args) upper.push_back(vbv::ToLong(Eval(*b)));
        // The bounds are evaluated before the fixed check, so errors in them come first.
        if (p->IsArray() && p->arr && p->arr->fixed) VbThrow(10);
        auto a = MakeArray(upper);
        // Preserve needs the same number of dimensions and the same bounds in all but the last.
        // The first dimension varies fastest, so a flat copy keeps indexes: a(1,2) to a(1,4) keeps
        // elements 0 to 5 in place.
        if (s.flag && p->IsArray() && p->arr) {
            const TVbArray &old = *p->arr;
            if (!old.upper.empty()) {
                if (old.upper.size() != upper.size()) VbThrow(9);
                for (size_t d = 0; d + 1 < upper.size(); ++d)
                    if (old.upper[d] != upper[d]) VbThrow(9);
                const size_t keep = std::min(old.data.size(), a->data.size());
                for (size_t i = 0; i < keep; ++i) a->data[i] = old.data[i];
            }
        }
        *p = TVbValue::Arr(a);
    }
}

void TVbInterpreter::ExecErase(const TVbAst &s)
{
    TVbValue *p = VarRef(*s.a, false);
    if (!p || !p->IsArray()) VbThrow(13, s.a->name);
    // A fixed array keeps its shape with its elements reset to Empty. A dynamic one becomes an
    // array with no dimensions, so indexing it raises 9.
    if (p->arr && p->arr->fixed) {
        for (TVbValue &e : p->arr->data) e = TVbValue();
    } else {
        *p = TVbValue::Arr(std::make_shared<TVbArray>());
    }
}

// ---------------------------------------------------------------- variables

void TVbInterpreter::Bind(const TVbAst &n)
{
    // The binding is written into the shared tree so each node is looked up once. Globals win over
    // procedures, then named items, then builtins; with no match the node stays Unresolved.
    TVbAst &m = const_cast<TVbAst &>(n);
    auto g = m_globalIndex.constFind(n.key);
    if (g != m_globalIndex.constEnd()) {
        m.bind = TVbBind::Global;
        m.slot = *g;
        return;
    }
    auto p = m_procIndex.constFind(n.key);
    if (p != m_procIndex.constEnd()) {
        m.bind = TVbBind::Proc;
        m.slot = *p;
        return;
    }
    auto it = m_itemIndex.constFind(n.key);
    if (it != m_itemIndex.constEnd()) {
        m.bind = TVbBind::Item;
        m.slot = *it;
        return;
    }
    if (const TVbBuiltin *b = VbFindBuiltin(n.key)) {
        m.bind = TVbBind::Builtin;
        m.builtin = b;
    }
}

TVbValue *TVbInterpreter::VarRef(const TVbAst &n, bool create)
{
    switch (n.bind) {
    case TVbBind::Local: return m_frame->vars[size_t(n.slot)];
    case TVbBind::Field: return &m_frame->me->Fields[size_t(n.slot)];
    case TVbBind::Global: return &m_globals[size_t(n.slot)];
    case TVbBind::Unresolved: break;
    default: return nullptr;
    }
    // An Unresolved name first looks in the frame's implicits, then tries Bind. A Proc, Item or
    // Builtin binding gives nullptr.
    if (m_frame->proc) {
        auto it = m_frame->implicits.find(n.key);
        if (it != m_frame->implicits.end()) return &it->second;
    }
    Bind(n);
    if (n.bind == TVbBind::Global) return &m_globals[size_t(n.slot)];
    // Without create, an unknown name returns nullptr and declares nothing. With Option Explicit
    // it raises 500.
    if (n.bind != TVbBind::Unresolved || !create) return nullptr;
    if (n.explicitNames) VbThrow(500, n.name);
    if (m_frame->proc) return &m_frame->implicits[n.key];
    // At global level the name is declared and rebound, so later lookups take the Global case
    // directly.
    TVbValue &v = DeclareGlobal(n.name);
    Bind(n);
    return &v;
}

TVbValue *TVbInterpreter::ElementRef(TVbArray &a, const TVbArgs &indexes)
{
    if (indexes.size() != a.upper.size()) VbThrow(9);
    size_t offset = 0, mul = 1;
    // Lower bounds are 0 and the first index varies fastest: in a(1,2), element (1,2) is at offset
    // 1 + 2*2 = 5.
    for (size_t d = 0; d < indexes.size(); ++d) {
        if (indexes[d].missing) VbThrow(9);
        const int32_t i = vbv::ToLong(*indexes[d].ref);
        if (i < 0 || i > a.upper[d]) VbThrow(9);
        offset += size_t(i) * mul;
        mul *= size_t(a.upper[d] + 1);
    }
    // `a()` on a dynamic array never dimensioned has no element at all.
    if (offset >= a.data.size()) VbThrow(9);
    return &a.data[offset];
}

TVbValue TVbInterpreter::LetValue(TVbValue v)
{
    if (!v.IsObject()) return v;
    // An object is read through its default member with Get. Nothing raises 91, and a default that
    // is itself an object raises 438.
    if (!v.obj) VbThrow(91);
    TVbArgs none;
    TVbValue r = v.obj->Invoke(*this, QString(), QString(), TVbCall::Get, none);
    if (r.IsObject()) VbThrow(438);
    return r;
}

// Mid(var, start[, length]) = text: the characters from Start are replaced by those of Text, as
// many as Length allows and never past the end of the variable's string.
void TVbInterpreter::AssignMid(const TVbAst &target, const TVbValue &value)
{
    if (target.args.size() < 2 || target.args.size() > 3) VbThrow(450, target.name);
    TVbValue *var = VarRef(*target.args[0], true);
    if (!var) VbThrow(424);
    const int start = vbv::ToLong(Eval(*target.args[1]));
    const int length = target.args.size() == 3 ? vbv::ToLong(Eval(*target.args[2])) : -1;
    // The variable and positions are resolved before the Null check. For example, s = "abcdef" and
    // Mid(s,2,3) = "XYZW" gives n = min(4, 5, 3) = 3, so s becomes "aXYZef".
    if (var->IsNull() || value.IsNull()) VbThrow(94);
    if (start < 1 || (target.args.size() == 3 && length < 0)) VbThrow(5);
    QString text = vbv::ToString(*var);
    // Start may be at most the string's length; length 0 replaces nothing.
    if (start > text.size()) VbThrow(5);
    const QString with = vbv::ToString(value);
    qsizetype n = std::min<qsizetype>(with.size(), text.size() - (start - 1));
    if (length >= 0) n = std::min<qsizetype>(n, length);
    text.replace(start - 1, n, with.left(n));
    *var = TVbValue::Str(text);
}

void TVbInterpreter::Assign(const TVbAst &target, TVbValue value, bool isSet)
{
    if (isSet) {
        // Set needs an object (424). Let on an object first reads its default value.
        if (!value.IsObject()) VbThrow(424);
    } else if (value.IsObject()) {
        value = LetValue(std::move(value));
    }
    const TVbCall kind = isSet ? TVbCall::Set : TVbCall::Let;
    switch (target.kind) {
    case TVbNode::Name: {
        // A property of the current instance is called through InvokeMember, with the value as the
        // last argument.
        if (target.bind == TVbBind::MeProc) {
            TVbArgs args;
            BuildArgs(target.args, args);
            PushValue(args, std::move(value));
            m_frame->me->InvokeMember(*this, target.name, target.key, kind, args, true);
            return;
        }
        // An unresolved mid with arguments is bound now, so a builtin binding routes to AssignMid.
        if (target.key == QLatin1String("mid") && target.hasArgs && target.bind == TVbBind::Unresolved) Bind(target);
        if (target.bind == TVbBind::Builtin && target.key == QLatin1String("mid") && target.hasArgs) {
            AssignMid(target, value);
            return;
        }
        TVbValue *p = VarRef(target, true);
        if (!p) {
            // A named item with arguments assigns to the host object's default member.
            if (target.bind == TVbBind::Item && target.hasArgs) {
                TVbValue obj = ItemObject(target.slot);
                TVbArgs args;
                BuildArgs(target.args, args);
                PushValue(args, std::move(value));
                obj.obj->Invoke(*this, QString(), QString(), kind, args);
                return;
            }
            VbThrow(501, target.name);
        }
        if (!target.hasArgs) {
            // Arrays are assigned as copies, so two variables never share array data.
            if (value.IsArray()) *p = vbv::CopyForAssign(value);
            else *p = std::move(value);
            return;
        }
        if (p->IsArray() && p->arr) {
            TVbArgs idx;
            BuildArgs(target.args, idx);
            // Holding the array keeps the element alive while the value is stored.
            std::shared_ptr<TVbArray> keep = p->arr;
            TVbValue *e = ElementRef(*keep, idx);
            *e = value.IsArray() ? vbv::CopyForAssign(value) : std::move(value);
            return;
        }
        if (p->IsObject()) {
            if (!p->obj) VbThrow(91);
            std::shared_ptr<TVbObject> obj = p->obj;
            TVbArgs args;
            BuildArgs(target.args, args);
            PushValue(args, std::move(value));
            obj->Invoke(*this, QString(), QString(), kind, args);
            return;
        }
        VbThrow(13, target.name);
    }
    case TVbNode::Member: {
        std::shared_ptr<TVbObject> obj = EvalObject(target.a.get());
        TVbArgs args;
        BuildArgs(target.args, args);
        PushValue(args, std::move(value));
        obj->Invoke(*this, target.name, target.key, kind, args);
        return;
    }
    case TVbNode::Index: {
        // f(a)(b) = v: the default member of the object the first part gives.
        const TVbValue held = Eval(*target.a);
        if (!held.IsObject()) VbThrow(501);
        if (!held.obj) VbThrow(91);
        TVbArgs args;
        BuildArgs(target.args, args);
        PushValue(args, std::move(value));
        held.obj->Invoke(*this, QString(), QString(), kind, args);
        return;
    }
    default:
        VbThrow(501);
    }
}

void TVbInterpreter::PushValue(TVbArgs &args, TVbValue value)
{
    // BuildArgs reserved room for one more: the references into the vector stay valid.
    if (args.size() == args.capacity()) {
        TVbArgs moved;
        moved.reserve(args.size() + 1);
        for (TVbArg &a : args) {
            const bool own = a.ref == &a.tmp;
            moved.push_back(std::move(a));
            if (own) moved.back().ref = &moved.back().tmp;
        }
        args.swap(moved);
    }
    args.emplace_back();
    args.back().tmp = std::move(value);
    args.back().ref = &args.back().tmp;
}

void TVbInterpreter::BuildArgs(const std::vector<TVbAstP> &nodes, TVbArgs &out)
{
    // The vector must not reallocate once references point into it.
    const size_t base = out.size();
    // Room is reserved for one more argument, so PushValue can append the assigned value without
    // moving anything. New arguments are appended after those already present.
    if (out.capacity() < base + nodes.size() + 1) out.reserve(base + nodes.size() + 1);
    out.resize(base + nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        TVbArg &arg = out[base + i];
        arg.ref = &arg.tmp;
        const TVbAst *n = nodes[i].get();
        // A null node, or a Literal with flag set, marks an omitted argument.
        if (!n || (n->kind == TVbNode::Literal && n->flag)) {
            arg.missing = true;
            continue;
        }
        // A bare name without parentheses is passed by reference; parentheses force a value.
        if (n->kind == TVbNode::Name && !n->parens) {
            if (!n->hasArgs) {
                if (TVbValue *p = VarRef(*n, false)) {
                    arg.ref = p;
                    continue;
                }
            } else if (n->bind == TVbBind::Local || n->bind == TVbBind::Global || n->bind == TVbBind::Field ||
                       n->bind == TVbBind::Unresolved) {
                TVbValue *p = VarRef(*n, false);
                // An array element is passed by reference, and keep holds the array alive. Indexes
                // are converted at once, so idx can go away.
                if (p && p->IsArray() && p->arr) {
                    TVbArgs idx;
                    BuildArgs(n->args, idx);
                    arg.keep = p->arr;
                    arg.ref = ElementRef(*arg.keep, idx);
                    continue;
                }
            }
        }
        // Everything else, including calls to procedures, items and builtins, is evaluated into
        // the argument's own temporary.
        arg.tmp = Eval(*n);
    }
}

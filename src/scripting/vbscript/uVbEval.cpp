// Expressions of the evaluator: operators, names, member calls and argument lists.
#include "scripting/vbscript/uVbInterpreter.h"

#include <QSet>

namespace {

// Only Integer and Long take the fast path in EvalBinary. Every other type goes through the
// general vbv rules.
inline bool IsIntLike(const TVbValue &v)
{
    return v.type == TVbType::Integer || v.type == TVbType::Long;
}

// Picks the narrowest type that holds r: Integer only when both operands were Integer, then Long,
// then Double. For example, 30000 + 30000 with Integer operands gives 60000, which becomes Long.
// 2147483647 + 1 becomes Double 2147483648.
inline TVbValue IntResult(long long r, bool integerType)
{
    if (integerType && r >= -32768 && r <= 32767) return TVbValue::Integer(int32_t(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return TVbValue::Long(int32_t(r));
    return TVbValue::Double(double(r));
}

} // namespace

TVbValue TVbInterpreter::Eval(const TVbAst &e)
{
    // The stack check runs on every node, since nested expressions recurse through Eval.
    VbCheckStack();
    switch (e.kind) {
    case TVbNode::Literal:
        return e.value;
    case TVbNode::Name:
        return EvalName(e);
    case TVbNode::Member:
        return EvalMember(e);
    case TVbNode::Index:
        return EvalIndex(e);
    case TVbNode::Binary:
        return EvalBinary(e);
    case TVbNode::Unary: {
        // Negation and Not act on an instance's default value, not on the object.
        const TVbValue v = DefaultValue(Eval(*e.a));
        return e.op == TVbOp::Neg ? vbv::Neg(v) : vbv::Not(v);
    }
    case TVbNode::IsOp: {
        const TVbValue a = Eval(*e.a);
        const TVbValue b = Eval(*e.b);
        // Is compares identity only. A non-object on either side raises 424 before any comparison.
        if (!a.IsObject() || !b.IsObject()) VbThrow(424);
        return TVbValue::Bool(vbv::StrictEqual(a, b));
    }
    case TVbNode::New:
        return TVbValue::Obj(CreateInstance(e.key, e.name));
    case TVbNode::Me:
        // Using Me where the frame has no instance raises 424 naming Me.
        if (!m_frame->me) VbThrow(424, QStringLiteral("Me"));
        return TVbValue::Obj(m_frame->me->shared_from_this());
    default:
        VbThrow(51);
    }
}

// A host object with a default value is read through a Get with an empty name. A class instance
// with a default member goes through LetValue. Anything else, including an object value with a
// null pointer, comes back unchanged, so callers still have to check IsObject.
TVbValue TVbInterpreter::DefaultValue(TVbValue v)
{
    if (!v.IsObject() || !v.obj) return v;
    if (v.obj->HasDefaultValue()) {
        TVbArgs none;
        return v.obj->Invoke(*this, QString(), QString(), TVbCall::Get, none);
    }
    const auto *instance = dynamic_cast<const TVbInstance *>(v.obj.get());
    if (!instance || !instance->Class().defaultMember) return v;
    return LetValue(std::move(v));
}

TVbValue TVbInterpreter::EvalBinary(const TVbAst &e)
{
    // An instance of a class with a default property stands for that property's value.
    const TVbValue a = DefaultValue(Eval(*e.a));
    const TVbValue b = DefaultValue(Eval(*e.b));
    // The common integer cases without the general coercion rules.
    if (IsIntLike(a) && IsIntLike(b)) {
        // Widening to 64 bits lets IntResult see the true result: Long 65536 * 65536 = 4294967296
        // does not fit 32 bits and becomes a Double.
        const long long x = a.i, y = b.i;
        const bool integerType = a.type == TVbType::Integer && b.type == TVbType::Integer;
        switch (e.op) {
        case TVbOp::Add: return IntResult(x + y, integerType);
        case TVbOp::Sub: return IntResult(x - y, integerType);
        case TVbOp::Mul: return IntResult(x * y, integerType);
        case TVbOp::Eq: return TVbValue::Bool(x == y);
        case TVbOp::Ne: return TVbValue::Bool(x != y);
        case TVbOp::Lt: return TVbValue::Bool(x < y);
        case TVbOp::Gt: return TVbValue::Bool(x > y);
        case TVbOp::Le: return TVbValue::Bool(x <= y);
        case TVbOp::Ge: return TVbValue::Bool(x >= y);
        // Div, IntDiv, Mod, Pow, Concat and the logical operators leave this switch and use the
        // general rules even for two integers.
        default: break;
        }
    }
    int c;
    switch (e.op) {
    case TVbOp::Add: return vbv::Add(a, b);
    case TVbOp::Sub: return vbv::Sub(a, b);
    case TVbOp::Mul: return vbv::Mul(a, b);
    case TVbOp::Div: return vbv::Div(a, b);
    case TVbOp::IntDiv: return vbv::IntDiv(a, b);
    case TVbOp::Mod: return vbv::Mod(a, b);
    case TVbOp::Pow: return vbv::Pow(a, b);
    case TVbOp::Concat:
        if (a.IsString() && b.IsString()) {
            // For two strings, the combined length is checked before the new string is built, and
            // no coercion is needed.
            VbCheckLength(a.s.size() + b.s.size());
            return TVbValue::Str(a.s + b.s);
        }
        return vbv::Concat(a, b);
    case TVbOp::And: return vbv::Logic(vbv::TLogic::And, a, b);
    case TVbOp::Or: return vbv::Logic(vbv::TLogic::Or, a, b);
    case TVbOp::Xor: return vbv::Logic(vbv::TLogic::Xor, a, b);
    case TVbOp::Eqv: return vbv::Logic(vbv::TLogic::Eqv, a, b);
    case TVbOp::Imp: return vbv::Logic(vbv::TLogic::Imp, a, b);
    case TVbOp::Eq: case TVbOp::Ne: case TVbOp::Lt: case TVbOp::Gt: case TVbOp::Le: case TVbOp::Ge:
        // Compare yields negative, zero or positive, or 2 for a Null result; that case makes every
        // comparison Null. Whether each operand node is a literal is passed along with the values.
        c = vbv::Compare(a, b, e.a->literal, e.b->literal);
        if (c == 2) return TVbValue::Null();
        switch (e.op) {
        case TVbOp::Eq: return TVbValue::Bool(c == 0);
        case TVbOp::Ne: return TVbValue::Bool(c != 0);
        case TVbOp::Lt: return TVbValue::Bool(c < 0);
        case TVbOp::Gt: return TVbValue::Bool(c > 0);
        case TVbOp::Le: return TVbValue::Bool(c <= 0);
        default: return TVbValue::Bool(c >= 0);
        }
    default:
        VbThrow(51);
    }
}

bool TVbInterpreter::EvalCondition(const TVbAst &e)
{
    const TVbValue v = Eval(e);
    // A Boolean is used directly. Null counts as false rather than raising. An object goes through
    // LetValue first, so its default value is what gets tested.
    if (v.type == TVbType::Boolean) return v.b;
    if (v.IsNull()) return false;
    if (v.IsObject()) return vbv::ToBool(LetValue(v));
    return vbv::ToBool(v);
}

TVbValue TVbInterpreter::ApplyArgs(const TVbValue &v, const TVbAst &e, TVbArgs &args)
{
    // Arrays are indexed by the arguments, and an unset array raises 9. Objects receive the
    // arguments as a default-member Get. Scalars accept only an empty list: s() returns the
    // string, while s(1) raises 13 naming the expression.
    if (v.IsArray()) {
        if (!v.arr) VbThrow(9);
        return *ElementRef(*v.arr, args);
    }
    if (v.IsObject()) {
        if (!v.obj) VbThrow(91);
        return v.obj->Invoke(*this, QString(), QString(), TVbCall::Get, args);
    }
    if (args.empty()) return v;
    VbThrow(13, e.name);
}

TVbValue TVbInterpreter::EvalName(const TVbAst &e)
{
    switch (e.bind) {
    case TVbBind::Local: {
        // The no-argument case returns the slot directly. With arguments, the slot is read again
        // after BuildArgs, so ApplyArgs sees it as it stands once the arguments have been
        // evaluated.
        const TVbValue &v = *m_frame->vars[size_t(e.slot)];
        if (!e.hasArgs) return v;
        TVbArgs args;
        BuildArgs(e.args, args);
        return ApplyArgs(*m_frame->vars[size_t(e.slot)], e, args);
    }
    case TVbBind::Field: {
        if (!e.hasArgs) return m_frame->me->Fields[size_t(e.slot)];
        TVbArgs args;
        BuildArgs(e.args, args);
        return ApplyArgs(m_frame->me->Fields[size_t(e.slot)], e, args);
    }
    case TVbBind::Global: {
        if (!e.hasArgs) return m_globals[size_t(e.slot)];
        TVbArgs args;
        BuildArgs(e.args, args);
        return ApplyArgs(m_globals[size_t(e.slot)], e, args);
    }
    case TVbBind::MeProc: {
        TVbArgs args;
        BuildArgs(e.args, args);
        return m_frame->me->InvokeMember(*this, e.name, e.key, TVbCall::Get, args, true);
    }
    case TVbBind::Proc: {
        TVbArgs args;
        BuildArgs(e.args, args);
        // The local shared_ptr keeps the procedure alive for the whole call.
        const std::shared_ptr<TVbProc> proc = m_procs[size_t(e.slot)];
        return CallProc(*proc, nullptr, args);
    }
    case TVbBind::Item: {
        const TVbValue obj = ItemObject(e.slot);
        if (!e.hasArgs) return obj;
        TVbArgs args;
        BuildArgs(e.args, args);
        return ApplyArgs(obj, e, args);
    }
    case TVbBind::Builtin: {
        // A builtin without fn is a constant: text constants become strings and the rest become
        // Int. Any arguments raise 13, but empty parentheses pass.
        if (!e.builtin->fn) {
            if (e.hasArgs && !e.args.empty()) VbThrow(13, e.name);
            if (e.builtin->text) return TVbValue::Str(QString::fromLatin1(e.builtin->text));
            return TVbValue::Int(e.builtin->number);
        }
        TVbArgs args;
        BuildArgs(e.args, args);
        const TVbBuiltin *b = e.builtin;
        // The count must lie within minArgs..maxArgs. With a range of 1..2, zero or three
        // arguments raise 450.
        if (int(args.size()) < b->minArgs || int(args.size()) > b->maxArgs) VbThrow(450, e.name);
        // Functions of values see the default property of a class instance; the ones that
        // describe the argument itself see the object.
        static const QSet<QString> objectFunctions = {QStringLiteral("isobject"), QStringLiteral("typename"),
                                                      QStringLiteral("isempty"), QStringLiteral("isnull"),
                                                      QStringLiteral("vartype")};
        for (TVbArg &arg : args) {
            // Only by-reference object arguments are candidates, and one whose default value is
            // still an object is left alone. Otherwise the plain value goes into arg.tmp and ref
            // is repointed to it, so the builtin reads the value and any write through ref lands
            // in tmp rather than the variable.
            if (!arg.ref || !arg.ref->IsObject() || objectFunctions.contains(e.key)) continue;
            {
                TVbValue plain = DefaultValue(*arg.ref);
                if (plain.IsObject()) continue;
                arg.tmp = std::move(plain);
                arg.ref = &arg.tmp;
            }
        }
        return b->fn(*this, args);
    }
    default:
        break;
    }
    // Inside a procedure, implicitly declared variables are looked up by key before the name is
    // bound.
    if (m_frame->proc) {
        auto it = m_frame->implicits.find(e.key);
        if (it != m_frame->implicits.end()) {
            if (!e.hasArgs) return it->second;
            TVbArgs args;
            BuildArgs(e.args, args);
            return ApplyArgs(it->second, e, args);
        }
    }
    // Bind stores its result in the node, so the recursive call takes the switch and later
    // evaluations skip this lookup. A name that stays unresolved raises 13 when it has arguments,
    // raises 500 when explicit names are required, and otherwise reads as Empty.
    Bind(e);
    if (e.bind != TVbBind::Unresolved) return EvalName(e);
    if (e.hasArgs) VbThrow(13, e.name);
    if (e.explicitNames) VbThrow(500, e.name);
    return {};
}

std::shared_ptr<TVbObject> TVbInterpreter::EvalObject(const TVbAst *e)
{
    if (!e) {
        // A With whose header failed under On Error Resume Next holds no object.
        if (m_frame->with.empty() || !m_frame->with.back().obj) VbThrow(424);
        return m_frame->with.back().obj;
    }
    const TVbValue v = Eval(*e);
    // The error names the expression only when it is a name or a member access.
    if (!v.IsObject() || !v.obj) VbThrow(424, e->kind == TVbNode::Name || e->kind == TVbNode::Member ? e->name : QString());
    return v.obj;
}

TVbValue TVbInterpreter::EvalMember(const TVbAst &e)
{
    // The object is evaluated before the arguments, so a missing object raises 424 before any
    // argument expression runs.
    const std::shared_ptr<TVbObject> obj = EvalObject(e.a.get());
    TVbArgs args;
    BuildArgs(e.args, args);
    return obj->Invoke(*this, e.name, e.key, TVbCall::Get, args);
}

TVbValue TVbInterpreter::EvalIndex(const TVbAst &e)
{
    // The base is evaluated before the arguments, and the whole list is then applied by ApplyArgs.
    const TVbValue v = Eval(*e.a);
    TVbArgs args;
    BuildArgs(e.args, args);
    return ApplyArgs(v, e, args);
}

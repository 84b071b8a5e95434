// The table of built-ins, the type and array functions, the user interface functions, object
// creation, Eval/Execute and the named constants.
#include "scripting/vbscript/uVbBuiltins.h"

#include "scripting/vbscript/uVbLocale.h"

using namespace vbargs;
using namespace vbb;

namespace {

TVbValue FnIsNumeric(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue &v = At(a, 0);
    switch (v.type) {
    case TVbType::Empty: case TVbType::Integer: case TVbType::Long: case TVbType::Single: case TVbType::Double:
    case TVbType::Currency: case TVbType::Boolean: case TVbType::Byte:
        return TVbValue::Bool(true);
    case TVbType::String: {
        double d;
        return TVbValue::Bool(vbv::ParseNumber(v.s, d));
    }
    default:
        return TVbValue::Bool(false);
    }
}

// What GetRef gives: calling the object (its default member) calls the procedure.
class TVbProcRef : public TVbObject {
public:
    explicit TVbProcRef(std::shared_ptr<TVbProc> proc) : m_proc(std::move(proc)) {}
    QString TypeName() const override { return QStringLiteral("Object"); }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (!key.isEmpty() || kind != TVbCall::Get) VbThrow(438, name);
        return vm.CallProc(*m_proc, nullptr, args);
    }

private:
    std::shared_ptr<TVbProc> m_proc;
};

TVbValue FnGetRef(TVbInterpreter &vm, TVbArgs &a)
{
    std::shared_ptr<TVbProc> proc = vm.FindProc(Str(a, 0));
    if (!proc) VbThrow(5);
    return TVbValue::Obj(std::make_shared<TVbProcRef>(std::move(proc)));
}

TVbValue FnIsEmpty(TVbInterpreter &, TVbArgs &a) { return TVbValue::Bool(At(a, 0).IsEmpty()); }
TVbValue FnIsNull(TVbInterpreter &, TVbArgs &a) { return TVbValue::Bool(At(a, 0).IsNull()); }
TVbValue FnIsArray(TVbInterpreter &, TVbArgs &a) { return TVbValue::Bool(At(a, 0).IsArray()); }
TVbValue FnIsObject(TVbInterpreter &, TVbArgs &a) { return TVbValue::Bool(At(a, 0).IsObject()); }

TVbValue FnIsDate(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue &v = At(a, 0);
    if (v.type == TVbType::Date) return TVbValue::Bool(true);
    if (v.type != TVbType::String) return TVbValue::Bool(false);
    double d;
    return TVbValue::Bool(vbv::ParseDate(v.s, d));
}

TVbValue FnTypeName(TVbInterpreter &, TVbArgs &a) { return TVbValue::Str(vbv::TypeName(At(a, 0))); }
TVbValue FnVarType(TVbInterpreter &, TVbArgs &a) { return TVbValue::Integer(vbv::VarType(At(a, 0))); }

TVbValue FnArray(TVbInterpreter &, TVbArgs &a)
{
    std::vector<TVbValue> values;
    values.reserve(a.size());
    for (const TVbArg &arg : a) {
        if (arg.missing) VbThrow(449);
        values.push_back(vbv::CopyForAssign(*arg.ref));
    }
    return MakeArray(std::move(values));
}

TVbValue Bound(const TVbArgs &a, bool upper)
{
    const TVbValue &v = At(a, 0);
    if (!v.IsArray() || !v.arr) VbThrow(13);
    const int dim = Int(a, 1, 1);
    if (dim < 1 || size_t(dim) > v.arr->upper.size()) VbThrow(9);
    return TVbValue::Long(upper ? v.arr->upper[size_t(dim - 1)] : 0);
}

TVbValue FnUBound(TVbInterpreter &, TVbArgs &a) { return Bound(a, true); }
TVbValue FnLBound(TVbInterpreter &, TVbArgs &a) { return Bound(a, false); }

TVbValue FnMsgBox(TVbInterpreter &vm, TVbArgs &a)
{
    const QString prompt = At(a, 0).IsNull() ? QString() : Str(a, 0);
    const int buttons = Int(a, 1, 0);
    const QString title = Missing(a, 2) ? QStringLiteral("VBScript") : Str(a, 2);
    if (!vm.Site) return TVbValue::Integer(1);
    TVbInterpreter::TUserWait wait(vm);
    return TVbValue::Integer(vm.Site->MsgBox(prompt, buttons, title));
}

TVbValue FnInputBox(TVbInterpreter &vm, TVbArgs &a)
{
    const QString prompt = Str(a, 0);
    const QString title = Missing(a, 1) ? QStringLiteral("VBScript") : Str(a, 1);
    const QString def = Missing(a, 2) ? QString() : Str(a, 2);
    QString value = def;
    TVbInterpreter::TUserWait wait(vm);
    if (!vm.Site || !vm.Site->InputBox(prompt, title, def, value)) return TVbValue::Str(QString());
    return TVbValue::Str(value);
}

TVbValue FnCreateObject(TVbInterpreter &vm, TVbArgs &a)
{
    return TVbValue::Obj(vm.CreateObject(Str(a, 0)));
}

TVbValue FnGetObject(TVbInterpreter &vm, TVbArgs &a)
{
    return TVbValue::Obj(VbGetObject(Missing(a, 0) ? QString() : Str(a, 0), !Missing(a, 0),
                                     Missing(a, 1) ? QString() : Str(a, 1), !Missing(a, 1), vm.AllowFileSystem));
}

TVbValue FnEval(TVbInterpreter &vm, TVbArgs &a)
{
    return vm.EvalText(Str(a, 0));
}

TVbValue FnExecute(TVbInterpreter &vm, TVbArgs &a)
{
    vm.ExecuteText(Str(a, 0), true);
    return {};
}

TVbValue FnExecuteGlobal(TVbInterpreter &vm, TVbArgs &a)
{
    vm.ExecuteText(Str(a, 0), false);
    return {};
}

TVbValue FnErr(TVbInterpreter &vm, TVbArgs &) { return TVbValue::Obj(vm.ErrObject()); }

TVbValue FnScriptEngine(TVbInterpreter &, TVbArgs &) { return TVbValue::Str(QStringLiteral("VBScript")); }
TVbValue FnMajor(TVbInterpreter &, TVbArgs &) { return TVbValue::Long(5); }
TVbValue FnMinor(TVbInterpreter &, TVbArgs &) { return TVbValue::Long(8); }
TVbValue FnBuild(TVbInterpreter &, TVbArgs &) { return TVbValue::Long(16384); }

TVbValue FnGetLocale(TVbInterpreter &, TVbArgs &) { return TVbValue::Long(vblocale::CurrentId()); }

TVbValue FnSetLocale(TVbInterpreter &, TVbArgs &a)
{
    const int previous = vblocale::CurrentId();
    if (Missing(a, 0) || At(a, 0).IsEmpty()) {
        vblocale::Reset();
    } else if (At(a, 0).type == TVbType::String) {
        if (!vblocale::Set(Str(a, 0))) VbThrow(5);
    } else if (!vblocale::Set(vbv::ToLong(At(a, 0)))) {
        VbThrow(5);
    }
    return TVbValue::Long(previous);
}

const TVbBuiltin kOtherBuiltins[] = {
    {"getlocale", FnGetLocale, 0, 0},
    {"setlocale", FnSetLocale, 0, 1},
    {"isnumeric", FnIsNumeric, 1, 1},
    {"isempty", FnIsEmpty, 1, 1},
    {"isnull", FnIsNull, 1, 1},
    {"isarray", FnIsArray, 1, 1},
    {"isobject", FnIsObject, 1, 1},
    {"isdate", FnIsDate, 1, 1},
    {"typename", FnTypeName, 1, 1},
    {"vartype", FnVarType, 1, 1},
    {"array", FnArray, 0, 100000},
    {"ubound", FnUBound, 1, 2},
    {"lbound", FnLBound, 1, 2},
    {"msgbox", FnMsgBox, 1, 5},
    {"getref", FnGetRef, 1, 1},
    {"inputbox", FnInputBox, 1, 7},
    {"createobject", FnCreateObject, 1, 2},
    {"getobject", FnGetObject, 0, 2},
    {"eval", FnEval, 1, 1},
    {"execute", FnExecute, 1, 1},
    {"executeglobal", FnExecuteGlobal, 1, 1},
    {"err", FnErr, 0, 0},
    {"scriptengine", FnScriptEngine, 0, 0},
    {"scriptenginemajorversion", FnMajor, 0, 0},
    {"scriptengineminorversion", FnMinor, 0, 0},
    {"scriptenginebuildversion", FnBuild, 0, 0},
};

const TVbBuiltin kConstants[] = {
    {"vbcrlf", nullptr, 0, 0, 0, "\r\n"},
    {"vbnewline", nullptr, 0, 0, 0, "\r\n"},
    {"vbcr", nullptr, 0, 0, 0, "\r"},
    {"vblf", nullptr, 0, 0, 0, "\n"},
    {"vbtab", nullptr, 0, 0, 0, "\t"},
    {"vbformfeed", nullptr, 0, 0, 0, "\f"},
    {"vbverticaltab", nullptr, 0, 0, 0, "\v"},
    {"vbback", nullptr, 0, 0, 0, "\b"},
    {"vbnullstring", nullptr, 0, 0, 0, ""},
    {"vbtrue", nullptr, 0, 0, -1},
    {"vbfalse", nullptr, 0, 0, 0},
    {"vbusedefault", nullptr, 0, 0, -2},
    {"vbbinarycompare", nullptr, 0, 0, 0},
    {"vbtextcompare", nullptr, 0, 0, 1},
    {"vbdatabasecompare", nullptr, 0, 0, 2},
    {"vbempty", nullptr, 0, 0, 0},
    {"vbnull", nullptr, 0, 0, 1},
    {"vbinteger", nullptr, 0, 0, 2},
    {"vblong", nullptr, 0, 0, 3},
    {"vbsingle", nullptr, 0, 0, 4},
    {"vbdouble", nullptr, 0, 0, 5},
    {"vbcurrency", nullptr, 0, 0, 6},
    {"vbdate", nullptr, 0, 0, 7},
    {"vbstring", nullptr, 0, 0, 8},
    {"vbobject", nullptr, 0, 0, 9},
    {"vberror", nullptr, 0, 0, 10},
    {"vbboolean", nullptr, 0, 0, 11},
    {"vbvariant", nullptr, 0, 0, 12},
    {"vbdataobject", nullptr, 0, 0, 13},
    {"vbdecimal", nullptr, 0, 0, 14},
    {"vbbyte", nullptr, 0, 0, 17},
    {"vbarray", nullptr, 0, 0, 8192},
    {"vbokonly", nullptr, 0, 0, 0},
    {"vbokcancel", nullptr, 0, 0, 1},
    {"vbabortretryignore", nullptr, 0, 0, 2},
    {"vbyesnocancel", nullptr, 0, 0, 3},
    {"vbyesno", nullptr, 0, 0, 4},
    {"vbretrycancel", nullptr, 0, 0, 5},
    {"vbcritical", nullptr, 0, 0, 16},
    {"vbquestion", nullptr, 0, 0, 32},
    {"vbexclamation", nullptr, 0, 0, 48},
    {"vbinformation", nullptr, 0, 0, 64},
    {"vbdefaultbutton1", nullptr, 0, 0, 0},
    {"vbdefaultbutton2", nullptr, 0, 0, 256},
    {"vbdefaultbutton3", nullptr, 0, 0, 512},
    {"vbdefaultbutton4", nullptr, 0, 0, 768},
    {"vbapplicationmodal", nullptr, 0, 0, 0},
    {"vbsystemmodal", nullptr, 0, 0, 4096},
    {"vbmsgboxhelpbutton", nullptr, 0, 0, 16384},
    {"vbmsgboxsetforeground", nullptr, 0, 0, 65536},
    {"vbmsgboxright", nullptr, 0, 0, 524288},
    {"vbmsgboxrtlreading", nullptr, 0, 0, 1048576},
    {"vbok", nullptr, 0, 0, 1},
    {"vbcancel", nullptr, 0, 0, 2},
    {"vbabort", nullptr, 0, 0, 3},
    {"vbretry", nullptr, 0, 0, 4},
    {"vbignore", nullptr, 0, 0, 5},
    {"vbyes", nullptr, 0, 0, 6},
    {"vbno", nullptr, 0, 0, 7},
    {"vbusesystemdayofweek", nullptr, 0, 0, 0},
    {"vbsunday", nullptr, 0, 0, 1},
    {"vbmonday", nullptr, 0, 0, 2},
    {"vbtuesday", nullptr, 0, 0, 3},
    {"vbwednesday", nullptr, 0, 0, 4},
    {"vbthursday", nullptr, 0, 0, 5},
    {"vbfriday", nullptr, 0, 0, 6},
    {"vbsaturday", nullptr, 0, 0, 7},
    {"vbusesystem", nullptr, 0, 0, 0},
    {"vbfirstjan1", nullptr, 0, 0, 1},
    {"vbfirstfourdays", nullptr, 0, 0, 2},
    {"vbfirstfullweek", nullptr, 0, 0, 3},
    {"vbgeneraldate", nullptr, 0, 0, 0},
    {"vblongdate", nullptr, 0, 0, 1},
    {"vbshortdate", nullptr, 0, 0, 2},
    {"vblongtime", nullptr, 0, 0, 3},
    {"vbshorttime", nullptr, 0, 0, 4},
    {"vbblack", nullptr, 0, 0, 0},
    {"vbred", nullptr, 0, 0, 255},
    {"vbgreen", nullptr, 0, 0, 65280},
    {"vbyellow", nullptr, 0, 0, 65535},
    {"vbblue", nullptr, 0, 0, 16711680},
    {"vbmagenta", nullptr, 0, 0, 16711935},
    {"vbcyan", nullptr, 0, 0, 16776960},
    {"vbwhite", nullptr, 0, 0, 16777215},
    {"vbobjecterror", nullptr, 0, 0, -2147221504},
};

// vbNullChar holds a NUL, which a C string cannot.
TVbValue FnNullChar(TVbInterpreter &, TVbArgs &) { return TVbValue::Str(QString(QChar(0))); }
const TVbBuiltin kNullChar = {"vbnullchar", FnNullChar, 0, 0};

} // namespace

void VbRegisterOtherBuiltins(TVbBuiltinTable &table)
{
    for (const TVbBuiltin &b : kOtherBuiltins) table.insert(QString::fromLatin1(b.name), &b);
    for (const TVbBuiltin &b : kConstants) table.insert(QString::fromLatin1(b.name), &b);
    table.insert(QStringLiteral("vbnullchar"), &kNullChar);
}

const TVbBuiltin *VbFindBuiltin(const QString &key)
{
    static const TVbBuiltinTable table = [] {
        TVbBuiltinTable t;
        VbRegisterStringBuiltins(t);
        VbRegisterMathBuiltins(t);
        VbRegisterDateBuiltins(t);
        VbRegisterOtherBuiltins(t);
        return t;
    }();
    return table.value(key, nullptr);
}

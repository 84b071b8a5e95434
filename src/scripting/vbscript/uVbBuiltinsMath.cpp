// Conversion and arithmetic functions.
#include "scripting/vbscript/uVbBuiltins.h"

#include <QDateTime>

#include <cmath>

using namespace vbargs;
using namespace vbb;

namespace {

const TVbValue &Num(const TVbArgs &a, size_t i)
{
    return At(a, i);
}

TVbValue FnCStr(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Str(vbv::ToString(At(a, 0)));
}

TVbValue FnCInt(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Integer(vbv::ToInteger(At(a, 0)));
}

TVbValue FnCLng(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Long(vbv::ToLong(At(a, 0)));
}

TVbValue FnCDbl(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Double(vbv::ToDouble(At(a, 0)));
}

TVbValue FnCSng(TVbInterpreter &, TVbArgs &a)
{
    const double d = vbv::ToDouble(At(a, 0));
    if (std::fabs(d) > 3.402823466e38) VbThrow(6);
    return TVbValue::Single(d);
}

TVbValue FnCCur(TVbInterpreter &, TVbArgs &a)
{
    const double d = vbv::ToDouble(At(a, 0));
    if (std::fabs(d) > 922337203685477.0) VbThrow(6);
    return TVbValue::Currency(d);
}

TVbValue FnCBool(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Bool(vbv::ToBool(At(a, 0)));
}

TVbValue FnCByte(TVbInterpreter &, TVbArgs &a)
{
    const int32_t v = vbv::ToLong(At(a, 0));
    if (v < 0 || v > 255) VbThrow(6);
    return TVbValue::Byte(v);
}

TVbValue FnCDate(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Date(vbv::ToDate(At(a, 0)));
}

TVbValue Radix(const TVbArgs &a, int base)
{
    const TVbValue &v = At(a, 0);
    if (v.IsNull()) return v;
    const int32_t n = vbv::ToLong(v);
    uint32_t bits;
    if (n < 0 && n >= -32768 && v.type != TVbType::Long) bits = uint16_t(int16_t(n));
    else bits = uint32_t(n);
    return TVbValue::Str(QString::number(bits, base).toUpper());
}

TVbValue FnHex(TVbInterpreter &, TVbArgs &a)
{
    return Radix(a, 16);
}

TVbValue FnOct(TVbInterpreter &, TVbArgs &a)
{
    return Radix(a, 8);
}

// Int, Fix, Abs keep the numeric subtype; text becomes a Double.
TVbValue Rounded(const TVbValue &v, double (*f)(double))
{
    const TVbValue n = vbv::ToNumeric(v);
    switch (n.type) {
    case TVbType::Null: return n;
    case TVbType::Integer: case TVbType::Long: case TVbType::Byte: return n;
    case TVbType::Single: return TVbValue::Single(f(n.d));
    case TVbType::Currency: return TVbValue::Currency(f(n.d));
    case TVbType::Date: return TVbValue::Date(f(n.d));
    default: return TVbValue::Double(f(vbv::ToDouble(n)));
    }
}

TVbValue FnInt(TVbInterpreter &, TVbArgs &a)
{
    return Rounded(At(a, 0), [](double d) { return std::floor(d); });
}

TVbValue FnFix(TVbInterpreter &, TVbArgs &a)
{
    return Rounded(At(a, 0), [](double d) { return std::trunc(d); });
}

TVbValue FnAbs(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue n = vbv::ToNumeric(At(a, 0));
    switch (n.type) {
    case TVbType::Null: return n;
    case TVbType::Integer: case TVbType::Long:
        if (n.i < 0) return vbv::Neg(n);
        return n;
    case TVbType::Byte: return n;
    case TVbType::Single: return TVbValue::Single(std::fabs(n.d));
    case TVbType::Currency: return TVbValue::Currency(std::fabs(n.d));
    case TVbType::Date: return TVbValue::Date(std::fabs(n.d));
    default: return TVbValue::Double(std::fabs(vbv::ToDouble(n)));
    }
}

TVbValue FnSgn(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const double d = vbv::ToDouble(At(a, 0));
    return TVbValue::Integer(d < 0 ? -1 : d > 0 ? 1 : 0);
}

TVbValue FnRound(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue n = vbv::ToNumeric(At(a, 0));
    if (n.IsNull()) return n;
    const int digits = Int(a, 1, 0);
    if (digits < 0) VbThrow(5);
    if (n.type == TVbType::Integer || n.type == TVbType::Long || n.type == TVbType::Byte) return n;
    const double d = vbv::ToDouble(n);
    const double scale = std::pow(10.0, digits);
    double r = vbv::RoundHalfEven(d * scale) / scale;
    if (!std::isfinite(r)) r = d;
    if (n.type == TVbType::Single) return TVbValue::Single(r);
    if (n.type == TVbType::Currency) return TVbValue::Currency(r);
    return TVbValue::Double(r);
}

TVbValue Math(const TVbArgs &a, double (*f)(double), bool (*valid)(double))
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const double d = vbv::ToDouble(Num(a, 0));
    if (valid && !valid(d)) VbThrow(5);
    const double r = f(d);
    if (!std::isfinite(r)) VbThrow(6);
    return TVbValue::Double(r);
}

TVbValue FnSqr(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::sqrt(d); }, [](double d) { return d >= 0; });
}

TVbValue FnExp(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::exp(d); }, nullptr);
}

TVbValue FnLog(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::log(d); }, [](double d) { return d > 0; });
}

TVbValue FnSin(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::sin(d); }, nullptr);
}

TVbValue FnCos(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::cos(d); }, nullptr);
}

TVbValue FnTan(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::tan(d); }, nullptr);
}

TVbValue FnAtn(TVbInterpreter &, TVbArgs &a)
{
    return Math(a, [](double d) { return std::atan(d); }, nullptr);
}

// The classic generator: a 24-bit linear congruence.
TVbValue FnRnd(TVbInterpreter &vm, TVbArgs &a)
{
    double n = 1;
    if (!Missing(a, 0)) n = vbv::ToDouble(At(a, 0));
    if (n == 0) return TVbValue::Single(vm.RndLast);
    if (n < 0) {
        const float f = float(n);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        vm.RndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    vm.RndSeed = (vm.RndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
    vm.RndLast = double(vm.RndSeed) / 16777216.0;
    return TVbValue::Single(vm.RndLast);
}

TVbValue FnRandomize(TVbInterpreter &vm, TVbArgs &a)
{
    double seed;
    if (Missing(a, 0)) seed = double(QDateTime::currentMSecsSinceEpoch() % 86400000) / 1000.0;
    else seed = vbv::ToDouble(At(a, 0));
    const double d = seed;
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    uint32_t hi = uint32_t(bits >> 32);
    hi ^= hi >> 16;
    vm.RndSeed = (vm.RndSeed & 0xFF) | ((hi & 0xFFFF) << 8);
    vm.RndSeed &= 0xFFFFFF;
    return {};
}

TVbValue FnRGB(TVbInterpreter &, TVbArgs &a)
{
    int c[3];
    for (size_t i = 0; i < 3; ++i) {
        const int v = vbv::ToLong(At(a, i));
        if (v < 0) VbThrow(5);
        c[i] = std::min(v, 255);
    }
    return TVbValue::Long(c[0] + c[1] * 256 + c[2] * 65536);
}

const TVbBuiltin kMathBuiltins[] = {
    {"rgb", FnRGB, 3, 3},
    {"cstr", FnCStr, 1, 1},
    {"cint", FnCInt, 1, 1},
    {"clng", FnCLng, 1, 1},
    {"cdbl", FnCDbl, 1, 1},
    {"csng", FnCSng, 1, 1},
    {"ccur", FnCCur, 1, 1},
    {"cbool", FnCBool, 1, 1},
    {"cbyte", FnCByte, 1, 1},
    {"cdate", FnCDate, 1, 1},
    {"hex", FnHex, 1, 1},
    {"oct", FnOct, 1, 1},
    {"int", FnInt, 1, 1},
    {"fix", FnFix, 1, 1},
    {"abs", FnAbs, 1, 1},
    {"sgn", FnSgn, 1, 1},
    {"round", FnRound, 1, 2},
    {"sqr", FnSqr, 1, 1},
    {"exp", FnExp, 1, 1},
    {"log", FnLog, 1, 1},
    {"sin", FnSin, 1, 1},
    {"cos", FnCos, 1, 1},
    {"tan", FnTan, 1, 1},
    {"atn", FnAtn, 1, 1},
    {"rnd", FnRnd, 0, 1},
    {"randomize", FnRandomize, 0, 1},
};

} // namespace

void VbRegisterMathBuiltins(TVbBuiltinTable &table)
{
    for (const TVbBuiltin &b : kMathBuiltins) table.insert(QString::fromLatin1(b.name), &b);
}

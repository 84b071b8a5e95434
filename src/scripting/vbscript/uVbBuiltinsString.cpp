// String functions.
#include "scripting/vbscript/uVbBuiltins.h"

using namespace vbargs;
using namespace vbb;

namespace vbb {

QString Str(const TVbArgs &a, size_t i)
{
    return vbv::ToString(At(a, i));
}

int Int(const TVbArgs &a, size_t i, int def)
{
    return Missing(a, i) ? def : vbv::ToLong(At(a, i));
}

bool AnyNull(const TVbArgs &a, size_t count)
{
    for (size_t i = 0; i < count && i < a.size(); ++i)
        if (!a[i].missing && a[i].ref->IsNull()) return true;
    return false;
}

int CompareMode(const TVbArgs &a, size_t i)
{
    const int m = Int(a, i, 0);
    if (m < -1 || m > 2) VbThrow(5);
    return m == 1 ? 1 : 0;
}

TVbValue MakeArray(std::vector<TVbValue> values)
{
    auto arr = std::make_shared<TVbArray>();
    arr->upper = {int(values.size()) - 1};
    arr->data = std::move(values);
    return TVbValue::Arr(arr);
}

} // namespace vbb

namespace {

Qt::CaseSensitivity Cs(int mode)
{
    return mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Windows-1252 for Chr and Asc (the codes 128-159 differ from Latin-1).
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TVbValue FnLen(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Long(int32_t(Str(a, 0).size()));
}

TVbValue FnLeft(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const int n = vbv::ToLong(At(a, 1));
    if (n < 0) VbThrow(5);
    return TVbValue::Str(Str(a, 0).left(n));
}

TVbValue FnRight(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const int n = vbv::ToLong(At(a, 1));
    if (n < 0) VbThrow(5);
    return TVbValue::Str(Str(a, 0).right(n));
}

TVbValue FnMid(TVbInterpreter &, TVbArgs &a)
{
    // Both numbers are converted before either is checked: a Null length is error 94 even
    // after a bad start.
    const int start = vbv::ToLong(At(a, 1));
    const int n = Missing(a, 2) ? -1 : vbv::ToLong(At(a, 2));
    if (start < 1 || (!Missing(a, 2) && n < 0)) VbThrow(5);
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const QString s = Str(a, 0);
    if (Missing(a, 2)) return TVbValue::Str(s.mid(start - 1));
    return TVbValue::Str(s.mid(start - 1, n));
}

TVbValue FnInStr(TVbInterpreter &, TVbArgs &a)
{
    size_t first = 0;
    int start = 1;
    if (a.size() >= 3) {
        if (At(a, 0).IsNull()) VbThrow(94);
        start = vbv::ToLong(At(a, 0));
        if (start < 1) VbThrow(5);
        first = 1;
    }
    const int mode = a.size() == 4 ? CompareMode(a, 3) : 0;
    if (At(a, first).IsNull() || At(a, first + 1).IsNull()) return TVbValue::Null();
    const QString s1 = Str(a, first), s2 = Str(a, first + 1);
    if (start > s1.size()) return TVbValue::Long(0);
    if (s2.isEmpty()) return TVbValue::Long(start);
    return TVbValue::Long(int32_t(s1.indexOf(s2, start - 1, Cs(mode)) + 1));
}

TVbValue FnInStrRev(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull() || At(a, 1).IsNull()) return TVbValue::Null();
    const QString s1 = Str(a, 0), s2 = Str(a, 1);
    int start = Int(a, 2, -1);
    if (start == 0 || start < -1) VbThrow(5);
    const int mode = CompareMode(a, 3);
    if (start == -1) start = int(s1.size());
    if (s2.isEmpty()) return TVbValue::Long(start);
    if (start > s1.size()) return TVbValue::Long(0);
    const qsizetype from = start - s2.size();
    if (from < 0) return TVbValue::Long(0);
    return TVbValue::Long(int32_t(s1.lastIndexOf(s2, from, Cs(mode)) + 1));
}

TVbValue FnLCase(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Str(Str(a, 0).toLower());
}

TVbValue FnUCase(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Str(Str(a, 0).toUpper());
}

QString TrimSpaces(const QString &s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == u' ') ++b;
    if (right)
        while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

TVbValue FnTrim(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Str(TrimSpaces(Str(a, 0), true, true));
}

TVbValue FnLTrim(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Str(TrimSpaces(Str(a, 0), true, false));
}

TVbValue FnRTrim(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Str(TrimSpaces(Str(a, 0), false, true));
}

TVbValue FnReplace(TVbInterpreter &, TVbArgs &a)
{
    if (AnyNull(a, 3)) return TVbValue::Null();
    const QString expr = Str(a, 0), find = Str(a, 1), repl = Str(a, 2);
    const int start = Int(a, 3, 1);
    int count = Int(a, 4, -1);
    if (start < 1 || count < -1) VbThrow(5);
    const Qt::CaseSensitivity cs = Cs(CompareMode(a, 5));
    const QString src = expr.mid(start - 1);
    if (find.isEmpty() || count == 0) return TVbValue::Str(src);
    QString out;
    qsizetype pos = 0;
    while (count != 0) {
        const qsizetype hit = src.indexOf(find, pos, cs);
        if (hit < 0) break;
        out += QStringView(src).mid(pos, hit - pos);
        out += repl;
        VbCheckLength(out.size());
        pos = hit + find.size();
        if (count > 0) --count;
    }
    out += QStringView(src).mid(pos);
    return TVbValue::Str(out);
}

TVbValue FnSplit(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    const QString expr = Str(a, 0);
    const QString delim = Missing(a, 1) ? QStringLiteral(" ") : Str(a, 1);
    const int count = Int(a, 2, -1);
    if (count < -1) VbThrow(5);
    const Qt::CaseSensitivity cs = Cs(CompareMode(a, 3));
    std::vector<TVbValue> parts;
    if (expr.isEmpty() || count == 0) return MakeArray({});
    if (delim.isEmpty()) return MakeArray({TVbValue::Str(expr)});
    qsizetype pos = 0;
    for (;;) {
        if (count > 0 && int(parts.size()) == count - 1) break;
        const qsizetype hit = expr.indexOf(delim, pos, cs);
        if (hit < 0) break;
        parts.push_back(TVbValue::Str(expr.mid(pos, hit - pos)));
        pos = hit + delim.size();
    }
    parts.push_back(TVbValue::Str(expr.mid(pos)));
    return MakeArray(std::move(parts));
}

TVbValue FnJoin(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue &list = At(a, 0);
    if (!list.IsArray() || !list.arr || list.arr->upper.size() > 1) VbThrow(13);
    const QString delim = Missing(a, 1) ? QStringLiteral(" ") : Str(a, 1);
    QString out;
    bool first = true;
    for (const TVbValue &v : list.arr->data) {
        if (!first) out += delim;
        first = false;
        if (!v.IsNull()) out += vbv::ToString(v);
        VbCheckLength(out.size());
    }
    return TVbValue::Str(out);
}

// The length in bytes of the UTF-16 text.
TVbValue FnLenB(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return TVbValue::Long(int32_t(Str(a, 0).size() * 2));
}

// The byte functions see a string as its UTF-16 code units, two bytes each, low byte first. A
// string holds whole characters, so a piece ending inside a character takes the whole character.
TVbValue BytePiece(const QString &s, int startByte, int bytes)
{
    const int first = startByte / 2;
    const int last = (startByte + bytes + 1) / 2;
    return TVbValue::Str(s.mid(first, std::max(0, last - first)));
}

TVbValue FnMidB(TVbInterpreter &, TVbArgs &a)
{
    const int start = vbv::ToLong(At(a, 1));
    const int n = Missing(a, 2) ? -1 : vbv::ToLong(At(a, 2));
    if (start < 1 || (!Missing(a, 2) && n < 0)) VbThrow(5);
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const QString s = Str(a, 0);
    return BytePiece(s, start - 1, n < 0 ? int(s.size()) * 2 : n);
}

TVbValue FnLeftB(TVbInterpreter &, TVbArgs &a)
{
    const int n = vbv::ToLong(At(a, 1));
    if (n < 0) VbThrow(5);
    if (At(a, 0).IsNull()) return TVbValue::Null();
    return BytePiece(Str(a, 0), 0, n);
}

TVbValue FnRightB(TVbInterpreter &, TVbArgs &a)
{
    const int n = vbv::ToLong(At(a, 1));
    if (n < 0) VbThrow(5);
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const QString s = Str(a, 0);
    const int bytes = int(s.size()) * 2;
    return BytePiece(s, std::max(0, bytes - n), std::min(n, bytes));
}

TVbValue FnAscB(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    const QString s = Str(a, 0);
    if (s.isEmpty()) VbThrow(5);
    return TVbValue::Byte(s[0].unicode() & 0xFF);
}

// A string of one byte cannot be held; the character of that code stands for it.
TVbValue FnChrB(TVbInterpreter &, TVbArgs &a)
{
    const int n = vbv::ToLong(At(a, 0));
    if (n < 0 || n > 255) VbThrow(5);
    return TVbValue::Str(QString(QChar(char16_t(n))));
}

// %XX for the characters below 256 that are not left as they are, %uXXXX above.
TVbValue FnEscape(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    static const QString kept = QStringLiteral("@*_+-./");
    const QString text = Str(a, 0);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 128 && QChar(u).isLetterOrNumber()) || kept.contains(c)) out += c;
        else if (u < 256) out += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else out += QLatin1String("%u") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
    }
    VbCheckLength(out.size());
    return TVbValue::Str(out);
}

TVbValue FnUnescape(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) return TVbValue::Null();
    const QString text = Str(a, 0);
    QString out;
    out.reserve(text.size());
    const auto hex = [&](qsizetype at, int digits, char16_t &value) {
        if (at + digits > text.size()) return false;
        bool ok = false;
        value = char16_t(QStringView(text).mid(at, digits).toUInt(&ok, 16));
        for (int k = 0; k < digits; ++k)
            if (!isxdigit(text[at + k].toLatin1())) return false;
        return ok;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t value = 0;
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'u' && hex(i + 2, 4, value)) {
            out += QChar(value);
            i += 5;
        } else if (text[i] == u'%' && hex(i + 1, 2, value)) {
            out += QChar(value);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return TVbValue::Str(out);
}

TVbValue FnStrReverse(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    QString s = Str(a, 0);
    std::reverse(s.begin(), s.end());
    return TVbValue::Str(s);
}

TVbValue FnSpace(TVbInterpreter &, TVbArgs &a)
{
    const int n = vbv::ToLong(At(a, 0));
    if (n < 0) VbThrow(5);
    if (n > 100000000) VbThrow(14);
    return TVbValue::Str(QString(n, u' '));
}

QChar ChrOf(int code)
{
    if (code < 0 || code > 255) VbThrow(5);
    if (code >= 128 && code < 160) return QChar(kCp1252High[code - 128]);
    return QChar(code);
}

TVbValue FnString(TVbInterpreter &, TVbArgs &a)
{
    if (AnyNull(a, 2)) return TVbValue::Null();
    const int n = vbv::ToLong(At(a, 0));
    if (n < 0) VbThrow(5);
    if (n > 100000000) VbThrow(14);
    QChar c;
    if (At(a, 1).IsString()) {
        if (At(a, 1).s.isEmpty()) VbThrow(5);
        c = At(a, 1).s[0];
    } else {
        c = ChrOf(vbv::ToLong(At(a, 1)) & 0xFF);
    }
    return TVbValue::Str(QString(n, c));
}

TVbValue FnChr(TVbInterpreter &, TVbArgs &a)
{
    return TVbValue::Str(QString(ChrOf(vbv::ToLong(At(a, 0)))));
}

TVbValue FnChrW(TVbInterpreter &, TVbArgs &a)
{
    const int code = vbv::ToLong(At(a, 0));
    if (code < -32768 || code > 65535) VbThrow(5);
    return TVbValue::Str(QString(QChar(char16_t(code & 0xFFFF))));
}

TVbValue FnAsc(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    const QString s = Str(a, 0);
    if (s.isEmpty()) VbThrow(5);
    const char16_t c = s[0].unicode();
    if (c < 128 || (c >= 160 && c < 256)) return TVbValue::Integer(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return TVbValue::Integer(128 + i);
    return TVbValue::Integer('?');
}

TVbValue FnAscW(TVbInterpreter &, TVbArgs &a)
{
    if (At(a, 0).IsNull()) VbThrow(94);
    const QString s = Str(a, 0);
    if (s.isEmpty()) VbThrow(5);
    return TVbValue::Integer(int16_t(s[0].unicode()));
}

TVbValue FnStrComp(TVbInterpreter &, TVbArgs &a)
{
    if (AnyNull(a, 2)) return TVbValue::Null();
    const int c = Str(a, 0).compare(Str(a, 1), Cs(CompareMode(a, 2)));
    return TVbValue::Integer(c < 0 ? -1 : c > 0 ? 1 : 0);
}

TVbValue FnFilter(TVbInterpreter &, TVbArgs &a)
{
    const TVbValue &list = At(a, 0);
    if (!list.IsArray() || !list.arr || list.arr->upper.size() > 1) VbThrow(13);
    if (At(a, 1).IsNull()) VbThrow(94);
    const QString value = Str(a, 1);
    const bool include = Missing(a, 2) ? true : vbv::ToBool(At(a, 2));
    const Qt::CaseSensitivity cs = Cs(CompareMode(a, 3));
    std::vector<TVbValue> out;
    for (const TVbValue &v : list.arr->data) {
        if (v.IsNull()) VbThrow(94);
        const QString s = vbv::ToString(v);
        if (s.contains(value, cs) == include) out.push_back(TVbValue::Str(s));
    }
    return MakeArray(std::move(out));
}

const TVbBuiltin kStringBuiltins[] = {
    {"len", FnLen, 1, 1},
    {"left", FnLeft, 2, 2},
    {"right", FnRight, 2, 2},
    {"mid", FnMid, 2, 3},
    {"instr", FnInStr, 2, 4},
    {"instrrev", FnInStrRev, 2, 4},
    {"lcase", FnLCase, 1, 1},
    {"ucase", FnUCase, 1, 1},
    {"trim", FnTrim, 1, 1},
    {"ltrim", FnLTrim, 1, 1},
    {"rtrim", FnRTrim, 1, 1},
    {"replace", FnReplace, 3, 6},
    {"split", FnSplit, 1, 4},
    {"join", FnJoin, 1, 2},
    {"strreverse", FnStrReverse, 1, 1},
    {"lenb", FnLenB, 1, 1},
    {"midb", FnMidB, 2, 3},
    {"leftb", FnLeftB, 2, 2},
    {"rightb", FnRightB, 2, 2},
    {"ascb", FnAscB, 1, 1},
    {"chrb", FnChrB, 1, 1},
    {"escape", FnEscape, 1, 1},
    {"unescape", FnUnescape, 1, 1},
    {"space", FnSpace, 1, 1},
    {"string", FnString, 2, 2},
    {"chr", FnChr, 1, 1},
    {"chrw", FnChrW, 1, 1},
    {"asc", FnAsc, 1, 1},
    {"ascw", FnAscW, 1, 1},
    {"strcomp", FnStrComp, 2, 3},
    {"filter", FnFilter, 2, 4},
};

} // namespace

void VbRegisterStringBuiltins(TVbBuiltinTable &table)
{
    for (const TVbBuiltin &b : kStringBuiltins) table.insert(QString::fromLatin1(b.name), &b);
}

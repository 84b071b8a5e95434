/*
 * Turns one typed field into a value and rewrites the other fields from it. Edit stores the typed
 * text, then converts it: a non-decimal field goes through XtoDec to decimal text and
 * DecTextToValue to a number. FromValue then fills the other fields. Any conversion fault is
 * thrown by conversionError and caught in Edit, which sets the failed flag and leaves the other
 * fields untouched.
 */
#include "texttools/uNumberSystems.h"

#include "core/uErrors.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"

namespace {

// A character's index here is its digit value; lower-case letters are not found, so Edit
// upper-cases hex input first.
const QString Digits = QStringLiteral("0123456789ABCDEF");

[[noreturn]] void conversionError()
{
    throw ETavlenError(Msg(msg::NumConversionError));
}

} // namespace

QString XtoDec(const QString &text, int base)
{
    if (base < 2 || base > 16 || text.isEmpty()) return {};
    // Every character must be a digit of the base before anything is computed.
    for (QChar c : text) {
        const qsizetype digit = Digits.indexOf(c);
        if (digit < 0 || digit >= base) return {};
    }
    qint64 sum = 0;
    // Each step is checked: "7FFFFFFFFFFFFFFF" in base 16 fits, but one more digit overflows the
    // multiply and throws.
    for (QChar c : text)
        if (qMulOverflow(sum, qint64(base), &sum) || qAddOverflow(sum, qint64(Digits.indexOf(c)), &sum))
            conversionError();
    return QString::number(sum);
}

QString DecToX(qint64 value, int base)
{
    if (base < 2 || base > 16) return {};
    if (value < 0) conversionError();
    if (value == 0) return QStringLiteral("0");
    QString out;
    // Remainders come out lowest digit first and are prepended: 10 in base 2 gives 0, 1, 0, 1, so
    // "1010".
    while (value > 0) {
        out.prepend(Digits[int(value % base)]);
        value /= base;
    }
    return out;
}

qint64 DecTextToValue(const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (!ok || text.isEmpty()) conversionError();
    return v;
}

int TNumberConverter::MaxLength(TField field)
{
    switch (field) {
    case Hex: return 14;
    case Dec: return 16;
    case Oct: return 19;
    case Bin: return 45;
    case Ascii: return 1;
    }
    return 0;
}

bool TNumberConverter::Edit(TField field, const QString &text)
{
    m_failed = false;
    // The edited field keeps what was typed even when the conversion below fails.
    m_fields[field] = field == Hex ? text.toUpper() : text;
    try {
        if (field == Ascii) {
            if (text.isEmpty()) return true;
            // The character's byte in the program's single-byte code page.
            const int code = text.size() == 1 ? unicodeToCp1250(text[0].unicode()) : -1;
            if (code < 0) conversionError();
            FromValue(code, Ascii);
            return true;
        }
        if (text.isEmpty()) {
            for (TField f : {Hex, Dec, Oct, Bin}) m_fields[f].clear();
            return true;
        }
        static const int bases[] = {16, 10, 8, 2};
        // The bases follow the enum order Hex, Dec, Oct, Bin. A bad digit makes XtoDec empty,
        // which DecTextToValue rejects by throwing.
        const qint64 value = DecTextToValue(field == Dec ? m_fields[Dec] : XtoDec(m_fields[field], bases[field]));
        FromValue(value, field);
        return true;
    } catch (const ETavlenError &) {
        m_failed = true;
        return false;
    }
}

void TNumberConverter::FromValue(qint64 value, TField source)
{
    QString out[5];
    out[Hex] = DecToX(value, 16);
    out[Dec] = QString::number(value);
    out[Oct] = DecToX(value, 8);
    out[Bin] = DecToX(value, 2);
    // The character follows values of one byte; code 0 has no character to show.
    if (out[Bin].size() <= 8 && value > 0)
        out[Ascii] = QString(QChar(cp1250ToUnicode((unsigned char)value)));
    else if (source != Ascii)
        out[Ascii].clear();
    // The source field is skipped, so the user's own text, such as a lower-case or zero-padded
    // entry, is not rewritten.
    for (TField f : {Hex, Dec, Oct, Bin, Ascii})
        if (f != source) m_fields[f] = out[f];
}

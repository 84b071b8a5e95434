#pragma once
// The number-system converter: hexadecimal, decimal, octal and binary texts of one signed 64-bit
// value, and the Windows-1250 character of codes up to 255. Every conversion is checked: a digit
// outside its base, an overflow or an empty number raises ETavlenError.
#include <QString>
#include <QtGlobal>

// The decimal text of a text in base 2..16 (upper-case digits). Empty for another base, an empty
// text, or a character that is not a digit of the base. Throws ETavlenError on overflow.
QString XtoDec(const QString &text, int base);
// The text of a non-negative value in base 2..16 (upper-case digits, "0" for zero); empty for
// another base. Throws ETavlenError for a negative value.
QString DecToX(qint64 value, int base);
// A decimal text as a value; throws ETavlenError when it is empty, not a number or too large.
qint64 DecTextToValue(const QString &text);

// The five fields of the converter. Editing one field rewrites the others; the result line says
// whether that worked. On an error the other fields keep their previous texts.
class TNumberConverter {
public:
    enum TField { Hex, Dec, Oct, Bin, Ascii };

    // Sets a field as the user typed it and recomputes the others. Returns true on success.
    bool Edit(TField field, const QString &text);

    QString Text(TField field) const { return m_fields[field]; }
    bool Failed() const { return m_failed; }

    // The field limits that keep every accepted input within the signed 64-bit range.
    static int MaxLength(TField field);

private:
    void FromValue(qint64 value, TField source);
    QString m_fields[5] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString()};
    bool m_failed = false;
};

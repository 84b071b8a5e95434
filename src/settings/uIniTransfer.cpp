/*
 * Maps each settings field to one INI key in the direction fixed at construction: reading stores
 * the key's value in the field, and writing stores the field in the key. A record's transfer
 * function makes the same calls in both modes. Most reads pass the field's current value as the
 * default, so a missing key leaves it. Every write goes through TIniFile, which saves at once
 * unless the caller holds an update open.
 */
#include "settings/uIniTransfer.h"

#include "core/uUtils.h"
#include "settings/uIniFile.h"

#include <algorithm>

void TIniTransfer::Value(const QString &section, const QString &key, bool &field)
{
    if (IsReading())
        field = m_ini.ReadBool(section, key, field);
    else
        m_ini.WriteBool(section, key, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, int &field)
{
    Value(section, key, field, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, QString &field)
{
    Value(section, key, field, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, int &field, int defaultValue)
{
    if (IsReading())
        field = m_ini.ReadInteger(section, key, defaultValue);
    else
        m_ini.WriteInteger(section, key, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, QString &field, const QString &defaultValue)
{
    if (IsReading())
        field = m_ini.ReadString(section, key, defaultValue);
    else
        m_ini.WriteString(section, key, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, double &field)
{
    if (IsReading())
        field = m_ini.ReadFloat(section, key, field);
    else
        m_ini.WriteFloat(section, key, field);
}

void TIniTransfer::Value(const QString &section, const QString &key, std::uint16_t &field)
{
    // Worked case: a file value of 70000 is kept modulo 65536 as 4464. The field is written as its
    // unsigned value, so it is never negative in the file.
    int value = field;
    Value(section, key, value);
    if (IsReading()) field = std::uint16_t(value);
}

void TIniTransfer::DateTime(const QString &section, const QString &key, double &field)
{
    if (IsReading())
        field = m_ini.ReadDateTime(section, key, field);
    else
        m_ini.WriteDateTime(section, key, field);
}

void TIniTransfer::Clamped(const QString &section, const QString &key, int &field, int low, int high)
{
    Value(section, key, field);
    if (IsReading()) field = MinMax(field, low, high);
}

void TIniTransfer::OneOf(const QString &section, const QString &key, int &field, std::initializer_list<int> allowed)
{
    Value(section, key, field);
    // The list must not be empty, since its first element is the fallback.
    if (IsReading() && std::find(allowed.begin(), allowed.end(), field) == allowed.end()) field = *allowed.begin();
}

void TIniTransfer::OneOf(const QString &section, const QString &key, QString &field, const QStringList &names)
{
    if (IsWriting()) {
        Value(section, key, field);
        return;
    }
    // When the field is empty, names must not be empty. The match is case-sensitive, so a stored
    // "bold" read against the name "Bold" becomes empty.
    Value(section, key, field, field.isEmpty() ? names.first() : field);
    if (!names.contains(field)) field.clear();
}

void TIniTransfer::ReadOnly(const QString &section, const QString &key, bool &field)
{
    if (IsReading()) Value(section, key, field);
}

void TIniTransfer::WrittenAs(const QString &section, const QString &key, bool &field, bool written)
{
    if (IsReading())
        Value(section, key, field);
    else
        m_ini.WriteBool(section, key, written);
}

void TIniTransfer::Removed(const QString &section, const QString &key)
{
    if (IsWriting()) m_ini.DeleteKey(section, key);
}

void TIniTransfer::List(const QString &section, const QString &prefix, QStringList &list)
{
    const QString count = QStringLiteral("Count");
    if (IsWriting()) {
        m_ini.WriteInteger(section, count, int(list.size()));
        // Keys past a shorter new Count are not deleted; reading stops at Count, so they are
        // ignored.
        for (int i = 0; i < list.size(); ++i) m_ini.WriteString(section, prefix + QString::number(i), list[i]);
        return;
    }
    // Count is capped by the number of keys in the section, Count itself included. Worked case:
    // Count=1000 with the keys Count, Item0 and Item1 reads indexes 0 to 2.
    const int n = std::min(m_ini.ReadInteger(section, count, 0), int(m_ini.ReadSection(section).size()));
    list.clear();
    for (int i = 0; i < n; ++i) {
        const QString v = m_ini.ReadString(section, prefix + QString::number(i), QString());
        // Empty entries are dropped, so a written list holding an empty string reads back one
        // entry shorter.
        if (!v.isEmpty()) list << v;
    }
}

#include "settings/uIniTransfer.h"

#include "core/uUtils.h"
#include "settings/uIniFile.h"

#include <algorithm>

namespace {
QString text(const char *s)
{
    return QLatin1String(s);
}
} // namespace

void TIniTransfer::Value(const char *section, const char *key, bool &field)
{
    if (IsReading())
        field = m_ini.ReadBool(text(section), text(key), field);
    else
        m_ini.WriteBool(text(section), text(key), field);
}

void TIniTransfer::Value(const char *section, const char *key, int &field)
{
    Value(section, key, field, field);
}

void TIniTransfer::Value(const char *section, const char *key, QString &field)
{
    Value(section, key, field, field);
}

void TIniTransfer::Value(const char *section, const char *key, int &field, int defaultValue)
{
    if (IsReading())
        field = m_ini.ReadInteger(text(section), text(key), defaultValue);
    else
        m_ini.WriteInteger(text(section), text(key), field);
}

void TIniTransfer::Value(const char *section, const char *key, QString &field, const QString &defaultValue)
{
    if (IsReading())
        field = m_ini.ReadString(text(section), text(key), defaultValue);
    else
        m_ini.WriteString(text(section), text(key), field);
}

void TIniTransfer::Value(const char *section, const char *key, std::uint16_t &field)
{
    int value = field;
    Value(section, key, value);
    if (IsReading()) field = std::uint16_t(value);
}

void TIniTransfer::DateTime(const char *section, const char *key, double &field)
{
    if (IsReading())
        field = m_ini.ReadDateTime(text(section), text(key), field);
    else
        m_ini.WriteDateTime(text(section), text(key), field);
}

void TIniTransfer::Clamped(const char *section, const char *key, int &field, int low, int high)
{
    Value(section, key, field);
    if (IsReading()) field = MinMax(field, low, high);
}

void TIniTransfer::OneOf(const char *section, const char *key, int &field, std::initializer_list<int> allowed)
{
    Value(section, key, field);
    if (IsReading() && std::find(allowed.begin(), allowed.end(), field) == allowed.end()) field = *allowed.begin();
}

void TIniTransfer::OneOf(const char *section, const char *key, QString &field, const QStringList &names)
{
    if (IsWriting()) {
        Value(section, key, field);
        return;
    }
    Value(section, key, field, field.isEmpty() ? names.first() : field);
    if (!names.contains(field)) field.clear();
}

void TIniTransfer::ReadOnly(const char *section, const char *key, bool &field)
{
    if (IsReading()) Value(section, key, field);
}

void TIniTransfer::WrittenAs(const char *section, const char *key, bool &field, bool written)
{
    if (IsReading())
        Value(section, key, field);
    else
        m_ini.WriteBool(text(section), text(key), written);
}

void TIniTransfer::Removed(const char *section, const char *key)
{
    if (IsWriting()) m_ini.DeleteKey(text(section), text(key));
}

void TIniTransfer::List(const char *section, const char *prefix, QStringList &list)
{
    const QString sec = text(section);
    const QString count = QStringLiteral("Count");
    if (IsWriting()) {
        m_ini.WriteInteger(sec, count, int(list.size()));
        for (int i = 0; i < list.size(); ++i) m_ini.WriteString(sec, text(prefix) + QString::number(i), list[i]);
        return;
    }
    const int n = std::min(m_ini.ReadInteger(sec, count, 0), int(m_ini.ReadSection(sec).size()));
    list.clear();
    for (int i = 0; i < n; ++i) {
        const QString v = m_ini.ReadString(sec, text(prefix) + QString::number(i), QString());
        if (!v.isEmpty()) list << v;
    }
}

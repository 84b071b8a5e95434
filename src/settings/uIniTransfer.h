#pragma once
// Reads or writes the keys of a settings record named once: a record's transfer function lists
// its keys, and the same list reads them from an INI file or writes them to it. The rules of a key
// (a clamped range, a value always written the same, a key never written) live in the function
// that names it, so reading and writing cannot drift apart.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class TIniFile;

class TIniTransfer {
public:
    enum TMode { Reading, Writing };

    TIniTransfer(TIniFile &ini, TMode mode) : m_ini(ini), m_mode(mode) {}

    bool IsReading() const { return m_mode == Reading; }
    bool IsWriting() const { return m_mode == Writing; }

    // A key whose missing or unreadable value leaves the field as it stands.
    void Value(const QString &section, const QString &key, bool &field);
    void Value(const QString &section, const QString &key, int &field);
    void Value(const QString &section, const QString &key, QString &field);
    // A key whose missing or unreadable value gives a fixed default.
    void Value(const QString &section, const QString &key, int &field, int defaultValue);
    void Value(const QString &section, const QString &key, QString &field, const QString &defaultValue);
    void Value(const QString &section, const QString &key, double &field);
    // A 16-bit value read as any integer and kept in 16 bits (so -1 reads as 65535), written
    // unsigned.
    void Value(const QString &section, const QString &key, std::uint16_t &field);
    // Days since 1899-12-30, kept as the locale's date-time text.
    void DateTime(const QString &section, const QString &key, double &field);

    // A value read outside low..high becomes the nearer bound; written as it stands.
    void Clamped(const QString &section, const QString &key, int &field, int low, int high);
    // A value read that is none of `allowed` becomes the first of them; written as it stands.
    void OneOf(const QString &section, const QString &key, int &field, std::initializer_list<int> allowed);
    // A name read that is none of `names` becomes empty; a missing key gives the field, or the
    // first name when the field is empty. Written as it stands.
    void OneOf(const QString &section, const QString &key, QString &field, const QStringList &names);

    // Read into the field but never written: the file keeps what it holds.
    void ReadOnly(const QString &section, const QString &key, bool &field);
    // Read into the field but written as `written`.
    void WrittenAs(const QString &section, const QString &key, bool &field, bool written);
    // A key older versions wrote: removed from the file when writing, not read.
    void Removed(const QString &section, const QString &key);

    // A list as Count and <prefix>0 ... <prefix><Count - 1>. Reading skips empty entries; only
    // keys that exist can hold an entry, so a huge Count costs nothing.
    void List(const QString &section, const QString &prefix, QStringList &list);

private:
    TIniFile &m_ini;
    TMode m_mode;
};

/*
 * Holds an INI file as sections of raw lines, with each key line also split into its key and raw
 * value, so that a save keeps untouched key and comment lines as they were. Reads call load, which
 * parses the file again unless an update is open. Writes edit the lines and call written, which
 * saves at once or, inside an update, only marks the file dirty. save rebuilds the text from the
 * section names and line texts, as UTF-8 with "\n" line ends. BeginUpdate forces a fresh parse,
 * the outermost EndUpdate saves once, and AbandonUpdate drops the held lines.
 */
#include "settings/uIniFile.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uSafeFile.h"
#include "core/uUtils.h"
#include "encoding/uCp1250.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {
constexpr int kMaxValue = 2047;
}

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {}

TIniFile::~TIniFile()
{
    if (m_updateLevel > 0 && m_dirty) {
        // An update left open by an exception still writes what it holds; a destructor cannot
        // report a failure, so the log keeps it.
        try {
            save();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("INI file not saved: ") + ExceptionMessage(e));
        }
    }
}

void TIniFile::load() const
{
    // Outside an update every read sees the file as it is now.
    if (m_loaded && m_updateLevel > 0) return;
    // Each parse starts over. The unnamed first section takes the lines before any header; save
    // writes them back, but findSection never returns that section, so keys there cannot be read.
    m_sections.clear();
    m_sections.push_back(Section{});
    // Set before the open, so a missing or unreadable file counts as an empty, loaded file and
    // reads give their defaults.
    m_loaded = true;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString text = decodeUtf8OrCp1250(f.readAll());
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        // A trailing line end leaves one empty last piece: "a=1\n" gives "a=1" and "". Dropping it
        // keeps each save from adding a blank line.
        if (i == lines.size() - 1 && raw.isEmpty()) break;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            Section s;
            // The name is the text between '[' and the first ']'. Anything after ']' is not kept,
            // so "[Main] ;x" saves as "[Main]".
            s.name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            m_sections.push_back(s);
            continue;
        }
        Line line;
        line.text = raw;
        const qsizetype eq = raw.indexOf(u'=');
        // A line starting with '=' has no key, and a ';' comment keeps its '=' as plain text. The
        // value stays raw until cleanValue reads it.
        if (eq > 0 && !t.startsWith(u';')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1);
        }
        m_sections.last().lines.push_back(line);
    }
}

void TIniFile::save()
{
    QByteArray data;
    for (const Section &s : std::as_const(m_sections)) {
        if (!s.name.isEmpty()) data += '[' + s.name.toUtf8() + "]\n";
        for (const Line &l : s.lines) data += l.text.toUtf8() + '\n';
    }
    WriteFileBytes(m_fileName, data);
}

void TIniFile::written()
{
    if (m_updateLevel > 0) {
        m_dirty = true;
        return;
    }
    save();
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    // The first section of that name wins; a later duplicate header is kept on save but is never
    // read or written.
    for (const Section &s : m_sections)
        if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QString TIniFile::cleanValue(const QString &raw)
{
    QString v = raw.trimmed();
    // Worked case: a raw value of "a b" in quotes with blanks around it trims to the quoted text
    // and then loses one quote pair, giving a b. Mismatched ends such as "a' stay as they are.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(kMaxValue);
}

QString TIniFile::valueAsWritten(const QString &value)
{
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' '); // one line per key
    // Reading drops the blanks around a value and one pair of enclosing quotes: a value that
    // has either is put in double quotes, so that it reads back as it was written.
    const bool enclosed = v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
    // Worked case: a value with one leading blank is written in double quotes, and reading strips
    // the quotes and gives the blank back. The value "hi" with its quotes is written as ""hi"" and
    // reads back as "hi".
    if (enclosed || v.trimmed().size() != v.size()) v = u'"' + v + u'"';
    return v;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    load();
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return cleanValue(l.value);
    return defaultValue;
}

bool TIniFile::ParseInteger(const QString &text, int &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    bool negative = false;
    QString body = t;
    if (body.startsWith(u'-')) { negative = true; body = body.mid(1); }
    else if (body.startsWith(u'+')) body = body.mid(1);
    qint64 v = 0;
    if (body.startsWith(u'$')) {
        v = qint64(body.mid(1).toUInt(&ok, 16));
    } else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        v = qint64(body.mid(2).toUInt(&ok, 16));
    } else {
        v = body.toLongLong(&ok, 10);
        // A second sign ("--5") is no number; the range check also keeps the negation below
        // from overflowing on the lowest 64-bit value.
        if (ok && (v < 0 || body.startsWith(u'+') || v > qint64(INT_MAX) + (negative ? 1 : 0))) ok = false;
    }
    if (!ok || body.isEmpty()) return false;
    // Hexadecimal values take all 32 bits (0x80000005 is a negative integer).
    value = int(quint32(negative ? -v : v));
    return true;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int v = 0;
    // A missing key reads as an empty string, which ParseInteger rejects, so it gives the default,
    // as does text such as "12abc".
    return ParseInteger(ReadString(section, key, QString()), v) ? v : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero integer is true, so "2" or "$10" reads as true. Text such as "true" is no
    // integer and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString t = ReadString(section, key, QString());
    bool ok = false;
    const double v = QLocale::system().toDouble(t, &ok);
    return ok ? v : defaultValue;
}

double TIniFile::ReadDateTime(const QString &section, const QString &key, double defaultValue) const
{
    return StrToDateTimeDef(ReadString(section, key, QString()), defaultValue);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    load();
    Section *s = findSection(section);
    if (!s) {
        Section ns;
        ns.name = section;
        m_sections.push_back(ns);
        s = &m_sections.last();
    }
    const QString v = valueAsWritten(value);
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = v;
            // The line is rebuilt from the stored key, so a file key KEY written as key stays KEY,
            // but any spacing around '=' is lost.
            l.text = l.key + u'=' + v;
            written();
            return;
        }
    }
    // New keys go after the last key of the section, before trailing blank lines.
    qsizetype at = s->lines.size();
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].text.trimmed().isEmpty()) --at;
    // Worked case: section lines "a=1" and "" put the new key at index 1, so the blank line before
    // the next section is kept.
    s->lines.insert(at, Line{key + u'=' + v, key, v});
    written();
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, QLocale::system().toString(value, 'g', 15));
}

void TIniFile::WriteDateTime(const QString &section, const QString &key, double value)
{
    WriteString(section, key, DateTimeToStr(value));
}

bool TIniFile::SectionExists(const QString &section) const
{
    load();
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    load();
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList TIniFile::ReadSections() const
{
    load();
    QStringList out;
    for (const Section &s : m_sections)
        if (!s.name.isEmpty()) out << s.name;
    return out;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    load();
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

void TIniFile::EraseSection(const QString &section)
{
    load();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].name.isEmpty() && m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            written();
            return;
        }
    }
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    load();
    Section *s = findSection(section);
    if (!s) return;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        if (!s->lines[i].key.isEmpty() && s->lines[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            s->lines.removeAt(i);
            written();
            return;
        }
    }
}

void TIniFile::BeginUpdate()
{
    // The outermost level drops the held copy and parses the file anew, so the update starts from
    // the file as it is now. Inner levels only count.
    if (m_updateLevel == 0) {
        m_loaded = false;
        load();
        ++m_updateLevel;
        m_dirty = false;
        return;
    }
    ++m_updateLevel;
}

void TIniFile::EndUpdate()
{
    if (m_updateLevel == 0) return;
    // The outermost level saves once, and only after a write. The level is already zero when save
    // runs, so a failing save throws to the caller and the destructor does not retry it.
    if (--m_updateLevel == 0 && m_dirty) {
        m_dirty = false;
        save();
    }
}

void TIniFile::AbandonUpdate()
{
    m_updateLevel = 0;
    m_dirty = false;
    // Clearing m_loaded makes the next read parse the file again, which drops the held writes
    // without saving them.
    m_loaded = false;
}

bool ReadBoolFromIni(const QString &fileName, const QString &section, const QString &key, bool defaultValue)
{
    const TIniFile ini(fileName);
    return ini.ReadBool(section, key, defaultValue);
}

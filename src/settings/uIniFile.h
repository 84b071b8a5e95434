#pragma once
// INI (profile) files with the semantics of the Windows profile functions: sections and keys are
// matched ignoring case; a value is read up to 2047 characters with its blanks and one pair of
// enclosing quotes removed; a missing file or key gives the default. Every write reaches the file
// at once, keeps the other sections and keys in their order, and replaces the file atomically.
// Files are read as UTF-8 when valid, else as Windows-1250, and written as UTF-8.
//
// For many writes in a row, BeginUpdate/EndUpdate hold the file in memory and write it once.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TIniFile {
public:
    explicit TIniFile(const QString &fileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    // Date-time values as days since 1899-12-30, in the locale's short date and long time.
    double ReadDateTime(const QString &section, const QString &key, double defaultValue) const;

    // Writes throw ETavlenError when the file cannot be written.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void WriteDateTime(const QString &section, const QString &key, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const; // the keys, in file order
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // Holds writes in memory until the outermost EndUpdate, which writes the file once.
    void BeginUpdate();
    void EndUpdate();
    // Ends every open update and drops the writes held since the outermost BeginUpdate.
    void AbandonUpdate();

    // Integer text as the profile reader takes it: decimal, or hexadecimal after "0x", "0X" or "$".
    static bool ParseInteger(const QString &text, int &value);

private:
    struct Line {
        QString text;     // the raw line
        QString key;      // key of a key line, empty otherwise
        QString value;    // raw value of a key line
    };
    struct Section {
        QString name;     // empty for lines before the first section
        QVector<Line> lines;
    };

    void load() const;
    void save();
    void written();
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static QString cleanValue(const QString &raw);
    static QString valueAsWritten(const QString &value);

    QString m_fileName;
    mutable QVector<Section> m_sections;
    mutable bool m_loaded = false;
    int m_updateLevel = 0;
    bool m_dirty = false;
};

// Reads one Boolean key of an INI file (used by the entry point before any window exists).
bool ReadBoolFromIni(const QString &fileName, const QString &section, const QString &key, bool defaultValue);

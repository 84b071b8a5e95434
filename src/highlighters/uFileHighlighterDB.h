#pragma once
// The file-to-highlighter database: for individual files, the highlighter the user chose in the
// "Change highlighter" menu. At most Capacity files; a new file evicts the entry set longest ago.
// Kept in Settings/<base>.fhh.
#include "settings/uSettings.h" // NoHighlighterID

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

// One entry: 24 bytes in the file.
struct TFileHighlighterEntry {
    quint16 ID = NoHighlighterID;
    double TimeStamp = 0;    // days since 1899-12-30, local time
    quint8 PlainFlag = 1;    // 1: chosen as such; 0: an SQL dialect was chosen
    quint8 SQLDialect = 0;
};

class TFileHighlighterDB {
public:
    static constexpr int DefaultCapacity = 100;
    explicit TFileHighlighterDB(int capacity = DefaultCapacity) : m_capacity(capacity) {}

    int Capacity() const { return m_capacity; }
    int Count() const { return int(m_entries.size()); }
    // The names in list order (upper case, sorted).
    QStringList FileNames() const { return m_entries.keys(); }

    std::optional<TFileHighlighterEntry> GetFilesProperty(const QString &fileName) const;
    void AddFile(const QString &fileName, quint16 id, quint8 plainFlag, quint8 sqlDialect);
    void AddFileInternal(const QString &fileName, quint16 id, double timeStamp, quint8 plainFlag, quint8 sqlDialect);
    void DeleteFile(const QString &fileName);
    void DeleteTheOldest();
    void DeleteAll();

    // Throws ETavlenError; entries read before a failure stay. At most Capacity entries are kept,
    // the newest; stamps in the future or not a number count as the oldest.
    void LoadFromFile(const QString &path);
    // Writes a temporary file and renames it over the old one; throws ETavlenError.
    void SaveToFile(const QString &path) const;

    static QString Header();
    static QString NormalizeName(const QString &fileName) { return fileName.toUpper(); }

private:
    // Takes the given entries, keeping the newest within the capacity.
    void keepNewest(QHash<QString, TFileHighlighterEntry> entries);
    int m_capacity;
    QMap<QString, TFileHighlighterEntry> m_entries; // upper-case names: sorted as the list is
};

#pragma once
// The numbered clipboards: the most recent texts that went through the clipboard, newest first.
// Each text is kept exactly as it was copied (its line breaks and a final break included); an
// empty text is never stored.
#include <QString>
#include <QStringList>

class TClipboards {
public:
    TClipboards(int maxStringsCount, bool allowDuplicities);

    // The capacity: the oldest texts beyond it are dropped.
    void SetMaxStringsCount(int count);
    int MaxStringsCount() const { return m_max; }
    void SetAllowDuplicities(bool allow) { m_allowDuplicities = allow; }
    bool AllowDuplicities() const { return m_allowDuplicities; }

    // Stores a text as the newest. Unless duplicates are allowed, a text equal to the newest one
    // (case-sensitive, exactly) is not stored again. Returns whether it was stored.
    bool AddString(const QString &text);
    // The text of slot i (0 the newest); empty beyond the stored ones.
    QString GetClipboardString(int index) const;
    // The number of stored texts.
    int GetActualStringsCount() const { return int(m_slots.size()); }
    // Removes slot i; the later ones move up.
    void RemoveString(int index);

    // A short one-line caption of a text for lists: breaks and tabs shown as symbols, cut to
    // `maxLength` characters with an ellipsis.
    static QString Caption(const QString &text, int maxLength = 100);

private:
    QStringList m_slots;
    int m_max;
    bool m_allowDuplicities;
};

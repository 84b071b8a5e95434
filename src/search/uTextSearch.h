#pragma once
// The search engine behind the edit control: finds a plain text or a regular expression in a
// document's UTF-8 bytes, forward or backward within a range, with or without regard to case and
// limited to whole words or not, and builds the text of a replace-all in one pass. Hits never span
// a line break: a search text holding one matches nothing, and regular expressions run line by line.
#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

struct TTextSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool RegularExpression = false;
};

// A hit: byte offsets into the text.
struct TTextHit {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype End() const { return Start + Length; }
    friend bool operator==(const TTextHit &, const TTextHit &) = default;
};

// The result of a replace-all: the bytes [Start, End) of the old text are to be replaced by Text.
struct TBulkReplacement {
    qsizetype Start = 0;
    qsizetype End = 0;
    QByteArray Text;
    int Count = 0;
    // Where the last replacement ends in the new text.
    qsizetype LastEnd = 0;
};

class TTextSearch {
public:
    // Whether a character belongs to a word (for whole-word searches); letters, digits and the
    // underscore when none is given.
    using TWordCharTest = std::function<bool(QChar)>;

    // Throws ETavlenError with the message for a regular expression that does not compile.
    TTextSearch(const QString &pattern, const TTextSearchOptions &options, TWordCharTest isWordChar = {});

    // The first hit wholly within [from, to), searching forward.
    std::optional<TTextHit> FindNext(QByteArrayView text, qsizetype from, qsizetype to) const;
    // The last hit wholly within [from, to): a hit may end exactly at `to`.
    std::optional<TTextHit> FindPrevious(QByteArrayView text, qsizetype from, qsizetype to) const;
    // Every hit within [from, to), in order, not overlapping; the callback returns false to stop.
    void ForEachHit(QByteArrayView text, qsizetype from, qsizetype to,
                    const std::function<bool(const TTextHit &)> &callback) const;

    // The text that replaces a hit: the replacement as given, or for a regular expression with
    // its groups filled in ($1 or \1 ... $9, $0 the whole hit, $$ and \\ for the characters).
    QByteArray ReplacementFor(QByteArrayView text, const TTextHit &hit, const QString &replacement) const;

    // Replaces every hit within [from, to) in one pass. `positions` (byte offsets, any order) are
    // mapped to where they stand in the new text; one inside a hit goes to the replacement's start.
    TBulkReplacement ReplaceAll(QByteArrayView text, qsizetype from, qsizetype to, const QString &replacement,
                                QVector<qsizetype> *positions = nullptr) const;

    // Whether the search can match anything at all (an empty text or one holding a line break
    // cannot).
    bool CanMatch() const { return m_canMatch; }

private:
    enum class TMode { Bytes, BytesFoldAscii, Lines };
    bool wholeWordAt(QByteArrayView text, qsizetype start, qsizetype end) const;
    bool isWordChar(char32_t c) const;
    // Whether the pattern's bytes (folded as the mode says) stand at At.
    bool matchesAt(const unsigned char *at) const;
    std::optional<TTextHit> rawNextBytes(QByteArrayView text, qsizetype from, qsizetype to) const;
    std::optional<TTextHit> rawPrevBytes(QByteArrayView text, qsizetype from, qsizetype to) const;
    // All hits of the line [lineStart, lineEnd) within [from, to).
    void lineHits(QByteArrayView text, qsizetype lineStart, qsizetype lineEnd, qsizetype from, qsizetype to,
                  QVector<TTextHit> &hits) const;

    QString m_pattern;
    QByteArray m_bytes;       // the pattern in UTF-8 (folded to lower case for BytesFoldAscii)
    TTextSearchOptions m_options;
    TWordCharTest m_isWordChar;
    QRegularExpression m_re;
    TMode m_mode = TMode::Bytes;
    bool m_canMatch = true;
    unsigned char m_fold[256];
    qsizetype m_skip[256];
};

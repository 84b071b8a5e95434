#pragma once
// The highlighter engine: a highlighter has a language name, a default filter, an ordered list of
// named attributes (colours and font style) and a tokenizer that styles one line at a time from
// the range state the previous line ended in. Attribute names are stored in the highlighter
// settings file, so they never change once released.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <initializer_list>
#include <vector>

using TColor = int;

// Font style bits of an attribute.
namespace fs {
inline constexpr quint8 Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8;
}

struct TSynHighlighterAttribute {
    QString Name;
    TColor Foreground;
    TColor Background;
    quint8 Style = 0;
};

// One run of characters (UTF-16 code units of the line) in one attribute.
struct TSynToken {
    int Start;
    int Length;
    int Attribute;
};

class TSynTokenList : public std::vector<TSynToken> {
public:
    // Appends a run, merging it into the previous one when both share the attribute.
    void Add(int start, int length, int attribute)
    {
        if (length <= 0) return;
        if (!empty() && back().Attribute == attribute && back().Start + back().Length == start)
            back().Length += length;
        else
            push_back({start, length, attribute});
    }
};

class TSynCustomHighlighter : public QObject {
    Q_OBJECT
public:
    // componentName: the highlighter's name in the settings file ("SynPasSyn").
    TSynCustomHighlighter(const QString &componentName, const QString &languageName, const QString &defaultFilter);
    ~TSynCustomHighlighter() override;

    QString ComponentName() const { return objectName(); }
    QString LanguageName() const { return m_languageName; }
    QString DefaultFilter() const { return m_defaultFilter; }
    void SetDefaultFilter(const QString &filter) { m_defaultFilter = filter; }

    const QVector<TSynHighlighterAttribute> &Attributes() const { return m_attributes; }
    int AttributeCount() const { return int(m_attributes.size()); }
    // The index of the attribute with this name (ignoring case), or -1.
    int AttributeIndex(const QString &name) const;
    // Changes an attribute's colours and style; observers (the Scintilla bridge) hear of it.
    void SetAttribute(int index, TColor foreground, TColor background, quint8 style);
    const TSynHighlighterAttribute &Attribute(int index) const { return m_attributes[index]; }

    // Characters that make up an identifier (word selection, completion).
    virtual bool IsIdentChar(QChar c) const;

    // Styles one line (without its line break) that starts in Range; appends the runs to Tokens
    // (covering the whole line, in order) and returns the range the line ends in.
    virtual int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const = 0;

    // Multi-language highlighters embed others.
    virtual bool IsMulti() const { return false; }

    // The looks the tokens refer to. A plain highlighter's are its attributes; a multi-language
    // highlighter adds those of the highlighters it embeds.
    virtual int StyleCount() const { return AttributeCount(); }
    virtual const TSynHighlighterAttribute &StyleAttribute(int index) const { return m_attributes[index]; }

    // The per-language settings record of the registry (owned there).
    void *Tag = nullptr;

    // Styles a whole text (LF, CR LF or CR line breaks) from range 0; one token list per line.
    std::vector<TSynTokenList> TokenizeText(QStringView text) const;

Q_SIGNALS:
    // Colours or styles of attributes changed.
    void Changed();
    // The tokenizer changed its tables (SQL dialect): text must be styled again.
    void TokensChanged();

protected:
    int AddAttribute(const QString &name, TColor foreground, TColor background = 0x1FFFFFFF, quint8 style = 0);
    // Adds attributes with their default look, in this order.
    void AddAttributes(std::initializer_list<const char *> names);

private:
    QString m_languageName;
    QString m_defaultFilter;
    QVector<TSynHighlighterAttribute> m_attributes;
};

// A set of words looked up without allocating: each word maps to a value (an attribute index).
class TKeywordTable {
public:
    explicit TKeywordTable(bool caseSensitive = false) : m_caseSensitive(caseSensitive) {}
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }
    void Clear();
    // Adds blank-separated words with the given value (later additions win).
    void Add(const QString &words, int value);
    // The value of the word, or -1.
    int Find(QStringView word) const;
    bool IsEmpty() const { return m_count == 0; }

private:
    struct Slot {
        QString Word;
        int Value = -1;
    };
    quint32 hash(QStringView word) const;
    bool equal(QStringView a, QStringView b) const;
    void insert(const QString &word, int value);
    bool m_caseSensitive;
    std::vector<Slot> m_slots;
    int m_count = 0;
};

// Strings a range state cannot hold (here-document terminators) are kept in this table and the
// range carries their index. Indexes are stable for the life of the program.
int InternRangeText(const QString &text);
QString RangeText(int index);

// Helpers shared by the tokenizers.
namespace SynText {
inline bool IsSpaceChar(QChar c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v' || c == u'\r' || c == u'\n'; }
inline bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
inline bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
inline bool IsWordChar(QChar c) { return c == u'_' || c.isLetterOrNumber(); }
// Length of the run of blanks at Pos.
int SpanSpaces(QStringView line, int pos);
// Length of the run of word characters (letters, digits, '_' and Extra) at Pos.
int SpanWord(QStringView line, int pos, QStringView extra = {});
// True when Line has Text at Pos (ignoring case when asked).
bool MatchAt(QStringView line, int pos, QStringView text, bool ignoreCase = false);
} // namespace SynText

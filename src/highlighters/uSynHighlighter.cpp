#include "highlighters/uSynHighlighter.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

using namespace SynText;

TSynCustomHighlighter::TSynCustomHighlighter(const QString &componentName, const QString &languageName,
                                 const QString &defaultFilter)
    : m_languageName(languageName), m_defaultFilter(defaultFilter)
{
    setObjectName(componentName);
}

TSynCustomHighlighter::~TSynCustomHighlighter() = default;

int TSynCustomHighlighter::AttributeIndex(const QString &name) const
{
    for (int i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TSynCustomHighlighter::SetAttribute(int index, TColor foreground, TColor background, quint8 style)
{
    if (index < 0 || index >= m_attributes.size()) return;
    auto &a = m_attributes[index];
    if (a.Foreground == foreground && a.Background == background && a.Style == style) return;
    a.Foreground = foreground;
    a.Background = background;
    a.Style = style;
    Q_EMIT Changed();
}

bool TSynCustomHighlighter::IsIdentChar(QChar c) const
{
    return IsWordChar(c);
}

int TSynCustomHighlighter::AddAttribute(const QString &name, TColor foreground, TColor background, quint8 style)
{
    m_attributes.push_back({name, foreground, background, style});
    return int(m_attributes.size()) - 1;
}

std::vector<TSynTokenList> TSynCustomHighlighter::TokenizeText(QStringView text) const
{
    std::vector<TSynTokenList> lines;
    int range = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (;;) {
        qsizetype end = start;
        while (end < n && text[end] != u'\n' && text[end] != u'\r') ++end;
        TSynTokenList tokens;
        range = TokenizeLine(text.mid(start, end - start), range, tokens);
        lines.push_back(std::move(tokens));
        if (end >= n) break;
        start = end + ((text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1);
        if (start >= n) {
            lines.push_back({});
            break;
        }
    }
    return lines;
}

// --- keyword table ---

void TKeywordTable::Clear()
{
    m_slots.clear();
    m_count = 0;
}

quint32 TKeywordTable::hash(QStringView word) const
{
    quint32 h = 2166136261u;
    for (QChar c : word) {
        char16_t u = c.unicode();
        if (!m_caseSensitive && u >= u'A' && u <= u'Z') u = char16_t(u + 32);
        h = (h ^ u) * 16777619u;
    }
    return h;
}

bool TKeywordTable::equal(QStringView a, QStringView b) const
{
    if (a.size() != b.size()) return false;
    if (m_caseSensitive) return a == b;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

void TKeywordTable::insert(const QString &word, int value)
{
    if ((m_count + 1) * 2 > int(m_slots.size())) {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(old.empty() ? 64 : old.size() * 2);
        m_count = 0;
        for (auto &s : old)
            if (!s.Word.isEmpty()) insert(s.Word, s.Value);
    }
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash(word) & mask;; i = (i + 1) & mask) {
        Slot &s = m_slots[i];
        if (s.Word.isEmpty()) {
            s.Word = word;
            s.Value = value;
            ++m_count;
            return;
        }
        if (equal(s.Word, word)) {
            s.Value = value;
            return;
        }
    }
}

void TKeywordTable::Add(const QString &words, int value)
{
    const QStringList list = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &w : list) insert(w, value);
}

int TKeywordTable::Find(QStringView word) const
{
    if (m_slots.empty() || word.isEmpty()) return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash(word) & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.Word.isEmpty()) return -1;
        if (equal(s.Word, word)) return s.Value;
    }
}

// --- range texts ---

namespace {
struct RangeTexts {
    QMutex lock;
    QHash<QString, int> index;
    QStringList texts{QString()};
};
RangeTexts &rangeTexts()
{
    static RangeTexts t;
    return t;
}
} // namespace

int InternRangeText(const QString &text)
{
    RangeTexts &t = rangeTexts();
    QMutexLocker g(&t.lock);
    auto it = t.index.constFind(text);
    if (it != t.index.constEnd()) return *it;
    const int i = int(t.texts.size());
    t.texts << text;
    t.index.insert(text, i);
    return i;
}

QString RangeText(int index)
{
    RangeTexts &t = rangeTexts();
    QMutexLocker g(&t.lock);
    return index >= 0 && index < t.texts.size() ? t.texts[index] : QString();
}

// --- helpers ---

int SynText::SpanSpaces(QStringView line, int pos)
{
    int i = pos;
    while (i < line.size() && IsSpaceChar(line[i])) ++i;
    return i - pos;
}

int SynText::SpanWord(QStringView line, int pos, QStringView extra)
{
    int i = pos;
    while (i < line.size() && (IsWordChar(line[i]) || (!extra.isEmpty() && extra.contains(line[i])))) ++i;
    return i - pos;
}

bool SynText::MatchAt(QStringView line, int pos, QStringView text, bool ignoreCase)
{
    if (pos < 0 || pos + text.size() > line.size()) return false;
    // Most calls fail on the first character: decide those without a string comparison.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t a = line[pos + i].unicode(), b = text[i].unicode();
        if (a == b) continue;
        if (!ignoreCase) return false;
        if (a < 0x80 && b < 0x80) {
            if (a >= u'A' && a <= u'Z') a = char16_t(a + 32);
            if (b >= u'A' && b <= u'Z') b = char16_t(b + 32);
            if (a != b) return false;
            continue;
        }
        return line.mid(pos + i, text.size() - i).compare(text.mid(i), Qt::CaseInsensitive) == 0;
    }
    return true;
}

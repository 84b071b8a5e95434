#include "highlighters/uSynMultiSyn.h"

#include "highlighters/uSynGenericSyn.h"

using namespace SynText;

namespace {
// The text an expression matches when it is plain text (escaped characters allowed), else empty.
QString literalOf(const QString &expr)
{
    QString out;
    for (qsizetype i = 0; i < expr.size(); ++i) {
        const QChar c = expr[i];
        if (c == u'\\') {
            if (i + 1 >= expr.size() || expr[i + 1].isLetterOrNumber()) return {};
            out += expr[++i];
        } else if (QStringLiteral("^$.|?*+()[]{}").contains(c)) {
            return {};
        } else {
            out += c;
        }
    }
    return out;
}

// The first match of a scheme's expression from Pos: its start and length (start -1 for none).
void findExpr(const QRegularExpression &re, const QString &literal, Qt::CaseSensitivity cs, QStringView line,
              int pos, int &start, int &length)
{
    if (!literal.isEmpty()) {
        // Candidates are the places of the first character.
        length = int(literal.size());
        for (qsizetype at = line.indexOf(literal[0], pos, cs); at >= 0; at = line.indexOf(literal[0], at + 1, cs))
            if (MatchAt(line, int(at), literal, cs == Qt::CaseInsensitive)) {
                start = int(at);
                return;
            }
        start = -1;
        return;
    }
    const QRegularExpressionMatch m = re.match(line, pos);
    if (m.hasMatch() && m.capturedLength() > 0) {
        start = int(m.capturedStart());
        length = int(m.capturedLength());
    } else {
        start = -1;
        length = 0;
    }
}
} // namespace

TSynMultiSyn::TSynMultiSyn(const QString &componentName, TSynCustomHighlighter *defaultHighlighter)
    : TSynCustomHighlighter(componentName, defaultHighlighter->LanguageName(), defaultHighlighter->DefaultFilter()),
      m_default(defaultHighlighter)
{
    const TSynHighlighterAttribute marker = DefaultAttributeLook(QStringLiteral("Marker"));
    AddAttribute(marker.Name, marker.Foreground, marker.Background, marker.Style);
    m_styleCount = 1;
    m_marker = 0;
    addStyles(defaultHighlighter);
    m_pairs.push_back(0);
    m_pairIndex.insert(0, 0);
}

void TSynMultiSyn::addStyles(TSynCustomHighlighter *h)
{
    for (const auto &p : std::as_const(m_parts))
        if (p.first == h) return;
    m_parts.push_back({h, m_styleCount});
    m_styleCount += h->StyleCount();
    connect(h, &TSynCustomHighlighter::Changed, this, &TSynCustomHighlighter::Changed);
    connect(h, &TSynCustomHighlighter::TokensChanged, this, &TSynCustomHighlighter::TokensChanged);
}

QString TSynMultiSyn::NeverMatching()
{
    return QString(QChar(0x01)) + QChar(0x03) + QChar(0x16);
}

void TSynMultiSyn::AddScheme(const QString &name, TSynCustomHighlighter *highlighter, const QString &startExpr,
                             const QString &endExpr, bool caseInsensitive)
{
    const auto options = caseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
    TSynScheme s;
    s.SchemeName = name;
    s.Highlighter = highlighter;
    s.StartExpr = QRegularExpression(startExpr, options);
    s.EndExpr = QRegularExpression(endExpr, options);
    s.StartExpr.optimize();
    s.StartLiteral = literalOf(startExpr);
    s.EndLiteral = literalOf(endExpr);
    s.Case = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!startExpr.isEmpty() && !QStringLiteral("\\^$.|?*+()[]{}").contains(startExpr[0])) {
        // A literal first character, shared by every alternative.
        bool shared = true;
        for (const QString &alternative : startExpr.split(u'|'))
            if (alternative.isEmpty() || alternative[0] != startExpr[0]) shared = false;
        if (shared && !startExpr.contains(u'(')) {
            s.StartHint = startExpr[0];
            s.StartHintIgnoresCase = caseInsensitive;
        }
    }
    s.EndExpr.optimize();
    m_schemes.push_back(s);
    addStyles(highlighter);
}

void TSynMultiSyn::DisableScheme(int index)
{
    if (index < 0 || index >= m_schemes.size()) return;
    const QString never = QRegularExpression::escape(NeverMatching());
    m_schemes[index].StartExpr = QRegularExpression(never);
    m_schemes[index].StartLiteral = m_schemes[index].EndLiteral = NeverMatching();
    m_schemes[index].StartHint = NeverMatching()[0];
    m_schemes[index].StartHintIgnoresCase = false;
    m_schemes[index].EndExpr = QRegularExpression(never);
}

int TSynMultiSyn::StyleCount() const
{
    return m_styleCount;
}

const TSynHighlighterAttribute &TSynMultiSyn::StyleAttribute(int index) const
{
    for (auto it = m_parts.crbegin(); it != m_parts.crend(); ++it)
        if (index >= it->second) return it->first->StyleAttribute(index - it->second);
    return Attribute(0);
}

int TSynMultiSyn::encode(int scheme, int baseRange, int schemeRange) const
{
    const quint64 key = (quint64(quint32(baseRange)) << 32) | quint32(schemeRange);
    int index;
    {
        QMutexLocker g(&m_lock);
        auto it = m_pairIndex.constFind(key);
        if (it != m_pairIndex.constEnd()) {
            index = *it;
        } else {
            index = int(m_pairs.size());
            m_pairs.push_back(key);
            m_pairIndex.insert(key, index);
        }
    }
    if (scheme < 0 && index == 0) return 0;
    return (scheme + 2) | (index << 4);
}

void TSynMultiSyn::decode(int range, int &scheme, int &baseRange, int &schemeRange) const
{
    scheme = SchemeOfRange(range);
    if (scheme >= m_schemes.size()) scheme = -1;
    const size_t index = size_t(quint32(range) >> 4);
    QMutexLocker g(&m_lock);
    const quint64 key = index < m_pairs.size() ? m_pairs[index] : 0;
    baseRange = int(quint32(key >> 32));
    schemeRange = int(quint32(key));
}

TSynCustomHighlighter *TSynMultiSyn::HighlighterOfRange(int range) const
{
    const int scheme = SchemeOfRange(range);
    return scheme >= 0 && scheme < m_schemes.size() ? m_schemes[scheme].Highlighter : m_default;
}

int TSynMultiSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    int scheme, baseRange, schemeRange;
    decode(range, scheme, baseRange, schemeRange);
    const int n = int(line.size());
    int pos = 0;
    TSynTokenList part;
    auto run = [&](TSynCustomHighlighter *h, int offset, int from, int to, int r) {
        if (from >= to && !(from == 0 && n == 0)) return r;
        part.clear();
        r = h->TokenizeLine(line.mid(from, to - from), r, part);
        for (const TSynToken &t : part) tokens.Add(from + t.Start, t.Length, offset + t.Attribute);
        return r;
    };
    auto offsetOf = [&](TSynCustomHighlighter *h) {
        for (const auto &p : m_parts)
            if (p.first == h) return p.second;
        return 0;
    };
    for (;;) {
        if (scheme >= 0) {
            const TSynScheme &s = m_schemes[scheme];
            int matchStart, matchLength;
            findExpr(s.EndExpr, s.EndLiteral, s.Case, line, pos, matchStart, matchLength);
            const bool found = matchStart >= 0;
            const int end = found ? matchStart : n;
            schemeRange = run(s.Highlighter, offsetOf(s.Highlighter), pos, end, schemeRange);
            if (!found) break;
            tokens.Add(end, matchLength, m_marker);
            pos = end + matchLength;
            scheme = -1;
            schemeRange = 0;
        } else {
            int best = -1, bestStart = n, bestLength = 0;
            for (int i = 0; i < m_schemes.size(); ++i) {
                const TSynScheme &s = m_schemes[i];
                if (!s.StartHint.isNull()) {
                    const qsizetype hint = line.indexOf(s.StartHint, pos,
                                                        s.StartHintIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
                    if (hint < 0 || hint >= bestStart) continue;
                }
                int matchStart, matchLength;
                findExpr(s.StartExpr, s.StartLiteral, s.Case, line, pos, matchStart, matchLength);
                if (matchStart >= 0 && matchStart < bestStart) {
                    best = i;
                    bestStart = matchStart;
                    bestLength = matchLength;
                }
            }
            baseRange = run(m_default, offsetOf(m_default), pos, bestStart, baseRange);
            if (best < 0) break;
            tokens.Add(bestStart, bestLength, m_marker);
            pos = bestStart + bestLength;
            scheme = best;
            schemeRange = 0;
        }
        if (pos >= n) break;
    }
    return encode(scheme, baseRange, schemeRange);
}

#include "highlighters/uSynMultiSyn.h"

#include "highlighters/uSynGenericSyn.h"

TSynMultiSyn::TSynMultiSyn(const QString &componentName, TSynHighlighter *defaultHighlighter)
    : TSynHighlighter(componentName, defaultHighlighter->LanguageName(), defaultHighlighter->DefaultFilter()),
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

void TSynMultiSyn::addStyles(TSynHighlighter *h)
{
    for (const auto &p : std::as_const(m_parts))
        if (p.first == h) return;
    m_parts.push_back({h, m_styleCount});
    m_styleCount += h->StyleCount();
    connect(h, &TSynHighlighter::Changed, this, &TSynHighlighter::Changed);
}

QString TSynMultiSyn::NeverMatching()
{
    return QString(QChar(0x01)) + QChar(0x03) + QChar(0x16);
}

void TSynMultiSyn::AddScheme(const QString &name, TSynHighlighter *highlighter, const QString &startExpr,
                             const QString &endExpr, bool caseInsensitive)
{
    const auto options = caseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
    TSynScheme s;
    s.SchemeName = name;
    s.Highlighter = highlighter;
    s.StartExpr = QRegularExpression(startExpr, options);
    s.EndExpr = QRegularExpression(endExpr, options);
    s.StartExpr.optimize();
    s.EndExpr.optimize();
    m_schemes.push_back(s);
    addStyles(highlighter);
}

void TSynMultiSyn::DisableScheme(int index)
{
    if (index < 0 || index >= m_schemes.size()) return;
    const QString never = QRegularExpression::escape(NeverMatching());
    m_schemes[index].StartExpr = QRegularExpression(never);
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

TSynHighlighter *TSynMultiSyn::HighlighterOfRange(int range) const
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
    auto run = [&](TSynHighlighter *h, int offset, int from, int to, int r) {
        if (from >= to && !(from == 0 && n == 0)) return r;
        part.clear();
        r = h->TokenizeLine(line.mid(from, to - from), r, part);
        for (const TSynToken &t : part) tokens.Add(from + t.Start, t.Length, offset + t.Attribute);
        return r;
    };
    auto offsetOf = [&](TSynHighlighter *h) {
        for (const auto &p : m_parts)
            if (p.first == h) return p.second;
        return 0;
    };
    for (;;) {
        if (scheme >= 0) {
            const TSynScheme &s = m_schemes[scheme];
            const QRegularExpressionMatch m = s.EndExpr.match(line, pos);
            const bool found = m.hasMatch() && m.capturedLength() > 0;
            const int end = found ? int(m.capturedStart()) : n;
            schemeRange = run(s.Highlighter, offsetOf(s.Highlighter), pos, end, schemeRange);
            if (!found) break;
            tokens.Add(end, int(m.capturedLength()), m_marker);
            pos = end + int(m.capturedLength());
            scheme = -1;
            schemeRange = 0;
        } else {
            int best = -1, bestStart = n, bestLength = 0;
            for (int i = 0; i < m_schemes.size(); ++i) {
                const QRegularExpressionMatch m = m_schemes[i].StartExpr.match(line, pos);
                if (m.hasMatch() && m.capturedLength() > 0 && m.capturedStart() < bestStart) {
                    best = i;
                    bestStart = int(m.capturedStart());
                    bestLength = int(m.capturedLength());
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

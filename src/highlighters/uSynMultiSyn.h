#pragma once
// A highlighter that embeds others: the text is the base highlighter's, except between a scheme's
// start and end expressions, where the scheme's highlighter styles it.
//
// Range states: the low four bits hold the active scheme's index + 2 (1 = the base highlighter);
// the other bits index a table of (base range, scheme range) pairs, so that every highlighter
// keeps its full range.
#include "highlighters/uSynHighlighter.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

struct TSynScheme {
    QString SchemeName;
    QRegularExpression StartExpr;
    QRegularExpression EndExpr;
    TSynCustomHighlighter *Highlighter = nullptr;
    // The first character every match of the start expression begins with, when there is one:
    // lines without it need no regular expression search.
    QChar StartHint;
    bool StartHintIgnoresCase = false;
    // Expressions that are plain text are searched as text.
    QString StartLiteral, EndLiteral;
    Qt::CaseSensitivity Case = Qt::CaseSensitive;
};

class TSynMultiSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynMultiSyn(const QString &componentName, TSynCustomHighlighter *defaultHighlighter);

    // Case-insensitive expressions where the language ignores case (HTML tags).
    void AddScheme(const QString &name, TSynCustomHighlighter *highlighter, const QString &startExpr,
                   const QString &endExpr, bool caseInsensitive);
    // The expression made of control characters that never occur in text: the scheme never matches.
    void DisableScheme(int index);
    static QString NeverMatching();

    TSynCustomHighlighter *DefaultHighlighter() const { return m_default; }
    const QVector<TSynScheme> &Schemes() const { return m_schemes; }
    // The highlighter a document with this combination counts as having.
    TSynCustomHighlighter *FirstSchemeHighlighter() const { return m_schemes.isEmpty() ? m_default : m_schemes[0].Highlighter; }

    bool IsMulti() const override { return true; }
    bool IsIdentChar(QChar c) const override { return m_default->IsIdentChar(c); }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

    int StyleCount() const override;
    const TSynHighlighterAttribute &StyleAttribute(int index) const override;

    // The highlighter that styles the text at the end of a line with this range: the scheme's,
    // or the default one.
    TSynCustomHighlighter *HighlighterOfRange(int range) const;
    // The scheme index held by a range (-1 for the base highlighter).
    static int SchemeOfRange(int range) { return range == 0 ? -1 : (range & 0xF) - 2; }

private:
    int encode(int scheme, int baseRange, int schemeRange) const;
    void decode(int range, int &scheme, int &baseRange, int &schemeRange) const;
    void addStyles(TSynCustomHighlighter *h);

    TSynCustomHighlighter *m_default;
    QVector<TSynScheme> m_schemes;
    // Highlighters whose attributes are part of the styles, with the first style of each.
    QVector<QPair<TSynCustomHighlighter *, int>> m_parts;
    int m_styleCount = 0;
    int m_marker = 0;

    mutable QMutex m_lock;
    mutable QHash<quint64, int> m_pairIndex;
    mutable std::vector<quint64> m_pairs;
};

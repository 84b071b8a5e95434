#pragma once
// Dumps of attribute runs, for the golden files under samples/.
#include "highlighters/uSynHighlighter.h"

#include <QString>
#include <QStringList>

// One line per run: "<line>\t<attribute>\t<text>" (tabs and backslashes in the text escaped).
inline QString DumpRuns(const TSynCustomHighlighter &h, QStringView text)
{
    QStringList out;
    // Lines as the tokenizer sees them.
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            lines << text.mid(start, i - start);
            if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    const auto runs = h.TokenizeText(text);
    for (size_t l = 0; l < runs.size(); ++l)
        for (const TSynToken &t : runs[l]) {
            QString piece = lines.value(qsizetype(l)).mid(t.Start, t.Length).toString();
            piece.replace(u'\\', QStringLiteral("\\\\")).replace(u'\t', QStringLiteral("\\t"));
            out << QStringLiteral("%1\t%2\t%3").arg(l + 1).arg(h.StyleAttribute(t.Attribute).Name, piece);
        }
    return out.join(u'\n') + u'\n';
}

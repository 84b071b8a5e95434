#include "BlockTestText.h"

TMarkedText ParseMarked(const QString &marked, TSelectionMode mode)
{
    TMarkedText out;
    QStringList lines{QString()};
    bool haveBegin = false, haveEnd = false;
    for (const QChar c : marked) {
        const TBufferCoord here{int(lines.last().size()) + 1, int(lines.size())};
        if (c == u'[' || c == u'|') {
            out.Selection.Begin = here;
            haveBegin = true;
            if (c == u'|') {
                out.Selection.End = here;
                haveEnd = true;
            }
        } else if (c == u']') {
            out.Selection.End = here;
            haveEnd = true;
        } else if (c == u'\n') {
            lines << QString();
        } else {
            lines.last() += c;
        }
    }
    if (haveBegin && !haveEnd) out.Selection.End = out.Selection.Begin;
    out.Selection.Mode = mode;
    out.Lines = TStringLines(lines);
    return out;
}

QString PlainText(const TStringLines &lines)
{
    return lines.Lines().join(u'\n');
}

QString Marked(const TStringLines &lines, const TBlockSelection &sel)
{
    if (sel.Mode != TSelectionMode::Normal) return PlainText(lines);
    QStringList out = lines.Lines();
    auto put = [&](TBufferCoord c, const QString &mark) {
        if (c.Line < 1 || c.Line > out.size()) return;
        out[c.Line - 1].insert(std::min<qsizetype>(c.Char - 1, out[c.Line - 1].size()), mark);
    };
    if (sel.IsEmpty()) {
        put(sel.Begin, QStringLiteral("|"));
    } else {
        put(sel.End, QStringLiteral("]"));
        put(sel.Begin, QStringLiteral("["));
    }
    return out.join(u'\n');
}

TFakeBlockTarget::TFakeBlockTarget(const QString &marked, TSelectionMode mode)
{
    const TMarkedText t = ParseMarked(marked, mode);
    Text = t.Lines;
    Sel = t.Selection;
}

void TFakeBlockTarget::SwitchColumnBlockOff()
{
    ++ColumnSwitchOffs;
    Sel.Mode = TSelectionMode::Normal;
}

void TFakeBlockTarget::ApplyEdit(const TBlockEdit &edit)
{
    ++Edits;
    ApplyBlockEdit(Text, edit, Eol);
    Sel = edit.Selection;
}

/*
 * Computes edits without touching the lines. Each operation reads through ITextLines and clamps
 * positions into the text. It builds a TBlockEdit over a span or, through WholeLinesEdit, over
 * whole lines, and derives the selection afterwards with EndOfInsertedText or ShiftSelection. The
 * helpers BlockLineRange, WidenForSpaces, WidenToWholeLines and SelectedLines decide which lines
 * the indent, space and prefix commands cover. ApplyBlockEdit replays an edit on TStringLines in
 * memory. The operations that return an optional give no edit when the text would stay the same.
 */
#include "texttools/uBlockOperations.h"

#include "core/uUtils.h"
#include "encoding/uCp1250.h"
#include "search/uHugePages.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <vector>

namespace {

// Tabs, other control characters and the space all count; characters above 0x20, such as a
// no-break space, do not.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

int LineLength(const ITextLines &lines, int line)
{
    return line >= 1 && line <= lines.LineCount() ? int(lines.Line(line).size()) : 0;
}

// A position inside the text: an existing line, at most just after the line's end.
TBufferCoord Clamp(const ITextLines &lines, TBufferCoord c)
{
    c.Line = std::clamp(c.Line, 1, std::max(1, lines.LineCount()));
    c.Char = std::clamp(c.Char, 1, LineLength(lines, c.Line) + 1);
    return c;
}

// Lines First..Last replaced by NewLines, as an edit; the selection is filled in by the caller.
TBlockEdit WholeLinesEdit(const ITextLines &lines, int first, int last, const QStringList &newLines,
                          const QString &eol)
{
    TBlockEdit edit;
    edit.From = {1, first};
    // To is the end of the last line, not the position after its break, so the breaks around the
    // range remain and the lines joined by Eol replace exactly First..Last.
    edit.To = {LineLength(lines, last) + 1, last};
    edit.Text = newLines.join(eol);
    return edit;
}

TBlockSelection NormalSelection(TBufferCoord begin, TBufferCoord end)
{
    TBlockSelection s;
    s.Begin = begin;
    s.End = end;
    s.Mode = TSelectionMode::Normal;
    return s;
}

// Counts the minus sign too: -10 gives 3.
int DigitCount(qint64 n)
{
    return int(QString::number(n).size());
}

} // namespace


// A column block of no width is empty even when it spans several lines.
bool TBlockSelection::IsEmpty() const
{
    if (Mode == TSelectionMode::Column) return Begin.Char == End.Char;
    return Begin == End;
}

int TBlockSelection::LeftChar() const
{
    return std::min(Begin.Char, End.Char);
}

int TBlockSelection::RightChar() const
{
    return std::max(Begin.Char, End.Char);
}

TBlockSelection TBlockSelection::Caret(TBufferCoord at)
{
    return NormalSelection(at, at);
}

// "a\r\nb\rc\n" gives "a", "b", "c", "". A CR LF pair counts as one break because its LF is
// skipped, and a trailing break leaves a final empty line.
TStringLines TStringLines::FromText(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return TStringLines(lines);
}

void ApplyBlockEdit(TStringLines &lines, const TBlockEdit &edit, const QString &eol)
{
    // An empty list gets one empty line, so Clamp and Line(1) have a line to work on.
    if (lines.LineCount() == 0) lines.Lines() << QString();
    const TBufferCoord from = Clamp(lines, edit.From);
    const TBufferCoord to = Clamp(lines, edit.To);
    const QString joined = lines.Line(from.Line).left(from.Char - 1) + edit.Text + lines.Line(to.Line).mid(to.Char - 1);
    // Text must use the same Eol, or its breaks will not split the lines.
    const QStringList replacement = joined.split(eol);
    QStringList &all = lines.Lines();
    // Removes lines From..To inclusive, since the end iterator sits at the zero-based index
    // To.Line.
    all.erase(all.begin() + (from.Line - 1), all.begin() + to.Line);
    for (int i = 0; i < replacement.size(); ++i) all.insert(from.Line - 1 + i, replacement.at(i));
}

QString TextBetween(const ITextLines &lines, TBufferCoord from, TBufferCoord to, const QString &eol)
{
    if (lines.LineCount() == 0) return QString();
    from = Clamp(lines, from);
    to = Clamp(lines, to);
    // Either order of the two positions is accepted.
    if (to < from) std::swap(from, to);
    if (from.Line == to.Line) return lines.Line(from.Line).mid(from.Char - 1, to.Char - from.Char);
    // The pieces first, then the text in one allocation: a whole file's lines would otherwise
    // grow it again and again.
    std::vector<QString> pieces;
    pieces.reserve(size_t(to.Line - from.Line + 1));
    pieces.push_back(lines.Line(from.Line).mid(from.Char - 1));
    for (int l = from.Line + 1; l < to.Line; ++l) pieces.push_back(lines.Line(l));
    pieces.push_back(lines.Line(to.Line).left(to.Char - 1));
    qsizetype size = 0;
    for (const QString &piece : pieces) size += piece.size() + eol.size();
    // There is one Eol between pieces but none after the last. For pieces of 2, 4 and 1 characters
    // with "\r\n", the sum is 4+6+3 = 13, minus 2 gives 11.
    QString text(size - eol.size(), Qt::Uninitialized);
    AdviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    QChar *w = text.data();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) w = std::copy_n(eol.constData(), eol.size(), w);
        w = std::copy_n(pieces[i].constData(), pieces[i].size(), w);
    }
    return text;
}

TBlockSelection WholeTextSelection(const ITextLines &lines)
{
    const int last = std::max(1, lines.LineCount());
    return NormalSelection({1, 1}, {LineLength(lines, last) + 1, last});
}

TBufferCoord EndOfInsertedText(TBufferCoord from, const QString &text, const QString &eol)
{
    const qsizetype breaks = text.count(eol);
    if (breaks == 0) return {from.Char + int(text.size()), from.Line};
    const qsizetype lastBreak = text.lastIndexOf(eol);
    return {int(text.size() - lastBreak - eol.size()) + 1, from.Line + int(breaks)};
}

// ----- case changes -----

QString ChangeCaseOfText(const QString &text, TCaseChange change)
{
    // The result follows the system locale, so the same text may convert differently on another
    // system.
    const QLocale locale = QLocale::system();
    return change == TCaseChange::Upper ? locale.toUpper(text) : locale.toLower(text);
}

std::optional<TBlockEdit> ChangeCase(const ITextLines &lines, const TBlockSelection &sel, TCaseChange change,
                                     const QString &eol)
{
    if (sel.IsEmpty() || lines.LineCount() == 0) return std::nullopt;
    const TBufferCoord begin = Clamp(lines, sel.Begin);
    const TBufferCoord end = Clamp(lines, sel.End);
    TBlockEdit edit;
    switch (sel.Mode) {
    case TSelectionMode::Normal: {
        const QString text = TextBetween(lines, begin, end, eol);
        const QString changed = ChangeCaseOfText(text, change);
        if (changed == text) return std::nullopt;
        edit.From = begin;
        edit.To = end;
        edit.Text = changed;
        // The changed text may differ in length from the old one, so its end is computed from the
        // new text rather than taken from End.
        edit.Selection = NormalSelection(begin, EndOfInsertedText(begin, changed, eol));
        return edit;
    }
    case TSelectionMode::Line: {
        QStringList changed;
        bool any = false;
        for (int l = begin.Line; l <= end.Line; ++l) {
            const QString line = lines.Line(l);
            changed << ChangeCaseOfText(line, change);
            any = any || changed.last() != line;
        }
        if (!any) return std::nullopt;
        edit = WholeLinesEdit(lines, begin.Line, end.Line, changed, eol);
        // A line selection keeps its selection because only the characters within whole lines
        // change.
        edit.Selection = sel;
        return edit;
    }
    case TSelectionMode::Column: {
        const int left = sel.LeftChar(), right = sel.RightChar();
        QStringList changed;
        bool any = false;
        for (int l = begin.Line; l <= end.Line; ++l) {
            const QString line = lines.Line(l);
            const QString piece = line.mid(left - 1, right - left);
            const QString newPiece = ChangeCaseOfText(piece, change);
            any = any || newPiece != piece;
            // Lines ending before the block stay as they are. The rest of the line is taken after
            // the old piece's length, so a piece that changes length still keeps the text after
            // it.
            changed << (piece.isEmpty() ? line : line.left(left - 1) + newPiece + line.mid(left - 1 + piece.size()));
        }
        if (!any) return std::nullopt;
        edit = WholeLinesEdit(lines, begin.Line, end.Line, changed, eol);
        edit.Selection = sel;
        return edit;
    }
    }
    return std::nullopt;
}

// ----- indent and unindent -----

void BlockLineRange(const TBlockSelection &sel, int &first, int &last)
{
    first = sel.Begin.Line;
    last = sel.End.Line;
    if (sel.Mode == TSelectionMode::Normal && sel.End.Char == 1 && last > first) --last;
}

namespace {

// Moves the selection's columns after an unindent at column X by each line's change.
TBlockSelection ShiftSelection(const TBlockSelection &sel, int x, const QVector<int> &delta, int first,
                               int maxDelta)
{
    TBlockSelection out = sel;
    if (sel.Mode == TSelectionMode::Column) {
        // The left column is where the indent was removed; the right one follows the text.
        const int right = std::max(sel.LeftChar(), sel.RightChar() + maxDelta);
        (sel.Begin.Char <= sel.End.Char ? out.End : out.Begin).Char = right;
        return out;
    }
    auto shift = [&](TBufferCoord &c) {
        const int i = c.Line - first;
        if (i < 0 || i >= delta.size() || c.Char <= x) return;
        c.Char = std::max(x, c.Char + delta.at(i));
    };
    shift(out.Begin);
    shift(out.End);
    return out;
}

} // namespace

std::optional<TBlockEdit> IndentBlock(const ITextLines &lines, const TBlockSelection &sel, int tabWidth,
                                      const QString &eol)
{
    if (lines.LineCount() == 0) return std::nullopt;
    // A tab width of 0 or less still indents by one space.
    const int width = std::max(1, tabWidth);
    const QString indent(width, u' ');
    const int x = sel.Mode == TSelectionMode::Column ? sel.LeftChar() : 1;
    int first, last;
    BlockLineRange(sel, first, last);
    first = Clamp(lines, {1, first}).Line;
    last = Clamp(lines, {1, last}).Line;
    QStringList changed;
    QVector<int> delta;
    bool any = false;
    for (int l = first; l <= last; ++l) {
        QString line = lines.Line(l);
        // Lines shorter than X, which includes empty lines when X is 1, get a delta of 0, so delta
        // stays one entry per line for ShiftSelection.
        if (line.size() >= x) {
            line.insert(x - 1, indent);
            delta << width;
            any = true;
        } else {
            delta << 0;
        }
        changed << line;
    }
    if (!any) return std::nullopt;
    TBlockEdit edit = WholeLinesEdit(lines, first, last, changed, eol);
    TBlockSelection shifted = sel;
    if (sel.Mode == TSelectionMode::Column) {
        // The whole block moves right, its left column with it.
        shifted.Begin.Char += width;
        shifted.End.Char += width;
    } else {
        shifted = ShiftSelection(sel, x, delta, first, width);
    }
    edit.Selection = shifted;
    return edit;
}

std::optional<TBlockEdit> UnindentBlock(const ITextLines &lines, const TBlockSelection &sel, int tabWidth,
                                        const QString &eol)
{
    if (lines.LineCount() == 0) return std::nullopt;
    const int width = std::max(1, tabWidth);
    const int x = sel.Mode == TSelectionMode::Column ? sel.LeftChar() : 1;
    int first, last;
    BlockLineRange(sel, first, last);
    first = Clamp(lines, {1, first}).Line;
    last = Clamp(lines, {1, last}).Line;
    QStringList changed;
    QVector<int> delta;
    int maxRemoved = 0;
    for (int l = first; l <= last; ++l) {
        QString line = lines.Line(l);
        int n = 0;
        if (line.size() >= x) {
            // A tab at the column is one whole level and is removed alone. Otherwise, up to Width
            // spaces are counted, stopping at the first other character or the end of the line.
            if (line.at(x - 1) == u'\t') {
                n = 1;
            } else {
                while (n < width && x - 1 + n < line.size() && line.at(x - 1 + n) == u' ') ++n;
            }
            line.remove(x - 1, n);
        }
        delta << -n;
        maxRemoved = std::max(maxRemoved, n);
        changed << line;
    }
    // No line had any indent at the column, so there is no edit.
    if (maxRemoved == 0) return std::nullopt;
    TBlockEdit edit = WholeLinesEdit(lines, first, last, changed, eol);
    // The negative largest removal moves a column block's right edge left by that many columns.
    edit.Selection = ShiftSelection(sel, x, delta, first, -maxRemoved);
    return edit;
}

// ----- whole lines -----

TBlockSelection WidenForSpaces(const ITextLines &lines, const TBlockSelection &sel)
{
    const TBufferCoord begin = Clamp(lines, sel.Begin);
    const TBufferCoord end = Clamp(lines, sel.End);
    const int length = LineLength(lines, end.Line);
    TBufferCoord newEnd{length + 1, end.Line};
    if (length > 0 && end.Line < lines.LineCount()) newEnd = {1, end.Line + 1};
    return NormalSelection({1, begin.Line}, newEnd);
}

TBlockSelection WidenToWholeLines(const ITextLines &lines, const TBlockSelection &sel)
{
    const TBufferCoord begin = Clamp(lines, sel.Begin);
    TBufferCoord end = Clamp(lines, sel.End);
    // A normal selection that already ends at char 1 of a later line ends just after a break and
    // is left as it is.
    const bool wholeEndLine = sel.Mode == TSelectionMode::Line || end.Char != 1 || end.Line == begin.Line;
    if (wholeEndLine) {
        // A selection ending inside the last line takes the rest of that line too, so the line is
        // not split in two.
        end = end.Line < lines.LineCount() ? TBufferCoord{1, end.Line + 1}
                                           : TBufferCoord{LineLength(lines, end.Line) + 1, end.Line};
    }
    return NormalSelection({1, begin.Line}, end);
}

QStringList SelectedLines(const ITextLines &lines, const TBlockSelection &sel, bool *endsWithBreak)
{
    const TBufferCoord begin = Clamp(lines, sel.Begin);
    const TBufferCoord end = Clamp(lines, sel.End);
    QStringList out;
    bool breakAtEnd = false;
    for (int l = begin.Line; l < end.Line; ++l) out << lines.Line(l).mid(l == begin.Line ? begin.Char - 1 : 0);
    if (end.Line > begin.Line && end.Char == 1) {
        breakAtEnd = true;
    } else if (!(end.Line == begin.Line && end.Char <= begin.Char)) {
        const int from = end.Line == begin.Line ? begin.Char - 1 : 0;
        out << lines.Line(end.Line).mid(from, end.Char - 1 - from);
    }
    if (endsWithBreak) *endsWithBreak = breakAtEnd;
    return out;
}

// ----- delete redundant spaces -----

QString DeleteRedundantSpacesInLine(const QString &line, const TSpaceDeletion &where)
{
    // With all three flags, "\t a  b " goes inside to "  a b " (the leading tab becomes a space),
    // then to "a b " and then to "a b". Only spaces between words collapse; tabs there stay.
    QString s = line;
    if (where.InsideLines) {
        qsizetype l = 0;
        while (l < s.size() && IsBlank(s.at(l))) ++l;
        qsizetype r = 0;
        while (r < s.size() - l && IsBlank(s.at(s.size() - 1 - r))) ++r;
        const QString inner = s.mid(l, s.size() - l - r);
        QString collapsed;
        collapsed.reserve(inner.size());
        for (const QChar c : inner) {
            if (c == u' ' && !collapsed.isEmpty() && collapsed.back() == u' ') continue;
            collapsed += c;
        }
        s = QString(l, u' ') + collapsed + QString(r, u' ');
    }
    if (where.BeginOfLines) {
        qsizetype l = 0;
        while (l < s.size() && IsBlank(s.at(l))) ++l;
        s.remove(0, l);
    }
    if (where.EndOfLines) {
        qsizetype n = s.size();
        while (n > 0 && IsBlank(s.at(n - 1))) --n;
        s.truncate(n);
    }
    return s;
}

std::optional<TBlockEdit> DeleteRedundantSpaces(const ITextLines &lines, const TBlockSelection &sel,
                                                const TSpaceDeletion &where, const QString &eol)
{
    if (!where.Any() || lines.LineCount() == 0) return std::nullopt;
    // An empty selection works on the whole text.
    const TBlockSelection range = sel.IsEmpty() ? WholeTextSelection(lines) : WidenForSpaces(lines, sel);
    bool endsWithBreak = false;
    const QStringList selected = SelectedLines(lines, range, &endsWithBreak);
    QString text;
    bool changed = false;
    for (const QString &line : selected) {
        const QString cleaned = DeleteRedundantSpacesInLine(line, where);
        changed = changed || cleaned != line;
        // Every line gets Eol here, and the last one is removed below when the selection did not
        // end with a break.
        text += cleaned + eol;
    }
    if (!changed) return std::nullopt;
    // A selection that did not end with a line break gets none.
    if (!endsWithBreak) text.chop(eol.size());
    TBlockEdit edit;
    edit.From = range.Begin;
    edit.To = range.End;
    edit.Text = text;
    edit.Selection = NormalSelection(range.Begin, EndOfInsertedText(range.Begin, text, eol));
    return edit;
}

// ----- insert to begin of line -----

QChar IndentCharacter(TIndentChar kind)
{
    switch (kind) {
    case TIndentChar::Asterix: return u'*';
    case TIndentChar::Plus: return u'+';
    case TIndentChar::Sharp: return u'#';
    case TIndentChar::Bullet: return QChar(cp1250ToUnicode(0x95)); // the bullet of Windows-1250
    case TIndentChar::Quote: return u'>';
    }
    return u'*';
}

QString LinePrefix(const TLinePrefixOptions &options)
{
    switch (options.Kind) {
    case TPrefixKind::Text: return options.Text;
    case TPrefixKind::IndentChar:
        return QString(IndentCharacter(options.IndentChar)) + (options.SpaceAfterChar ? QStringLiteral(" ") : QString());
    case TPrefixKind::Numbers: return QString();
    }
    return QString();
}

QStringList LineNumbers(const TLinePrefixOptions &options, int count)
{
    QStringList out;
    if (count <= 0) return out;
    // The width comes from the largest number. Start 8 with 5 lines ends at 12, so the width is 2,
    // giving "08" with leading zeros, " 8" aligned right and "8 " otherwise. LeadingZeros takes
    // precedence over AlignToRight.
    const int width = DigitCount(options.StartValue + count - 1);
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(options.StartValue + i);
        QString s;
        if (options.LeadingZeros)
            s = n.rightJustified(width, u'0');
        else if (options.AlignToRight)
            s = n.rightJustified(width, u' ');
        else
            s = n.leftJustified(width, u' ');
        if (options.SpaceAfterNumber) s += u' ';
        out << s;
    }
    return out;
}

std::optional<TBlockEdit> InsertToBeginOfLines(const ITextLines &lines, const TBlockSelection &sel,
                                               const TLinePrefixOptions &options, const QString &eol)
{
    if (lines.LineCount() == 0) return std::nullopt;
    const TBlockSelection range = sel.IsEmpty() ? WholeTextSelection(lines) : WidenToWholeLines(lines, sel);
    const QStringList selected = SelectedLines(lines, range);
    if (selected.isEmpty()) return std::nullopt;
    const QString prefix = LinePrefix(options);
    // An empty prefix, whether from Numbers or an empty Text, makes the lines numbered.
    const QStringList numbers = prefix.isEmpty() ? LineNumbers(options, int(selected.size())) : QStringList();
    QString text;
    // Each line, the last one included, gets Eol, even when the range ended at the end of the last
    // line.
    for (int i = 0; i < selected.size(); ++i) text += (prefix.isEmpty() ? numbers.at(i) : prefix) + selected.at(i) + eol;
    TBlockEdit edit;
    edit.From = range.Begin;
    edit.To = range.End;
    edit.Text = text;
    edit.Selection = NormalSelection(range.Begin, EndOfInsertedText(range.Begin, text, eol));
    return edit;
}

// Removing first keeps a repeated text only once, at the top.
void AddToHistory(QStringList &history, const QString &text)
{
    if (text.isEmpty()) return;
    history.removeAll(text);
    history.prepend(text);
}

// ----- date, time and GUID -----

QString CurrentDateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + u' ';
}

QString CurrentTimeText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat) + u' ';
}

QString NewGUIDText()
{
    return GetGUID();
}

TBlockEdit InsertTextAtSelection(const ITextLines &lines, const TBlockSelection &sel, const QString &text,
                                 const QString &eol)
{
    TBlockEdit edit;
    const TBufferCoord begin = Clamp(lines, sel.Begin);
    const TBufferCoord end = Clamp(lines, sel.End);
    // With a normal selection, an empty selection or no lines, the text replaces Begin..End, or is
    // inserted at Begin when nothing is selected.
    if (sel.IsEmpty() || sel.Mode == TSelectionMode::Normal || lines.LineCount() == 0) {
        edit.From = begin;
        edit.To = sel.IsEmpty() ? begin : end;
        edit.Text = text;
        edit.Selection = TBlockSelection::Caret(EndOfInsertedText(begin, text, eol));
        return edit;
    }
    // A line selection replaces the text of its lines but keeps the breaks before and after them.
    if (sel.Mode == TSelectionMode::Line) {
        edit.From = {1, begin.Line};
        edit.To = {LineLength(lines, end.Line) + 1, end.Line};
        edit.Text = text;
        edit.Selection = TBlockSelection::Caret(EndOfInsertedText(edit.From, text, eol));
        return edit;
    }
    // A column block: its piece of every line goes, the text goes where the block's top left was.
    const int left = sel.LeftChar(), right = sel.RightChar();
    QStringList rows;
    for (int l = begin.Line; l <= end.Line; ++l) {
        const QString line = lines.Line(l);
        // Removes columns Left..Right-1; a line shorter than the block loses only the characters
        // it has there.
        rows << line.left(left - 1) + line.mid(right - 1);
    }
    // Capped at the end of the first line: a left column of 10 on a line of 4 characters inserts
    // at char 5.
    const int at = std::min(left, int(lines.Line(begin.Line).size()) + 1);
    rows[0].insert(at - 1, text);
    edit = WholeLinesEdit(lines, begin.Line, end.Line, rows, eol);
    edit.Selection = TBlockSelection::Caret(EndOfInsertedText({at, begin.Line}, text, eol));
    return edit;
}

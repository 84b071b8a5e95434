#include "texttools/uTableWizard.h"

#include "core/uUtils.h"

#include <QAbstractItemModel>

#include <algorithm>

QString TCellGrid::Cell(int column, int row) const
{
    // Any row or column outside the grid gives an empty text, so writers can ask for every cell of
    // a ragged grid; a row of 2 cells in a 3-column grid yields an empty text for column 2.
    if (row < 0 || row >= Rows.size()) return {};
    const QStringList &r = Rows[row];
    return column >= 0 && column < r.size() ? r[column] : QString();
}

// A single pass over the text: each CR, each LF and each CR LF pair ends a line, and the pair
// counts as one break. For example, "a\r\nb\n" gives ["a", "b"] and "a\n\nb" gives ["a", "", "b"].
QStringList SplitSourceLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Text after the last break becomes the last line; when the text ends with a break, start
    // equals n and no empty line is added.
    if (start < n) lines << text.mid(start);
    return lines;
}

TCellGrid FillGrid(const QStringList &lines, const QString &separator, bool trim)
{
    TCellGrid g;
    // The grid starts with one column, so a grid without lines, or with only empty lines, still
    // reports ColumnCount() 1.
    g.Widths = {0};
    // There is one row per line, and empty lines stay empty rows, so row numbers match line
    // numbers.
    g.Rows.resize(lines.size());
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const QString &line = lines[r];
        if (line.isEmpty()) continue;
        // split keeps empty pieces: "a;;b" with ";" gives three cells, and the middle one is
        // empty.
        QStringList pieces = separator.isEmpty() ? QStringList{line} : line.split(separator);
        for (qsizetype c = 0; c < pieces.size(); ++c) {
            if (trim) pieces[c] = pieces[c].trimmed();
            // A column is added as soon as a line has more pieces than any line before it, so the
            // column count is the largest piece count; lines "a;b" and "cc;d;e" give widths
            // [2,1,1].
            if (c >= g.Widths.size()) g.Widths.push_back(0);
            g.Widths[c] = std::max(g.Widths[c], int(pieces[c].size()));
        }
        g.Rows[r] = pieces;
    }
    return g;
}

namespace {

// CR LF pairs are replaced first so that each pair becomes one replacement and not two.
QString replaceLineBreaks(QString text, const QString &with)
{
    text.replace(QLatin1String("\r\n"), with);
    text.replace(QLatin1Char('\r'), with);
    text.replace(QLatin1Char('\n'), with);
    return text;
}

} // namespace

QString EscapeForNotation(const QString &text, TTableType type)
{
    switch (type) {
    case TTableType::HTML:
        // Escaping comes before the replacement, so the inserted "<BR>" is not escaped itself.
        return replaceLineBreaks(text.toHtmlEscaped(), QStringLiteral("<BR>"));
    case TTableType::DocBook:
        return replaceLineBreaks(text.toHtmlEscaped(), QStringLiteral(" "));
    case TTableType::Text:
        return replaceLineBreaks(text, QStringLiteral(" "));
    case TTableType::LaTeX: {
        QString out;
        out.reserve(text.size());
        // Line breaks become blanks first. Then backslash, tilde and circumflex become text
        // commands, and the seven other special characters get a backslash in front; "50%_a"
        // becomes "50\%\_a".
        for (QChar c : replaceLineBreaks(text, QStringLiteral(" "))) {
            switch (c.unicode()) {
            case u'\\': out += QLatin1String("\\textbackslash{}"); break;
            case u'~': out += QLatin1String("\\textasciitilde{}"); break;
            case u'^': out += QLatin1String("\\textasciicircum{}"); break;
            case u'&': case u'%': case u'$': case u'#': case u'_': case u'{': case u'}':
                out += QLatin1Char('\\');
                out += c;
                break;
            default: out += c;
            }
        }
        return out;
    }
    }
    // Reached only for a value outside the four enumerators; the text comes back unchanged.
    return text;
}

QStringList ToDoSourceLines(const QVector<TToDoListItem> &items, TTableType type)
{
    const QString sep = RecordSeparator();
    QStringList lines;
    // The header titles are fixed texts and are joined without escaping.
    lines << QStringList{QStringLiteral("Action item"), QStringLiteral("Priority"), QStringLiteral("Category"),
                         QStringLiteral("Created at"), QStringLiteral("Done at")}
                 .join(sep);
    for (const TToDoListItem &item : items) {
        const QStringList fields{item.Text, QString::number(item.Priority), item.Category,
                                 DateTimeToStr(item.CreatedAt),
                                 item.DoneAt < 0 ? QString() : DateTimeToStr(item.DoneAt)};
        QStringList escaped;
        // Each field is escaped for the notation before joining, because the writers insert cell
        // texts as they are.
        for (const QString &f : fields) escaped << EscapeForNotation(f, type);
        lines << escaped.join(sep);
    }
    return lines;
}

QStringList DataSetSourceLines(QAbstractItemModel &model, TTableType type)
{
    // A query model hands out its records in portions.
    while (model.canFetchMore({})) model.fetchMore({});
    const QString sep = RecordSeparator();
    // The column count is read only after all records are fetched.
    const int columns = model.columnCount();
    QStringList lines;
    QStringList titles;
    // The column titles come from the horizontal header and are escaped like the cells.
    for (int c = 0; c < columns; ++c)
        titles << EscapeForNotation(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), type);
    lines << titles.join(sep);
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < columns; ++c)
            fields << EscapeForNotation(model.data(model.index(r, c), Qt::DisplayRole).toString(), type);
        lines << fields.join(sep);
    }
    return lines;
}

void ClampHeadFoot(int &head, int &foot, int sourceLines)
{
    // One source line is always left over for the body, and head is clamped before foot, so the
    // head wins. With sourceLines 5, head 3 and foot 4: rows is 4, head stays 3 and foot becomes
    // 1, which leaves 5-3-1 = 1 body row. With 0 or 1 source lines, both counts become 0.
    const int rows = std::max(0, sourceLines - 1);
    head = std::clamp(head, 0, rows);
    foot = std::clamp(foot, 0, rows - head);
}

// After trimming, the cell may hold an optional leading '-', ASCII digits only, and at most one
// '.' or ','. It needs at least one digit. So "-3,5" is a number, while "1.2.3", "3-", "-" and ""
// are not.
bool IsNumberCell(const QString &cell)
{
    const QString t = cell.trimmed();
    bool digit = false, mark = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digit = true;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (mark) return false;
            mark = true;
        } else if (c == QLatin1Char('-')) {
            if (i != 0) return false;
        } else {
            return false;
        }
    }
    return digit;
}

namespace {

// Writes one table; the row counter walks the grid rows as sections are written.
class TTableWriter {
public:
    // The indent is clamped to zero or more so blanks() never gets a negative count. With a grid,
    // the table size comes from the grid; without one, it comes from the options, with at least 1
    // column and at least 0 rows.
    TTableWriter(const TTableWizardOptions &options, const TCellGrid *cells, int indent)
        : o(options), grid(cells), I(std::max(0, indent))
    {
        C = grid ? grid->ColumnCount() : std::max(1, o.Columns);
        R = grid ? grid->RowCount() : std::max(0, o.Rows);
    }

    QString Html();
    QString DocBook();
    QString Text();
    QString Latex();

private:
    QString blanks(int levels) const { return QString(levels * I, QLatin1Char(' ')); }
    void line(const QString &text) { out += text + QLatin1Char('\n'); }
    // Only double quotes are escaped, since the value is written between double quotes.
    static QString attr(const QString &name, const QString &value)
    {
        QString v = value;
        v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        return QLatin1Char(' ') + name + QLatin1String("=\"") + v + QLatin1Char('"');
    }
    // An empty choice text leaves the attribute out.
    static QString choice(const QString &name, const QString &value) { return value.isEmpty() ? QString() : attr(name, value); }
    static QString optional(const QString &name, const TOptionalAttribute<int> &a)
    {
        return a.Use ? attr(name, QString::number(a.Value)) : QString();
    }
    static QString optional(const QString &name, const TOptionalAttribute<QString> &a)
    {
        return a.Use ? attr(name, a.Value) : QString();
    }
    void rows(const QString &section, const QString &row, const QString &cell, int count, const QString &valign,
              const QString &defaultValue);
    QString textLine(const QString &left, const QString &middle, const QString &right, const QString &fill,
                     bool data);

    const TTableWizardOptions &o;
    const TCellGrid *grid;
    int I;
    int C = 0, R = 0;
    int rowCounter = 0;
    QString out;
};

void TTableWriter::rows(const QString &section, const QString &row, const QString &cell, int count,
                        const QString &valign, const QString &defaultValue)
{
    // A section with no rows writes nothing, not even its tags; HTML head rows of 0 give no THEAD.
    if (count <= 0) return;
    line(blanks(1) + QLatin1Char('<') + section + choice(QStringLiteral("valign"), valign) + QLatin1Char('>'));
    for (int r = 0; r < count; ++r) {
        line(blanks(2) + QLatin1Char('<') + row + QLatin1Char('>'));
        for (int c = 0; c < C; ++c) {
            // Without a grid every cell is empty and gets defaultValue. DocBook passes an empty
            // default, so its empty cells stay empty elements.
            QString value = grid ? grid->Cell(c, rowCounter) : QString();
            if (value.isEmpty()) value = defaultValue;
            line(blanks(3) + QLatin1Char('<') + cell + QLatin1Char('>') + value + QLatin1String("</") + cell +
                 QLatin1Char('>'));
        }
        line(blanks(2) + QLatin1String("</") + row + QLatin1Char('>'));
        // The counter is a member and is not reset, so the next section goes on at the next grid
        // row.
        ++rowCounter;
    }
    line(blanks(1) + QLatin1String("</") + section + QLatin1Char('>'));
}

QString TTableWriter::Html()
{
    line(QStringLiteral("<!-- Table generated by TableWizard, Tavlen 4.7 -->"));
    line(QStringLiteral("<TABLE") + (o.HTMLSummary.isEmpty() ? QString() : attr(QStringLiteral("summary"), o.HTMLSummary)) +
         optional(QStringLiteral("width"), o.HTMLWidth) + optional(QStringLiteral("border"), o.HTMLBorder) +
         choice(QStringLiteral("frame"), o.HTMLFrame) + choice(QStringLiteral("rules"), o.HTMLRules) +
         choice(QStringLiteral("align"), o.HTMLTableAlign) + optional(QStringLiteral("cellspacing"), o.HTMLCellSpacing) +
         optional(QStringLiteral("cellpadding"), o.HTMLCellPadding) + QLatin1Char('>'));
    line(blanks(1) + QStringLiteral("<CAPTION") + choice(QStringLiteral("align"), o.HTMLCaptionAlign) +
         QLatin1Char('>') + o.HTMLCaption + QStringLiteral("</CAPTION>"));
    int head = o.HTMLHeadRows, foot = o.HTMLFootRows;
    // Only grid tables are clamped; an empty table uses the counts as given.
    if (grid) ClampHeadFoot(head, foot, R);
    const QString th = QStringLiteral("TH"), tr = QStringLiteral("TR");
    rows(QStringLiteral("THEAD"), tr, th, head, {}, o.HTMLDefaultValue);
    // The foot is written before the body, so it takes the grid rows right after the head. With 6
    // grid rows, 1 head row and 1 foot row, the foot holds row 1 and the body holds rows 2 to 5.
    rows(QStringLiteral("TFOOT"), tr, th, foot, {}, o.HTMLDefaultValue);
    // The body gets what remains of the grid, or o.Rows for an empty table.
    rows(QStringLiteral("TBODY"), tr, QStringLiteral("TD"), grid ? R - head - foot : o.Rows, {}, o.HTMLDefaultValue);
    line(QStringLiteral("</TABLE> <!-- ") + o.HTMLCaption + QStringLiteral(" -->"));
    return out;
}

QString TTableWriter::DocBook()
{
    line(QStringLiteral("<!-- Table generated by TableWizard, Tavlen 4.7 -->"));
    line(QStringLiteral("<table") + choice(QStringLiteral("frame"), o.XMLFrame) +
         choice(QStringLiteral("orient"), o.XMLOrientation) + choice(QStringLiteral("label"), o.XMLLabel) +
         optional(QStringLiteral("pgwide"), o.XMLPgWide) + optional(QStringLiteral("rowsep"), o.XMLRowSep) +
         optional(QStringLiteral("shortentry"), o.XMLShortEntry) + optional(QStringLiteral("colsep"), o.XMLColSep) +
         optional(QStringLiteral("tabstyle"), o.XMLTabStyle) + optional(QStringLiteral("tocentry"), o.XMLTocEntry) +
         QLatin1Char('>'));
    line(QStringLiteral("<title>") + o.XMLTitle + QStringLiteral("</title>"));
    // cols is always written, and it takes the writer's column count.
    line(blanks(1) + QStringLiteral("<tgroup") + optional(QStringLiteral("rowsep"), o.XMLGroupRowSep) +
         optional(QStringLiteral("colsep"), o.XMLGroupColSep) + choice(QStringLiteral("align"), o.XMLAlign) +
         attr(QStringLiteral("cols"), QString::number(C)) + optional(QStringLiteral("tgroupstyle"), o.XMLGroupStyle) +
         optional(QStringLiteral("charoff"), o.XMLCharOff) + optional(QStringLiteral("char"), o.XMLChar) +
         QLatin1Char('>'));
    int head = o.XMLHeadRows, foot = o.XMLFootRows;
    if (grid) ClampHeadFoot(head, foot, R);
    const QString row = QStringLiteral("row"), entry = QStringLiteral("entry");
    rows(QStringLiteral("thead"), row, entry, head, o.XMLHeadVAlign, {});
    rows(QStringLiteral("tfoot"), row, entry, foot, o.XMLFootVAlign, {});
    // As in HTML, the body follows the head and the foot in the shared row counter.
    rows(QStringLiteral("tbody"), row, entry, grid ? R - foot - head : o.Rows, o.XMLBodyVAlign, {});
    line(blanks(1) + QStringLiteral("</tgroup>"));
    line(QStringLiteral("</table> <!-- ") + o.XMLTitle + QStringLiteral(" -->"));
    return out;
}

// Builds one text row: left, then per column either a padded cell or a fill, with middle between
// columns and right after the last one. A data cell is a blank, the cell padded to the column
// width, and a blank, which is why rules use width+2. At width 3, "12" becomes " 12 " and "ab"
// becomes " ab  ".
QString TTableWriter::textLine(const QString &left, const QString &middle, const QString &right, const QString &fill,
                               bool data)
{
    QString s = left;
    for (int c = 0; c < C; ++c) {
        if (data) {
            // Only grid tables reach this branch, because Text() asks for data lines only when
            // there is a grid.
            const QString cell = grid->Cell(c, rowCounter);
            const int w = grid->Widths[c];
            s += QLatin1Char(' ') + (IsNumberCell(cell) ? cell.rightJustified(w) : cell.leftJustified(w)) +
                 QLatin1Char(' ');
        } else {
            // Without a grid, each cell of a rule is CellWidth copies of the fill.
            s += fill.repeated(grid ? grid->Widths[c] + 2 : std::max(0, o.CellWidth));
        }
        s += c == C - 1 ? right : middle;
    }
    // The counter advances once per data line, not once per drawn line.
    if (data) ++rowCounter;
    return s;
}

QString TTableWriter::Text()
{
    const QString wall = o.TextHorizontalLine, rule = o.TextVerticalLine, blank = QStringLiteral(" ");
    line(textLine(o.TextLeftTop, o.TextTopMiddle, o.TextRightTop, rule, false));
    // Each row takes CellHeight lines, at least one, and only the first of them carries data. A
    // rule separates rows but is not drawn after the last row. With R of 0, only the top and
    // bottom rules appear.
    for (int r = 0; r < R; ++r) {
        for (int h = 0; h < std::max(1, o.CellHeight); ++h)
            line(textLine(wall, wall, wall, blank, grid && h == 0));
        if (r < R - 1) line(textLine(o.TextLeftMiddle, o.TextMiddleMiddle, o.TextRightMiddle, rule, false));
    }
    line(textLine(o.TextLeftBottom, o.TextMiddleBottom, o.TextRightBottom, rule, false));
    return out;
}

QString TTableWriter::Latex()
{
    line(QStringLiteral("% Table generated by TableWizard, Tavlen 4.7"));
    QString columns = o.LatexColumns;
    // An empty column spec becomes one "l" per column, so 3 columns give "lll".
    if (columns.trimmed().isEmpty()) columns = QStringLiteral("l").repeated(C);
    // A table of a given width is the starred environment, which takes the width first.
    const QString env = o.LatexWidth.Use ? QStringLiteral("tabular*") : QStringLiteral("tabular");
    // The width argument sits between the environment name and the column spec, as in
    // \begin{tabular*}{\textwidth}{ll}.
    line(QStringLiteral("\\begin{") + env + QLatin1Char('}') +
         (o.LatexWidth.Use ? QLatin1Char('{') + o.LatexWidth.Value + QLatin1Char('}') : QString()) +
         QLatin1Char('{') + columns + QLatin1Char('}'));
    line(QStringLiteral("\\hline"));
    const QString bold = QStringLiteral("{\\bfseries ");
    for (int r = 0; r < R; ++r) {
        const bool boldRow = r == 0 && o.LatexFirstLineBold;
        QString s;
        if (grid) {
            QStringList cells;
            for (int c = 0; c < C; ++c) {
                // Rows are indexed by r directly; this writer does not use the shared row counter.
                QString cell = grid->Cell(c, r);
                if (o.TrimData) cell = cell.trimmed();
                cells << (boldRow ? bold + cell + QLatin1Char('}') : cell);
            }
            s = cells.join(QStringLiteral(" & "));
        } else {
            // An empty table writes C-1 separators: C=3 gives " & &" for three empty cells. In a
            // bold row, each of the first C-1 cells holds an empty bold group. C=1 gives no
            // separators.
            s = (boldRow ? QStringLiteral(" {\\bfseries } &") : QStringLiteral(" &")).repeated(C - 1);
        }
        s += QStringLiteral(" \\\\");
        // With the hline option each row ends with its own rule; without it, one closing rule
        // follows the loop.
        if (o.LatexUseHLine) s += QStringLiteral(" \\hline");
        line(s);
    }
    if (!o.LatexUseHLine) line(QStringLiteral("\\hline"));
    line(QStringLiteral("\\end{") + env + QLatin1Char('}'));
    return out;
}

} // namespace

QString GenerateTable(const TTableWizardOptions &options, const TCellGrid *grid, int indent)
{
    // A new writer for each call, because the writer keeps the output text and the row counter.
    TTableWriter w(options, grid, indent);
    switch (options.Type) {
    case TTableType::HTML: return w.Html();
    case TTableType::DocBook: return w.DocBook();
    case TTableType::Text: return w.Text();
    case TTableType::LaTeX: return w.Latex();
    }
    // Reached only for a type outside the enumerators; the result is empty.
    return {};
}

#pragma once
// The table wizard's algorithms: the source lines of each data source, the cell grid cut from
// them, and the generated table in one of four notations (HTML, DocBook XML, a text table drawn
// with characters, a LaTeX tabular). The wizard window collects the options and shows the result.
#include "projects/uProject.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;

enum class TTableType { HTML, DocBook, Text, LaTeX };
enum class TDataSource { EmptyTable, SelectedBlock, WholeText, ExternalFile, ToDoList, DBTable };

// A value written only when its "Use this attribute" box is checked.
template <typename T>
struct TOptionalAttribute {
    bool Use = false;
    T Value{};
};

// Every choice of the wizard. A choice text that is empty stands for "[don't use]".
struct TTableWizardOptions {
    TTableType Type = TTableType::HTML;
    int Columns = 2;
    int Rows = 5;
    TDataSource Source = TDataSource::EmptyTable;
    QString Separator;
    bool TrimData = true;

    // DocBook
    QString XMLTitle;
    QString XMLLabel;
    QString XMLFrame = QStringLiteral("all");
    QString XMLOrientation;
    TOptionalAttribute<int> XMLPgWide, XMLRowSep, XMLShortEntry, XMLColSep, XMLTocEntry;
    TOptionalAttribute<QString> XMLTabStyle;
    TOptionalAttribute<int> XMLGroupRowSep{true, 1}, XMLGroupColSep{true, 1};
    QString XMLAlign;
    TOptionalAttribute<QString> XMLGroupStyle, XMLCharOff, XMLChar;
    int XMLHeadRows = 1;
    int XMLFootRows = 0;
    QString XMLHeadVAlign, XMLBodyVAlign, XMLFootVAlign;

    // Text table: one character each
    QString TextLeftTop = QStringLiteral("/"), TextTopMiddle = QStringLiteral("+"),
            TextRightTop = QStringLiteral("\\"), TextLeftMiddle = QStringLiteral("+"),
            TextMiddleMiddle = QStringLiteral("+"), TextRightMiddle = QStringLiteral("+"),
            TextLeftBottom = QStringLiteral("\\"), TextMiddleBottom = QStringLiteral("+"),
            TextRightBottom = QStringLiteral("/");
    QString TextVerticalLine = QStringLiteral("-");   // the fill of the horizontal rules
    QString TextHorizontalLine = QStringLiteral("|"); // the cell walls
    int CellWidth = 5;
    int CellHeight = 1;

    // HTML
    QString HTMLCaption;
    QString HTMLTableAlign, HTMLCaptionAlign;
    QString HTMLSummary;
    TOptionalAttribute<int> HTMLWidth{true, 1}, HTMLBorder{true, 1};
    QString HTMLFrame = QStringLiteral("box");
    TOptionalAttribute<int> HTMLCellSpacing{true, 1}, HTMLCellPadding{true, 1};
    QString HTMLRules;
    QString HTMLDefaultValue = QStringLiteral("&nbsp;");
    int HTMLHeadRows = 0;
    int HTMLFootRows = 0;

    // LaTeX
    QString LatexColumns;             // the columns as LaTeX writes them; empty: one "l" per column
    TOptionalAttribute<QString> LatexWidth{false, QStringLiteral("\\textwidth")};
    bool LatexUseHLine = true;
    bool LatexFirstLineBold = true;
};

// The cells cut from the source lines: Rows[r][c], one row per source line, and per column the
// greatest cell length.
struct TCellGrid {
    QVector<QStringList> Rows;
    QVector<int> Widths;
    int ColumnCount() const { return int(Widths.size()); }
    int RowCount() const { return int(Rows.size()); }
    // The cell, or an empty text outside the grid.
    QString Cell(int column, int row) const;
};

// The separator of the to-do list and database sources (a character no cell holds).
inline QString RecordSeparator() { return QString(QChar(0)); }

// Text split into lines as a string list does it (CR LF, CR or LF; a final break adds no line).
QStringList SplitSourceLines(const QString &text);
// Cuts each non-empty line at every separator; an empty separator keeps a line as one cell.
TCellGrid FillGrid(const QStringList &lines, const QString &separator, bool trim);

// Data that did not come from the user's typing, made safe for the notation: markup characters
// escaped, line breaks turned into "<BR>" in HTML and into a blank elsewhere.
QString EscapeForNotation(const QString &text, TTableType type);
// The to-do list as source lines: a header line, then one line per item, fields joined by
// RecordSeparator().
QStringList ToDoSourceLines(const QVector<TToDoListItem> &items, TTableType type);
// A data set as source lines: the column titles, then one line per record.
QStringList DataSetSourceLines(QAbstractItemModel &model, TTableType type);

// Limits head and foot counts so that at least one body row remains of SourceLines.
void ClampHeadFoot(int &head, int &foot, int sourceLines);
// A cell that the text table aligns to the right.
bool IsNumberCell(const QString &cell);

// The table's text (lines ending with "\n"). Grid is null for an empty table; Indent is the number
// of blanks of one indentation level.
QString GenerateTable(const TTableWizardOptions &options, const TCellGrid *grid, int indent);

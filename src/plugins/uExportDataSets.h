#pragma once
// Copies of a result set and of the field summary as text: an HTML table, separated text and SQL
// INSERT commands, each a list of lines; and the sorting of the summary grid's rows. A result set
// is a QAbstractItemModel as the plug-ins hand it over (field names and QMetaType ids in the
// horizontal header, null values as null QVariants). Every export fetches the whole result first:
// SQL models deliver it in portions.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

// Fetches every row a model can still deliver.
void FetchAll(QAbstractItemModel &model);
// A field's QMetaType id: from the header's Qt::UserRole, else the first non-null value's type.
int FieldTypeId(const QAbstractItemModel &model, int column);
// The text of a value as the exports write it: numbers from the raw value (never the locale's
// form), dates in ISO form; empty for null.
QString FieldText(const QVariant &value);

// Where an export writes: a list of lines, or one text with CR LF after every line (what the copy
// commands put on the clipboard), written straight into one string: a large result is not held
// twice, once as lines and once as their join.
class TExportLines {
public:
    enum TMode { AsList, AsText };
    explicit TExportLines(TMode mode = AsList) : m_mode(mode) {}
    // The end of the line being written: append to it.
    QString &Line() { return m_mode == AsText ? m_text : m_line; }
    void EndLine();
    // How many lines the export will write in all: the text is sized for them once the first
    // lines show how long a line is, instead of growing step by step.
    void Expect(qsizetype lines) { m_expected = lines; }
    // List mode: the lines written.
    const QStringList &Lines() const { return m_lines; }
    // Every line followed by CR LF (either mode).
    QString Text() const;

private:
    TMode m_mode;
    qsizetype m_written = 0, m_expected = 0;
    QString m_line, m_text;
    QStringList m_lines;
};

void GetDBGridToHTMLTable(QAbstractItemModel &model, TExportLines &out);
QStringList GetDBGridToHTMLTable(QAbstractItemModel &model);
// Values holding the separator, a double quote or a line break are put in double quotes (inner
// quotes doubled), so the text reads back into the same cells.
void GetDBGridToText(QAbstractItemModel &model, const QString &separator, bool separatorEOF, TExportLines &out);
QStringList GetDBGridToText(QAbstractItemModel &model, const QString &separator, bool separatorEOF);
// DateTimeFormat: a QDateTime format for unquoted date values; empty writes them as quoted text.
void GetDBGridToInsertCommand(QAbstractItemModel &model, const QString &tableName, const QString &dateTimeFormat,
                              TExportLines &out);
QStringList GetDBGridToInsertCommand(QAbstractItemModel &model, const QString &tableName,
                                     const QString &dateTimeFormat);

// The summary grid's exports over a rectangle of cells (rows of texts).
QStringList GetStringGridToHTML(const QVector<QStringList> &cells);
QStringList GetStringGridToSimpleText(const QVector<QStringList> &cells, const QString &separator, bool separatorEOF);

// Every line followed by CR LF: the text the copy commands put on the clipboard.
QString JoinExportLines(const QStringList &lines);

enum class TSortDataType { dtString = 0, dtIntNumber = 1, dtFloatNumber = 2, dtDateTime = 3 };
// Sorts rows by one column. A cell that does not read as the type throws its conversion message
// and leaves the rows untouched.
void SortGridRows(QVector<QStringList> &rows, int column, TSortDataType type, bool descending, bool caseSensitive);

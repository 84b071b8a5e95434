/*
 * Turns a result set or a grid of cell texts into lines of text: an HTML table, separated text, or
 * one SQL INSERT per row. It also sorts grid rows by one column. The model exports fetch every row
 * first, then write each line into a TExportLines through Line() and EndLine(). That object either
 * collects the lines or builds one CR LF text directly. Values become text through
 * appendFieldText, which uses FieldText except for strings and the common integer types, and each
 * export then escapes or quotes only the part it just appended.
 */
#include "plugins/uExportDataSets.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>

// Loops while the model reports more rows, one fetchMore portion at a time.
void FetchAll(QAbstractItemModel &model)
{
    while (model.canFetchMore({})) {
        const int before = model.rowCount();
        model.fetchMore({});
        // Without this check, a model whose canFetchMore stays true but adds no rows would keep
        // the loop running forever.
        if (model.rowCount() == before) break; // a model that promises more but never delivers
    }
}

// The header's Qt::UserRole wins when it holds a positive id. Otherwise the first non-null value
// in the column decides. A column with no rows, or only null values, counts as QString.
int FieldTypeId(const QAbstractItemModel &model, int column)
{
    const QVariant declared = model.headerData(column, Qt::Horizontal, Qt::UserRole);
    if (declared.isValid() && declared.toInt() > 0) return declared.toInt();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant v = model.data(model.index(row, column));
        if (!v.isNull()) return v.metaType().id();
    }
    return QMetaType::QString;
}

namespace {

// Covers both an invalid QVariant and a valid one that holds a null value.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isInteger(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default: return false;
    }
}

bool isFloat(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isDate(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

bool isString(int type)
{
    return type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::Char ||
           type == QMetaType::QStringList;
}

// Appends the text of a value as FieldText gives it. Strings and integers, the bulk of a result,
// go in without a string of their own.
void appendFieldText(QString &out, const QVariant &value)
{
    // Null appends nothing, so the HTML cell becomes a non-breaking space and a separated value
    // becomes an empty field.
    if (isNull(value)) return;
    // 24 bytes hold any 64-bit value with its sign; the longest is 20 digits for ULongLong. The
    // buffer is therefore never too short for to_chars.
    char digits[24];
    std::to_chars_result written{};
    switch (value.typeId()) {
    // Appends the stored string itself, without a converted copy. Short, Char and all other types
    // fall through to FieldText.
    case QMetaType::QString: out += *static_cast<const QString *>(value.constData()); return;
    case QMetaType::Int: written = std::to_chars(digits, digits + sizeof digits, value.toInt()); break;
    case QMetaType::LongLong: written = std::to_chars(digits, digits + sizeof digits, value.toLongLong()); break;
    case QMetaType::UInt: written = std::to_chars(digits, digits + sizeof digits, value.toUInt()); break;
    case QMetaType::ULongLong: written = std::to_chars(digits, digits + sizeof digits, value.toULongLong()); break;
    default: out += FieldText(value); return;
    }
    // to_chars writes ASCII digits and a minus sign only, so Latin-1 reads them as they are.
    out += QLatin1StringView(digits, written.ptr - digits);
}

// Whether a character of text from position `from` on satisfies pred.
template <typename Pred>
bool anyOf(const QString &text, qsizetype from, Pred pred)
{
    // Scans from `from` to the end only, so text that was written before is not checked again.
    const QChar *p = text.constData() + from, *end = text.constData() + text.size();
    for (; p != end; ++p)
        if (pred(p->unicode())) return true;
    return false;
}

// Rewrites out from position `from` on: each character c becomes replace(c) (null: kept).
template <typename Replace>
void rewriteTail(QString &out, qsizetype from, Replace replace)
{
    // The tail is copied out and then re-appended character by character. Callers first use anyOf
    // to test whether anything needs replacing, so the usual case skips this copy.
    const QString tail = out.mid(from);
    out.truncate(from);
    for (QChar c : tail) {
        if (const char *r = replace(c.unicode())) out += QLatin1StringView(r);
        else out += c;
    }
}

bool htmlSpecial(char16_t c)
{
    return c == u'<' || c == u'>' || c == u'&' || c == u'"';
}

const char *htmlEntity(char16_t c)
{
    switch (c) {
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'&': return "&amp;";
    case u'"': return "&quot;";
    default: return nullptr;
    }
}

// Escapes what was appended to out from position `from` on.
void escapeHtmlTail(QString &out, qsizetype from)
{
    // Escapes only the new cell text, not the markup already in the line.
    if (anyOf(out, from, htmlSpecial)) rewriteTail(out, from, htmlEntity);
}

// One HTML cell from what Append writes; an empty data cell holds a non-breaking space.
template <typename Append>
void htmlCell(QString &out, Append append, bool blankAsSpace = true)
{
    out += QLatin1StringView("<TD>");
    // The size before Append tells whether Append wrote anything, and where escaping has to start.
    const qsizetype from = out.size();
    append(out);
    // Header cells pass blankAsSpace false, so an empty field name gives an empty cell. An empty
    // data cell gets a non-breaking space instead.
    if (out.size() == from) {
        if (blankAsSpace) out += QLatin1StringView("&nbsp;");
    }
    else escapeHtmlTail(out, from);
    out += QLatin1StringView("</TD>");
}

// Quotes what was appended from position `from` on when it holds the separator, a double quote or
// a line break.
void quoteSeparatedTail(QString &out, qsizetype from, const QString &separator)
{
    // A one-character separator (the usual case) is looked for in the same pass.
    const char16_t single = separator.size() == 1 ? separator.front().unicode() : u'"';
    // For example, with separator ";" the value a"b;c holds both a quote and the separator. It is
    // written as "a""b;c". When the separator is longer than one character, the first check uses
    // the quote character in its place, which it already tests, and the second check looks for the
    // whole separator.
    const bool quote =
        anyOf(out, from, [single](char16_t c) { return c == u'"' || c == u'\n' || c == u'\r' || c == single; }) ||
        (separator.size() > 1 && QStringView(out).mid(from).contains(separator));
    if (!quote) return;
    // Inner quotes are doubled before the opening quote is inserted at `from`. Inserting first
    // would shift the tail that rewriteTail reads.
    rewriteTail(out, from, [](char16_t c) { return c == u'"' ? "\"\"" : nullptr; });
    out.insert(from, QLatin1Char('"'));
    out += QLatin1Char('"');
}

// Used for field names and grid texts, which arrive as whole strings.
void appendSeparated(QString &out, const QString &text, const QString &separator)
{
    const qsizetype from = out.size();
    out += text;
    quoteSeparatedTail(out, from, separator);
}

// A string in single quotes, inner single quotes doubled.
void appendQuoted(QString &out, const QString &text)
{
    out += QLatin1Char('\'');
    const qsizetype from = out.size();
    // For example, O'Brien becomes 'O''Brien'.
    out += text;
    if (anyOf(out, from, [](char16_t c) { return c == u'\''; }))
        rewriteTail(out, from, [](char16_t c) { return c == u'\'' ? "''" : nullptr; });
    out += QLatin1Char('\'');
}

QStringList fieldNames(const QAbstractItemModel &model)
{
    QStringList names;
    // Field names come from the horizontal header's display role.
    for (int c = 0; c < model.columnCount(); ++c) names << model.headerData(c, Qt::Horizontal).toString();
    return names;
}

// The column's declared type chooses the SQL form, not the value's own type. Null always becomes
// NULL, whatever the type.
void appendInsertValue(QString &out, const QVariant &value, int type, const QString &dateTimeFormat)
{
    if (isNull(value)) {
        out += QLatin1StringView("NULL");
    } else if (isString(type)) {
        // A QString is read in place. Other string-like values, such as a QStringList or a QChar,
        // go through toString.
        if (value.typeId() == QMetaType::QString) appendQuoted(out, *static_cast<const QString *>(value.constData()));
        else appendQuoted(out, value.toString());
    } else if (isInteger(type) || isFloat(type)) {
        // Numbers are written bare: integers as digits, floats in the shortest form that gives the
        // same double, with '.' whatever the locale.
        appendFieldText(out, value);
    } else if (isDate(type)) {
        // With a format, the date text is written without quotes, as the header describes for
        // DateTimeFormat.
        if (dateTimeFormat.isEmpty()) appendQuoted(out, FieldText(value));
        else if (type == QMetaType::QDate) out += value.toDate().toString(dateTimeFormat);
        else if (type == QMetaType::QTime) out += value.toTime().toString(dateTimeFormat);
        else out += value.toDateTime().toString(dateTimeFormat);
    } else if (type == QMetaType::QByteArray) {
        // A byte array becomes a hex literal. For example, bytes 0x0A 0xFF give X'0AFF'.
        out += QLatin1StringView("X'") + QString::fromLatin1(value.toByteArray().toHex().toUpper()) + QLatin1Char('\'');
    } else {
        // A type without a safe SQL form: written as text, with a warning for the reader.
        appendFieldText(out, value);
        out += QLatin1StringView(" /* WITHOUT ANY WARRANTY */");
    }
}

// Runs an export into a list-mode TExportLines and returns its lines. The QStringList overloads
// are built on this.
template <typename Export>
QStringList asLines(Export exportTo)
{
    TExportLines out;
    exportTo(out);
    return out.Lines();
}

} // namespace

void TExportLines::EndLine()
{
    // In text mode, Line() is the whole text, so ending a line only appends CR LF.
    if (m_mode == AsText) {
        m_text += QLatin1StringView("\r\n");
        constexpr qsizetype sample = 256;
        if (++m_written == sample && m_expected > sample)
            m_text.reserve(qsizetype(double(m_text.size()) / sample * double(m_expected) * 1.1));
        return;
    }
    // In list mode the finished line is stored, and m_line starts empty for the next one.
    m_lines << m_line;
    m_line = QString();
}

QString TExportLines::Text() const
{
    // List mode joins the lines only when asked. Text mode already holds the joined text.
    return m_mode == AsText ? m_text : JoinExportLines(m_lines);
}

QString FieldText(const QVariant &value)
{
    if (isNull(value)) return {};
    const int type = value.metaType().id();
    // Floats use the shortest form that reads back as the same double, never the locale's
    // separators. Dates use ISO form and byte arrays are read as UTF-8.
    if (isFloat(type)) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (type == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODate);
    if (type == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

void GetDBGridToHTMLTable(QAbstractItemModel &model, TExportLines &out)
{
    FetchAll(model);
    // Lines expected: the table opening, the header row, one per data row, and the table closing.
    out.Expect(model.rowCount() + 3);
    out.Line() += QLatin1StringView("<TABLE BORDER=\"1\">");
    out.EndLine();
    out.Line() += QLatin1StringView("<TR>");
    // Field names are escaped like data, but an empty name stays an empty cell.
    for (const QString &name : fieldNames(model)) htmlCell(out.Line(), [&](QString &o) { o += name; }, false);
    out.Line() += QLatin1StringView("</TR>");
    out.EndLine();
    // The counts are read after FetchAll, so they include every portion.
    const int rows = model.rowCount(), columns = model.columnCount();
    for (int row = 0; row < rows; ++row) {
        // A reference to the current line stays valid while cells are appended, until EndLine.
        QString &line = out.Line();
        line += QLatin1StringView("<TR>");
        for (int c = 0; c < columns; ++c)
            htmlCell(line, [&](QString &o) { appendFieldText(o, model.data(model.index(row, c))); });
        line += QLatin1StringView("</TR>");
        out.EndLine();
    }
    out.Line() += QLatin1StringView("</TABLE>");
    out.EndLine();
}

QStringList GetDBGridToHTMLTable(QAbstractItemModel &model)
{
    return asLines([&](TExportLines &out) { GetDBGridToHTMLTable(model, out); });
}

void GetDBGridToText(QAbstractItemModel &model, const QString &separator, bool separatorEOF, TExportLines &out)
{
    FetchAll(model);
    // Lines expected: one header line plus one per row.
    out.Expect(model.rowCount() + 1);
    const QStringList names = fieldNames(model);
    for (int c = 0; c < names.size(); ++c) {
        if (c > 0) out.Line() += separator;
        // Field names are quoted by the same rule as values.
        appendSeparated(out.Line(), names[c], separator);
    }
    out.EndLine();
    const int rows = model.rowCount(), columns = model.columnCount();
    for (int row = 0; row < rows; ++row) {
        QString &line = out.Line();
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line += separator;
            // The value is written straight into the line and quoted there if needed, so no
            // temporary string is made per cell.
            const qsizetype from = line.size();
            appendFieldText(line, model.data(model.index(row, c)));
            quoteSeparatedTail(line, from, separator);
        }
        // The trailing separator is added only when there is at least one column, so a result with
        // no columns gives empty lines.
        if (separatorEOF && columns > 0) line += separator;
        out.EndLine();
    }
}

QStringList GetDBGridToText(QAbstractItemModel &model, const QString &separator, bool separatorEOF)
{
    return asLines([&](TExportLines &out) { GetDBGridToText(model, separator, separatorEOF, out); });
}

void GetDBGridToInsertCommand(QAbstractItemModel &model, const QString &tableName, const QString &dateTimeFormat,
                              TExportLines &out)
{
    FetchAll(model);
    // The statement head is built once. The table name is trimmed, and the field names are joined
    // as they come, without quoting.
    const QString head = QLatin1String("INSERT INTO ") + tableName.trimmed() + QLatin1String(" (") +
                         fieldNames(model).join(QLatin1String(", ")) + QLatin1Char(')');
    const int rows = model.rowCount(), columns = model.columnCount();
    QVector<int> types;
    // Types are found once per column before any row is written, since FieldTypeId may scan the
    // rows.
    for (int c = 0; c < columns; ++c) types << FieldTypeId(model, c);
    // Each row writes two lines: the head, then its VALUES list.
    out.Expect(2 * qsizetype(rows));
    for (int row = 0; row < rows; ++row) {
        out.Line() += head;
        out.EndLine();
        QString &line = out.Line();
        line += QLatin1StringView("VALUES (");
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line += QLatin1StringView(", ");
            appendInsertValue(line, model.data(model.index(row, c)), types[c], dateTimeFormat);
        }
        line += QLatin1StringView(");");
        out.EndLine();
    }
}

QStringList GetDBGridToInsertCommand(QAbstractItemModel &model, const QString &tableName,
                                     const QString &dateTimeFormat)
{
    return asLines([&](TExportLines &out) { GetDBGridToInsertCommand(model, tableName, dateTimeFormat, out); });
}

QStringList GetStringGridToHTML(const QVector<QStringList> &cells)
{
    TExportLines out;
    out.Line() += QLatin1StringView("<TABLE BORDER=\"1\">");
    out.EndLine();
    // Rows are written as they come: there is no separate header row, and rows of different
    // lengths stay that way. Every cell is escaped, and an empty one gets a non-breaking space.
    for (const QStringList &row : cells) {
        out.Line() += QLatin1StringView("<TR>");
        for (const QString &v : row) htmlCell(out.Line(), [&](QString &o) { o += v; });
        out.Line() += QLatin1StringView("</TR>");
        out.EndLine();
    }
    out.Line() += QLatin1StringView("</TABLE>");
    out.EndLine();
    return out.Lines();
}

QStringList GetStringGridToSimpleText(const QVector<QStringList> &cells, const QString &separator, bool separatorEOF)
{
    TExportLines out;
    for (const QStringList &row : cells) {
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0) out.Line() += separator;
            appendSeparated(out.Line(), row[c], separator);
        }
        // An empty row gives an empty line with no trailing separator.
        if (separatorEOF && !row.isEmpty()) out.Line() += separator;
        out.EndLine();
    }
    return out.Lines();
}

QString JoinExportLines(const QStringList &lines)
{
    QString text;
    // The last line gets CR LF too. An empty list gives an empty text.
    for (const QString &line : lines) text += line + QLatin1String("\r\n");
    return text;
}

void SortGridRows(QVector<QStringList> &rows, int column, TSortDataType type, bool descending, bool caseSensitive)
{
    // A negative column leaves the rows as they are.
    if (column < 0) return;
    // Every key is read before anything moves, so a bad cell leaves the rows as they were.
    QVector<QVariant> keys;
    keys.reserve(rows.size());
    const QLocale locale = QLocale::system();
    for (const QStringList &row : rows) {
        // A row shorter than the column sorts by an empty text. For the number and date types that
        // empty text fails to convert and throws.
        const QString text = column < row.size() ? row[column] : QString();
        bool ok = true;
        switch (type) {
        // Without case sensitivity the keys are uppercased once here, not on every comparison.
        case TSortDataType::dtString: keys << (caseSensitive ? text : text.toUpper()); break;
        case TSortDataType::dtIntNumber: {
            const qlonglong v = text.trimmed().toLongLong(&ok);
            if (!ok) throw ETavlenError(FormatMsg(msg::NotValidInteger, {text}));
            keys << v;
            break;
        }
        case TSortDataType::dtFloatNumber: {
            // The system locale's number form is tried first, then the C form. For example, in a
            // locale with a decimal comma both "1,5" and "1.5" read as 1.5.
            double v = locale.toDouble(text.trimmed(), &ok);
            if (!ok) v = text.trimmed().toDouble(&ok);
            if (!ok) throw ETavlenError(FormatMsg(msg::NotValidFloat, {text}));
            keys << v;
            break;
        }
        case TSortDataType::dtDateTime: {
            // The locale's short date-time form is tried first, then ISO.
            QDateTime v = locale.toDateTime(text.trimmed(), QLocale::ShortFormat);
            if (!v.isValid()) v = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!v.isValid()) throw ETavlenError(FormatMsg(msg::NotValidDateTime, {text}));
            keys << v;
            break;
        }
        }
    }
    QVector<int> order(rows.size());
    for (int i = 0; i < order.size(); ++i) order[i] = i;
    auto less = [&](int a, int b) {
        const QVariant &x = keys[a], &y = keys[b];
        switch (type) {
        case TSortDataType::dtString: return QString::localeAwareCompare(x.toString(), y.toString()) < 0;
        case TSortDataType::dtIntNumber: return x.toLongLong() < y.toLongLong();
        case TSortDataType::dtFloatNumber: return x.toDouble() < y.toDouble();
        case TSortDataType::dtDateTime: return x.toDateTime() < y.toDateTime();
        }
        return false;
    };
    // A stable sort keeps rows with equal keys in their original order, in both directions,
    // because descending only swaps the arguments.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    QVector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (int i : order) sorted << rows[i];
    // Rows move only after every key was read, which is what leaves them untouched when a
    // conversion throws.
    rows = std::move(sorted);
}

#include "plugins/uExportDataSets.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

void FetchAll(QAbstractItemModel &model)
{
    while (model.canFetchMore({})) {
        const int before = model.rowCount();
        model.fetchMore({});
        if (model.rowCount() == before) break; // a model that promises more but never delivers
    }
}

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

QString quoted(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString separatedValue(const QString &text, const QString &separator)
{
    const bool needsQuotes = (!separator.isEmpty() && text.contains(separator)) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!needsQuotes) return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList fieldNames(const QAbstractItemModel &model)
{
    QStringList names;
    for (int c = 0; c < model.columnCount(); ++c) names << model.headerData(c, Qt::Horizontal).toString();
    return names;
}

QString joinRow(const QStringList &values, const QString &separator, bool separatorEOF)
{
    QString line = values.join(separator);
    if (separatorEOF && !values.isEmpty()) line += separator;
    return line;
}

QString htmlRow(const QStringList &values)
{
    QString line = QStringLiteral("<TR>");
    for (const QString &v : values)
        line += v.isEmpty() ? QStringLiteral("<TD>&nbsp;</TD>") : QLatin1String("<TD>") + htmlEscaped(v) + QLatin1String("</TD>");
    return line + QLatin1String("</TR>");
}

QString insertValue(const QVariant &value, int type, const QString &dateTimeFormat)
{
    if (isNull(value)) return QStringLiteral("NULL");
    if (isString(type)) return quoted(value.toString());
    if (isInteger(type) || isFloat(type)) return FieldText(value);
    if (isDate(type)) {
        if (dateTimeFormat.isEmpty()) return quoted(FieldText(value));
        if (type == QMetaType::QDate) return value.toDate().toString(dateTimeFormat);
        if (type == QMetaType::QTime) return value.toTime().toString(dateTimeFormat);
        return value.toDateTime().toString(dateTimeFormat);
    }
    if (type == QMetaType::QByteArray) return QLatin1String("X'") + QString::fromLatin1(value.toByteArray().toHex().toUpper()) + QLatin1Char('\'');
    // A type without a safe SQL form: written as text, with a warning for the reader.
    return FieldText(value) + QLatin1String(" /* WITHOUT ANY WARRANTY */");
}

} // namespace

QString FieldText(const QVariant &value)
{
    if (isNull(value)) return {};
    const int type = value.metaType().id();
    if (isFloat(type)) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (type == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODate);
    if (type == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QStringList GetDBGridToHTMLTable(QAbstractItemModel &model)
{
    FetchAll(model);
    QStringList lines{QStringLiteral("<TABLE BORDER=\"1\">")};
    QString header = QStringLiteral("<TR>");
    for (const QString &name : fieldNames(model)) header += QLatin1String("<TD>") + htmlEscaped(name) + QLatin1String("</TD>");
    lines << header + QLatin1String("</TR>");
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        for (int c = 0; c < model.columnCount(); ++c) values << FieldText(model.data(model.index(row, c)));
        lines << htmlRow(values);
    }
    lines << QStringLiteral("</TABLE>");
    return lines;
}

QStringList GetDBGridToText(QAbstractItemModel &model, const QString &separator, bool separatorEOF)
{
    FetchAll(model);
    QStringList names;
    for (const QString &name : fieldNames(model)) names << separatedValue(name, separator);
    QStringList lines{names.join(separator)};
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        for (int c = 0; c < model.columnCount(); ++c)
            values << separatedValue(FieldText(model.data(model.index(row, c))), separator);
        lines << joinRow(values, separator, separatorEOF);
    }
    return lines;
}

QStringList GetDBGridToInsertCommand(QAbstractItemModel &model, const QString &tableName,
                                     const QString &dateTimeFormat)
{
    FetchAll(model);
    const QString head = QLatin1String("INSERT INTO ") + tableName.trimmed() + QLatin1String(" (") +
                         fieldNames(model).join(QLatin1String(", ")) + QLatin1Char(')');
    QVector<int> types;
    for (int c = 0; c < model.columnCount(); ++c) types << FieldTypeId(model, c);
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        for (int c = 0; c < model.columnCount(); ++c)
            values << insertValue(model.data(model.index(row, c)), types[c], dateTimeFormat);
        lines << head << QLatin1String("VALUES (") + values.join(QLatin1String(", ")) + QLatin1String(");");
    }
    return lines;
}

QStringList GetStringGridToHTML(const QVector<QStringList> &cells)
{
    QStringList lines{QStringLiteral("<TABLE BORDER=\"1\">")};
    for (const QStringList &row : cells) lines << htmlRow(row);
    lines << QStringLiteral("</TABLE>");
    return lines;
}

QStringList GetStringGridToSimpleText(const QVector<QStringList> &cells, const QString &separator, bool separatorEOF)
{
    QStringList lines;
    for (const QStringList &row : cells) {
        QStringList values;
        for (const QString &v : row) values << separatedValue(v, separator);
        lines << joinRow(values, separator, separatorEOF);
    }
    return lines;
}

QString JoinExportLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) text += line + QLatin1String("\r\n");
    return text;
}

void SortGridRows(QVector<QStringList> &rows, int column, TSortDataType type, bool descending, bool caseSensitive)
{
    if (column < 0) return;
    // Every key is read before anything moves, so a bad cell leaves the rows as they were.
    QVector<QVariant> keys;
    keys.reserve(rows.size());
    const QLocale locale = QLocale::system();
    for (const QStringList &row : rows) {
        const QString text = column < row.size() ? row[column] : QString();
        bool ok = true;
        switch (type) {
        case TSortDataType::dtString: keys << (caseSensitive ? text : text.toUpper()); break;
        case TSortDataType::dtIntNumber: {
            const qlonglong v = text.trimmed().toLongLong(&ok);
            if (!ok) throw ETavlenError(FormatMsg(msg::NotValidInteger, {text}));
            keys << v;
            break;
        }
        case TSortDataType::dtFloatNumber: {
            double v = locale.toDouble(text.trimmed(), &ok);
            if (!ok) v = text.trimmed().toDouble(&ok);
            if (!ok) throw ETavlenError(FormatMsg(msg::NotValidFloat, {text}));
            keys << v;
            break;
        }
        case TSortDataType::dtDateTime: {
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
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    QVector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (int i : order) sorted << rows[i];
    rows = std::move(sorted);
}

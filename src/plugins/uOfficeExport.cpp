/*
 * Writes a result set as a Word table (.docx) or an Excel sheet (.xlsx), and reads one member back
 * out of such a package. Each writer fetches every row, builds the XML parts as strings, and hands
 * them to writePackage. writePackage zips them with libzip and removes the file on any failure.
 * Cell texts come from FieldText and pass through xml() before they go into the markup.
 */
#include "plugins/uOfficeExport.h"

#include "core/uErrors.h"
#include "plugins/uExportDataSets.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <zip.h>

#include <utility>

namespace {

QString xml(const QString &text)
{
    // toHtmlEscaped covers <, >, & and ", which is enough for element text.
    QString out = text.toHtmlEscaped();
    // Control characters other than tab and line breaks are not allowed in XML 1.0.
    out.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return out;
}

// Decides which xlsx columns may hold numeric cells. Char types are not in the list and are
// written as text.
bool isNumeric(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default: return false;
    }
}

// Column letters of a cell reference: 0 -> A, 26 -> AA.
QString columnName(int column)
{
    QString name;
    // The letters count in base 26 without a zero digit. For example, column 27: c=28 gives letter
    // 28-1=27, 27%26=1, which is B. Then c=(28-1)/26=1 gives letter 0, which is A. The name is AB.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Writes the members into a new package; a failure removes what was written.
void writePackage(const QString &fileName, const QVector<std::pair<const char *, QByteArray>> &members)
{
    // Any earlier file is removed first, so a failure cannot leave an old package under the name.
    QFile::remove(fileName);
    int error = 0;
    // zip_open failing here means the file could not even be created.
    zip_t *zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw ETavlenError(FormatMsg(msg::CannotWriteOfficeFile, {fileName}));
    bool ok = true;
    for (const auto &[name, data] : members) {
        // libzip reads the buffers when the package is closed: they live in Members until then.
        zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that was made but not added to the archive is still this function's to
            // free.
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
    }
    // zip_close writes the package to disk, and it can fail even after every member was added.
    if (ok && zip_close(zip) == 0) return;
    // A package that failed to close is still open and must be let go.
    zip_discard(zip);
    // Removes the partial file before reporting the error.
    QFile::remove(fileName);
    throw ETavlenError(FormatMsg(msg::CannotWriteOfficeFile, {fileName}));
}

// The package's root relationships. %1 is replaced with the path of the main part:
// word/document.xml or xl/workbook.xml.
const char *const Rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"%1\"/>"
    "</Relationships>";

} // namespace

void WriteDocx(QAbstractItemModel &model, const QString &fileName)
{
    FetchAll(model);
    const int columns = model.columnCount();
    QString body;
    body += QStringLiteral("<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>"
                           "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
                           "<w:bottom w:val=\"single\" w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/>"
                           "<w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" w:sz=\"4\"/>"
                           "</w:tblBorders></w:tblPr><w:tblGrid>");
    // One empty gridCol per column; the table width is left automatic.
    for (int c = 0; c < columns; ++c) body += QStringLiteral("<w:gridCol/>");
    body += QStringLiteral("</w:tblGrid>");
    // Every cell is one paragraph with one run. xml:space="preserve" keeps leading and trailing
    // spaces. Bold is used for the header row.
    auto cell = [](const QString &text, bool bold) {
        return QStringLiteral("<w:tc><w:p><w:r>") + (bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString()) +
               QStringLiteral("<w:t xml:space=\"preserve\">") + xml(text) + QStringLiteral("</w:t></w:r></w:p></w:tc>");
    };
    body += QStringLiteral("<w:tr>");
    for (int c = 0; c < columns; ++c) body += cell(model.headerData(c, Qt::Horizontal).toString(), true);
    body += QStringLiteral("</w:tr>");
    for (int r = 0; r < model.rowCount(); ++r) {
        body += QStringLiteral("<w:tr>");
        // All values go into the table as text, with null as an empty cell.
        for (int c = 0; c < columns; ++c) body += cell(FieldText(model.data(model.index(r, c))), false);
        body += QStringLiteral("</w:tr>");
    }
    body += QStringLiteral("</w:tbl>");
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
        body + QStringLiteral("<w:p/></w:body></w:document>");
    // The content types declare rels and xml parts, and name the document part explicitly.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    // The order here is the order of the members in the package.
    writePackage(fileName, {{"[Content_Types].xml", types},
                            {"_rels/.rels", QString::fromLatin1(Rels).arg(QStringLiteral("word/document.xml")).toUtf8()},
                            {"word/document.xml", document.toUtf8()}});
}

void WriteXlsx(QAbstractItemModel &model, const QString &fileName)
{
    FetchAll(model);
    const int columns = model.columnCount();
    QVector<bool> numeric;
    // A column counts as numeric when its declared or first non-null type is numeric.
    for (int c = 0; c < columns; ++c) numeric << isNumeric(FieldTypeId(model, c));
    // Strings are stored inline in the cell, so no shared-strings part is needed.
    auto textCell = [](const QString &ref, const QString &text) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">").arg(ref) + xml(text) +
               QStringLiteral("</t></is></c>");
    };
    // The header row is row 1 and data row r is sheet row r+2. For example, the first data value
    // of the third column is C2.
    QString rows = QStringLiteral("<row r=\"1\">");
    for (int c = 0; c < columns; ++c) rows += textCell(columnName(c) + u'1', model.headerData(c, Qt::Horizontal).toString());
    rows += QStringLiteral("</row>");
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString rowNo = QString::number(r + 2);
        rows += QStringLiteral("<row r=\"%1\">").arg(rowNo);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = model.data(model.index(r, c));
            // A null value gets no cell element at all, which leaves the cell empty.
            if (!v.isValid() || v.isNull()) continue;
            const QString ref = columnName(c) + rowNo;
            // A numeric cell needs both a numeric column and a numeric value. FieldText writes
            // numbers with '.' and without grouping.
            if (numeric[c] && isNumeric(v.metaType().id()))
                rows += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, FieldText(v));
            else
                rows += textCell(ref, FieldText(v));
        }
        rows += QStringLiteral("</row>");
    }
    const QString sheet =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>") +
        rows + QStringLiteral("</sheetData></worksheet>");
    // One sheet named Result, linked through rId1 to the worksheet path in workbookRels.
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Result\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "</Relationships>";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    writePackage(fileName, {{"[Content_Types].xml", types},
                            {"_rels/.rels", QString::fromLatin1(Rels).arg(QStringLiteral("xl/workbook.xml")).toUtf8()},
                            {"xl/workbook.xml", workbook},
                            {"xl/_rels/workbook.xml.rels", workbookRels},
                            {"xl/worksheets/sheet1.xml", sheet.toUtf8()}});
}

// Opens the package read-only and returns the whole member as stored, uncompressed.
QByteArray ReadZipMember(const QString &fileName, const QString &member)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!zip) throw ETavlenError(FormatMsg(msg::CannotWriteOfficeFile, {fileName}));
    QByteArray data;
    zip_stat_t st;
    zip_file_t *file = nullptr;
    // zip_stat supplies the uncompressed size, which decides the buffer size before reading.
    if (zip_stat(zip, member.toUtf8().constData(), 0, &st) == 0 && (file = zip_fopen(zip, member.toUtf8().constData(), 0))) {
        data.resize(qsizetype(st.size));
        const zip_int64_t read = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        // A short read gives an empty array instead of an error.
        if (read != zip_int64_t(st.size)) data.clear();
    }
    zip_close(zip);
    // A missing member or a failed open throws, with the member named after '#'.
    if (!file) throw ETavlenError(FormatMsg(msg::CannotWriteOfficeFile, {fileName + QLatin1Char('#') + member}));
    return data;
}

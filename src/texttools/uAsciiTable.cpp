/*
 * Builds the table once, on first use, mapping codes 32 to 255 through cp1250ToUnicode with
 * decimal and uppercase hexadecimal texts; row i holds code i+32, and FindAsciiRow searches the
 * rows in order.
 */
#include "texttools/uAsciiTable.h"

#include "encoding/uCp1250.h"

const QVector<TAsciiRow> &AsciiTableRows()
{
    static const QVector<TAsciiRow> rows = [] {
        QVector<TAsciiRow> r;
        for (int code = 32; code <= 255; ++code)
            r.push_back({QChar(cp1250ToUnicode((unsigned char)code)), code, QString::number(code),
                         QStringLiteral("0x") + QString::number(code, 16).toUpper()});
        return r;
    }();
    return rows;
}

int FindAsciiRow(QChar c)
{
    const QVector<TAsciiRow> &rows = AsciiTableRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].Char == c) return i;
    return -1;
}

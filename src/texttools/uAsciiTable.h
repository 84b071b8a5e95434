#pragma once
// The rows of the ASCII table: codes 32 to 255 of the program's single-byte code page
// (Windows-1250), each with its character, its decimal code and its code as "0x%X".
#include <QChar>
#include <QString>
#include <QVector>

struct TAsciiRow {
    QChar Char;
    int Code = 0;
    QString Dec;
    QString Hex;
};

const QVector<TAsciiRow> &AsciiTableRows();
// The index of the first row showing the character, or -1.
int FindAsciiRow(QChar c);

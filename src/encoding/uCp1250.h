#pragma once
// The byte bridge between Windows-1250 and Unicode. It maps all 256 bytes both ways without loss,
// so text read as single bytes and written back comes out byte for byte.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

char16_t cp1250ToUnicode(unsigned char byte);
// The byte of a character, or -1 when Windows-1250 cannot hold it.
int unicodeToCp1250(char16_t ch);

QString fromCp1250(QByteArrayView bytes);
// Encodes text; characters without a byte become `replacement`, the first one's index is reported.
QByteArray toCp1250(QStringView text, char replacement = '?', qsizetype *firstUnmappable = nullptr);
bool canEncodeCp1250(QStringView text, qsizetype *firstUnmappable = nullptr);

// Strict UTF-8 check (no overlongs, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);
// Tavlen's own text files: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped),
// else Windows-1250, so files written by older editions still load.
QString decodeUtf8OrCp1250(const QByteArray &bytes);

#pragma once
// UTF-8 and UTF-16 text: the conversions between file bytes and the program's Unicode text, and the
// four routines that read and write whole files in those encodings.
//
// Bytes that are not valid UTF-8 are never dropped. In a QString each such byte b (0x80..0xFF) is
// the lone low surrogate U+DC00 + b, a code unit that valid text never contains on its own; writing
// the string as UTF-8 turns it back into the byte b. So any byte string read as UTF-8 and written
// again comes back unchanged. Other lone surrogates (from UTF-16 files) are written to UTF-8 in the
// three-byte form, which reads back as three such escaped bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

inline constexpr char16_t InvalidByteBase = 0xDC00;

// Decodes one strictly valid UTF-8 sequence (no overlongs, no surrogates, nothing above
// U+10FFFF) at p, with `avail` bytes available. Returns its length and sets *cp, or 0 when the
// byte at p does not start a valid sequence.
inline int DecodeUtf8Sequence(const unsigned char *p, qsizetype avail, char32_t *cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) { *cp = c; return 1; }
    if (c < 0xC2) return 0;
    if (c < 0xE0) {
        if (avail < 2 || (p[1] & 0xC0) != 0x80) return 0;
        *cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (c < 0xF0) {
        if (avail < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0; // overlong
        if (c == 0xED && p[1] >= 0xA0) return 0; // surrogate
        *cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (c < 0xF5) {
        if (avail < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0; // overlong
        if (c == 0xF4 && p[1] >= 0x90) return 0; // above U+10FFFF
        *cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6)
              | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

// Length of the leading run of ASCII bytes of [p, p + n).
qsizetype AsciiPrefixLength(const unsigned char *p, qsizetype n);
// Offset of the first byte that is not part of valid UTF-8, or -1 when all of it is valid.
qsizetype FirstInvalidUtf8(QByteArrayView bytes);

// UTF-8 to text, invalid bytes kept as U+DC80..U+DCFF. *hadInvalid tells whether there were any.
QString Utf8ToStringEscaped(QByteArrayView utf8, bool *hadInvalid = nullptr);
// Text to UTF-8; U+DC80..U+DCFF on their own become the bytes 0x80..0xFF again.
QByteArray StringToUtf8Escaped(QStringView text);
// Appends the UTF-8 form of one code point (a lone surrogate in the three-byte form) to out;
// returns the number of bytes written (1..4).
inline int AppendUtf8(char *out, char32_t cp)
{
    auto *o = reinterpret_cast<unsigned char *>(out);
    if (cp < 0x80) { o[0] = static_cast<unsigned char>(cp); return 1; }
    if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

// The byte-order marks.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
inline constexpr char Utf16LeBom[] = "\xFF\xFE";

// Reads a UTF-16 (little-endian) file in blocks of 10000 bytes. A leading FF FE is the byte-order
// mark and is skipped; a file without it is read from its first byte. Every code unit is kept
// (U+0000 and lone surrogates included); a single odd byte at the end is ignored. A missing file
// reads as an empty text. Throws ETavlenError when the file exists but cannot be read.
QString UnicodeFileToString(const QString &fileName);

// Writes text as a UTF-16 (little-endian) file in blocks of 10000 characters, preceded by FF FE
// when `writeMark` is set. Unless `keepLastLineBreak` is set, a CR LF that ends the text is not
// written. The file is replaced only when everything was written; throws ETavlenError otherwise.
bool StringToUnicodeFile(const QString &text, const QString &fileName, bool keepLastLineBreak,
                         bool writeMark = true);

// Reads a UTF-8 file. With `skipMark` a leading EF BB BF is skipped (a file without it loses
// nothing). Four-byte sequences become surrogate pairs; invalid bytes are kept (see above). A
// missing file reads as an empty text.
QString UTF8FileToString(const QString &fileName, bool skipMark);

// Writes text as UTF-8, preceded by EF BB BF when `writeMark` is set; the final CR LF is dropped as
// for UTF-16. Written in one piece, replacing the file only when everything was written.
bool StringToUTF8File(const QString &text, const QString &fileName, bool writeMark, bool keepLastLineBreak);

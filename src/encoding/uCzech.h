#pragma once
// The Central European code pages and the conversion of the Czech letters between them.
//
// Two different things live here:
// - `Convert`, the letter conversion of the conversion commands: it works on single-byte text and
//   changes only the 30 accented Czech letters, looked up in a fixed table; every other byte passes
//   through untouched.
// - The full code pages IBM 852 (Latin2), Kamenický (KEYBCS2) and ISO 8859-2: every byte decoded to
//   its Unicode character and encoded back, used when files are read and written in those pages.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Character sets by number, as the conversion commands number them.
enum TCzechCharSet : int {
    csNothing = 0,   // the letters without their accents (plain ASCII)
    csKamenicky = 1, // Kamenický, KEYBCS2
    csLatin2 = 2,    // IBM code page 852
    csCP1250 = 3,    // Windows-1250, the program's own
    csISO8859_2 = 4, // ISO/IEC 8859-2
};
inline constexpr int CzechCharSetCount = 5;
inline constexpr int CzechLetterCount = 30;

// The letter table: one row per letter (á Á č Č ď Ď é É ě Ě í Í ň Ň ó Ó ř Ř š Š ť Ť ú Ú ů Ů ý Ý ž Ž),
// one column per character set.
extern const unsigned char CzechLetters[CzechLetterCount][CzechCharSetCount];

// Converts single-byte text from one character set to another: a byte of 0x80 or more that is one
// of the letters of `source` (rows searched in order, the first match wins) becomes that letter in
// `target`; every other byte is copied. Throws ETavlenError for a set number outside 0..4.
QByteArray Convert(int source, int target, QByteArrayView text);
// The same on Unicode text: each character that Windows-1250 holds is converted as its byte, every
// other character passes through unchanged.
QString Convert(int source, int target, QStringView text);

// The command tag of a conversion: (1000 + source) * 10000 + (1000 + target).
inline constexpr int ConvertTag(int source, int target) { return (1000 + source) * 10000 + (1000 + target); }
// Decodes a command tag; false when it does not name two character sets.
bool DecodeConvertTag(int tag, int *source, int *target);

// The sixteen conversion commands (category "Special") and the six commands that choose the file
// encoding mode, as the main window creates its actions from them.
struct TConvertCommand {
    const char *ActionName;
    const char *Caption; // message table entry
    int Tag;
};
inline constexpr int ConvertCommandCount = 16;
extern const TConvertCommand ConvertCommands[ConvertCommandCount];

struct TEncodingModeCommand {
    const char *ActionName;
    const char *Caption;
    int Mode; // also the action's tag
};
inline constexpr int EncodingModeCommandCount = 6;
extern const TEncodingModeCommand EncodingModeCommands[EncodingModeCommandCount];

// Full code pages: sets 1 (Kamenický), 2 (IBM 852), 3 (Windows-1250) and 4 (ISO 8859-2). Bytes
// below 0x80 are ASCII in all of them. Every byte has exactly one character and back.
char16_t CodePageToUnicode(int set, unsigned char byte);
// The byte of a character in the code page, or -1 when the page has none for it.
int UnicodeToCodePage(int set, char32_t ch);
QString DecodeCodePage(int set, QByteArrayView bytes);
// Characters the page cannot hold become `replacement`; the first one's index is reported.
QByteArray EncodeCodePage(int set, QStringView text, char replacement = '?',
                          qsizetype *firstUnmappable = nullptr);

// The code page in which a file encoding mode reads and writes files: mode 0 Windows-1250,
// 1 IBM 852, 2 Kamenický, 3 ISO 8859-2; -1 for the Unicode modes 4 and 5 and unknown modes.
int CodePageOfEncodingMode(int mode);

// UTF-8 forms of the 256 bytes of a code page, for decoders that build UTF-8 directly: the low
// byte holds the length (1..3), the higher bytes the UTF-8 bytes in order.
const quint32 *CodePageUtf8Table(int set);
// The reverse map of a code page for characters up to U+FFFF: 0 means no byte, except for U+0000.
const unsigned char *CodePageReverseTable(int set);

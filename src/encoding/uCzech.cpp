#include "encoding/uCzech.h"

#include "core/uErrors.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"

#include <array>

// Columns: „Nothing“, Kamenický, IBM 852, Windows-1250, ISO 8859-2.
const unsigned char CzechLetters[CzechLetterCount][CzechCharSetCount] = {
    {0x61, 0xA0, 0xA0, 0xE1, 0xE1}, // á
    {0x41, 0x8F, 0xB5, 0xC1, 0xC1}, // Á
    {0x63, 0x87, 0x9F, 0xE8, 0xE8}, // č
    {0x43, 0x80, 0xAC, 0xC8, 0xC8}, // Č
    {0x64, 0x83, 0xD4, 0xEF, 0xEF}, // ď
    {0x44, 0x85, 0xD2, 0xCF, 0xCF}, // Ď
    {0x65, 0x82, 0x82, 0xE9, 0xE9}, // é
    {0x45, 0x90, 0x90, 0xC9, 0xC9}, // É
    {0x65, 0x88, 0xD8, 0xEC, 0xEC}, // ě
    {0x45, 0x89, 0xB7, 0xCC, 0xCC}, // Ě
    {0x69, 0xA1, 0xA1, 0xED, 0xED}, // í
    {0x49, 0x8B, 0xD6, 0xCD, 0xCD}, // Í
    {0x6E, 0xA4, 0xE5, 0xF2, 0xF2}, // ň
    {0x4E, 0xA5, 0xD5, 0xD2, 0xD2}, // Ň
    {0x6F, 0xA2, 0xA2, 0xF3, 0xF3}, // ó
    {0x4F, 0x95, 0xE0, 0xD3, 0xD3}, // Ó
    {0x72, 0xA9, 0xFD, 0xF8, 0xF8}, // ř
    {0x52, 0x9E, 0xFC, 0xD8, 0xD8}, // Ř
    {0x73, 0xA8, 0xE7, 0x9A, 0xB9}, // š
    {0x53, 0x9B, 0xE6, 0x8A, 0xA9}, // Š
    {0x74, 0x9F, 0x9C, 0x9D, 0xBB}, // ť
    {0x54, 0x86, 0x9B, 0x8D, 0xAB}, // Ť
    {0x75, 0xA3, 0xA3, 0xFA, 0xFA}, // ú
    {0x55, 0x97, 0xE9, 0xDA, 0xDA}, // Ú
    {0x75, 0x96, 0x85, 0xF9, 0xF9}, // ů
    {0x55, 0xA6, 0xDE, 0xD9, 0xD9}, // Ů
    {0x79, 0x98, 0xEC, 0xFD, 0xFD}, // ý
    {0x59, 0x9D, 0xED, 0xDD, 0xDD}, // Ý
    {0x7A, 0x91, 0xA7, 0x9E, 0xBE}, // ž
    {0x5A, 0x92, 0xA6, 0x8E, 0xAE}, // Ž
};

const TConvertCommand ConvertCommands[ConvertCommandCount] = {
    {"actCP1250ToNothing", msg::ConvertCP1250ToNothing, ConvertTag(csCP1250, csNothing)},
    {"actCP1250ToKam", msg::ConvertCP1250ToKam, ConvertTag(csCP1250, csKamenicky)},
    {"actCP1250ToLat", msg::ConvertCP1250ToLat, ConvertTag(csCP1250, csLatin2)},
    {"actCP1250ToISO8859_2", msg::ConvertCP1250ToISO8859_2, ConvertTag(csCP1250, csISO8859_2)},
    {"actKamToNothing", msg::ConvertKamToNothing, ConvertTag(csKamenicky, csNothing)},
    {"actKamToCP1250", msg::ConvertKamToCP1250, ConvertTag(csKamenicky, csCP1250)},
    {"actKamToLat", msg::ConvertKamToLat, ConvertTag(csKamenicky, csLatin2)},
    {"actKamToISO8859_2", msg::ConvertKamToISO8859_2, ConvertTag(csKamenicky, csISO8859_2)},
    {"actLatToNothing", msg::ConvertLatToNothing, ConvertTag(csLatin2, csNothing)},
    {"actLatToCP1250", msg::ConvertLatToCP1250, ConvertTag(csLatin2, csCP1250)},
    {"actLatToKam", msg::ConvertLatToKam, ConvertTag(csLatin2, csKamenicky)},
    {"actLatToISO8859_2", msg::ConvertLatToISO8859_2, ConvertTag(csLatin2, csISO8859_2)},
    {"actISO8859_2ToNothing", msg::ConvertISO8859_2ToNothing, ConvertTag(csISO8859_2, csNothing)},
    {"actISO8859_2ToCP1250", msg::ConvertISO8859_2ToCP1250, ConvertTag(csISO8859_2, csCP1250)},
    {"actISO8859_2ToKam", msg::ConvertISO8859_2ToKam, ConvertTag(csISO8859_2, csKamenicky)},
    {"actISO8859_2ToLat", msg::ConvertISO8859_2ToLat, ConvertTag(csISO8859_2, csLatin2)},
};

const TEncodingModeCommand EncodingModeCommands[EncodingModeCommandCount] = {
    {"actSourceFilesLeaveAlone", msg::SourceFilesLeaveAlone, 0},
    {"actSourceFilesInLatin2", msg::SourceFilesInLatin2, 1},
    {"actSourceFilesInKamenici", msg::SourceFilesInKamenici, 2},
    {"actSourceFilesInISO8859_2", msg::SourceFilesInISO8859_2, 3},
    {"actSourceFilesInUNICODE", msg::SourceFilesInUNICODE, 4},
    {"actSourceFilesInUTF8", msg::SourceFilesInUTF8, 5},
};

namespace {

using HighHalf = std::array<char16_t, 128>;

// Kamenický: code page 437 with Czech and Slovak letters in 0x80..0xAD.
constexpr HighHalf kKamenicky = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,
    0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// IBM code page 852 (Latin2).
constexpr HighHalf kLatin2 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// ISO/IEC 8859-2; 0x80..0x9F are the C1 controls.
constexpr HighHalf kIso8859_2 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool isCodePage(int set) { return set >= csKamenicky && set <= csISO8859_2; }

void checkCodePage(int set)
{
    if (!isCodePage(set)) throw ETavlenError(FormatMsg(msg::UnknownCharSet, {set}));
}

char16_t highChar(int set, unsigned char byte)
{
    switch (set) {
    case csKamenicky: return kKamenicky[byte - 0x80];
    case csLatin2: return kLatin2[byte - 0x80];
    case csISO8859_2: return kIso8859_2[byte - 0x80];
    default: return cp1250ToUnicode(byte);
    }
}

// Everything derived from the tables, built once.
struct Tables {
    // conversion[source][target][byte]
    unsigned char conversion[CzechCharSetCount][CzechCharSetCount][256];
    // reverse[set - 1][code unit]: byte of the character, 0 for none
    std::array<std::array<unsigned char, 0x10000>, 4> reverse;
    // utf8[set - 1][byte]
    std::array<std::array<quint32, 256>, 4> utf8;

    Tables()
    {
        for (int s = 0; s < CzechCharSetCount; ++s)
            for (int t = 0; t < CzechCharSetCount; ++t) {
                unsigned char *map = conversion[s][t];
                bool done[256] = {};
                for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
                for (int r = 0; r < CzechLetterCount; ++r) {
                    const unsigned char from = CzechLetters[r][s];
                    if (from < 0x80 || done[from]) continue; // the first row that matches wins
                    done[from] = true;
                    map[from] = CzechLetters[r][t];
                }
            }
        for (int set = csKamenicky; set <= csISO8859_2; ++set) {
            auto &rev = reverse[set - 1];
            rev.fill(0);
            auto &u8 = utf8[set - 1];
            for (int b = 0; b < 256; ++b) {
                const char16_t ch = b < 0x80 ? char16_t(b) : highChar(set, static_cast<unsigned char>(b));
                rev[ch] = static_cast<unsigned char>(b);
                if (ch < 0x80)
                    u8[b] = 1u | (quint32(ch) << 8);
                else if (ch < 0x800)
                    u8[b] = 2u | (quint32(0xC0 | (ch >> 6)) << 8) | (quint32(0x80 | (ch & 0x3F)) << 16);
                else
                    u8[b] = 3u | (quint32(0xE0 | (ch >> 12)) << 8) | (quint32(0x80 | ((ch >> 6) & 0x3F)) << 16)
                            | (quint32(0x80 | (ch & 0x3F)) << 24);
            }
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

void checkSet(int set)
{
    if (set < 0 || set >= CzechCharSetCount) throw ETavlenError(FormatMsg(msg::UnknownCharSet, {set}));
}

} // namespace

QByteArray Convert(int source, int target, QByteArrayView text)
{
    checkSet(source);
    checkSet(target);
    const unsigned char *map = tables().conversion[source][target];
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) d[i] = map[in[i]];
    return out;
}

QString Convert(int source, int target, QStringView text)
{
    checkSet(source);
    checkSet(target);
    const unsigned char *map = tables().conversion[source][target];
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            d[i] = QChar(ch);
            continue;
        }
        const int b = unicodeToCp1250(ch);
        d[i] = b < 0 ? QChar(ch) : QChar(cp1250ToUnicode(map[b]));
    }
    return out;
}

bool DecodeConvertTag(int tag, int *source, int *target)
{
    const int s = tag / 10000 - 1000;
    const int t = tag % 10000 - 1000;
    if (tag < 0 || s < 0 || s >= CzechCharSetCount || t < 0 || t >= CzechCharSetCount) return false;
    if (source) *source = s;
    if (target) *target = t;
    return true;
}

char16_t CodePageToUnicode(int set, unsigned char byte)
{
    checkCodePage(set);
    return byte < 0x80 ? char16_t(byte) : highChar(set, byte);
}

int UnicodeToCodePage(int set, char32_t ch)
{
    checkCodePage(set);
    if (ch == 0) return 0;
    if (ch > 0xFFFF) return -1;
    const unsigned char b = tables().reverse[set - 1][ch];
    return b == 0 ? -1 : b;
}

QString DecodeCodePage(int set, QByteArrayView bytes)
{
    checkCodePage(set);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b < 0x80 ? char16_t(b) : highChar(set, b));
    }
    return out;
}

QByteArray EncodeCodePage(int set, QStringView text, char replacement, qsizetype *firstUnmappable)
{
    checkCodePage(set);
    const auto &rev = tables().reverse[set - 1];
    if (firstUnmappable) *firstUnmappable = -1;
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        const unsigned char b = rev[ch];
        if (b == 0 && ch != 0) {
            if (firstUnmappable && *firstUnmappable < 0) *firstUnmappable = i;
            d[i] = replacement;
        } else {
            d[i] = static_cast<char>(b);
        }
    }
    return out;
}

int CodePageOfEncodingMode(int mode)
{
    switch (mode) {
    case 0: return csCP1250;
    case 1: return csLatin2;
    case 2: return csKamenicky;
    case 3: return csISO8859_2;
    default: return -1;
    }
}

const quint32 *CodePageUtf8Table(int set)
{
    checkCodePage(set);
    return tables().utf8[set - 1].data();
}

const unsigned char *CodePageReverseTable(int set)
{
    checkCodePage(set);
    return tables().reverse[set - 1].data();
}

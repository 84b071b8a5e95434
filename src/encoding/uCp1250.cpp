#include "encoding/uCp1250.h"

#include <array>

namespace {

// Unicode code points of the bytes 0x80..0xFF of Windows-1250. The five bytes the code page leaves
// unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control of the same number, so every
// byte has a character and every such character its byte.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

struct ReverseTable {
    std::array<unsigned char, 0x10000> map{}; // 0 = no byte (only NUL maps to byte 0)
    ReverseTable()
    {
        for (int b = 0; b < 0x80; ++b) map[b] = static_cast<unsigned char>(b);
        for (int i = 0; i < 128; ++i) map[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    }
};

const ReverseTable &reverse()
{
    static const ReverseTable table;
    return table;
}

} // namespace

char16_t cp1250ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kHigh[byte - 0x80];
}

int unicodeToCp1250(char16_t ch)
{
    if (ch == 0) return 0;
    const unsigned char b = reverse().map[ch];
    return b == 0 ? -1 : b;
}

QString fromCp1250(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(cp1250ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray toCp1250(QStringView text, char replacement, qsizetype *firstUnmappable)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    if (firstUnmappable) *firstUnmappable = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = unicodeToCp1250(text[i].unicode());
        if (b < 0) {
            if (firstUnmappable && *firstUnmappable < 0) *firstUnmappable = i;
            d[i] = replacement;
        } else {
            d[i] = static_cast<char>(b);
        }
    }
    return out;
}

bool canEncodeCp1250(QStringView text, qsizetype *firstUnmappable)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (unicodeToCp1250(text[i].unicode()) < 0) {
            if (firstUnmappable) *firstUnmappable = i;
            return false;
        }
    }
    if (firstUnmappable) *firstUnmappable = -1;
    return true;
}

QString decodeUtf8OrCp1250(const QByteArray &bytes)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (isValidUtf8(body)) return QString::fromUtf8(body);
    return fromCp1250(body);
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int len;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

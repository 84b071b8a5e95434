#include "encoding/uUnicode.h"

#include "core/uErrors.h"
#include "core/uSafeFile.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Block sizes of the UTF-16 routines: bytes per read, characters per write.
constexpr qint64 Utf16ReadBlock = 10000;
constexpr qsizetype Utf16WriteBlock = 10000;

QStringView withoutFinalCrLf(QStringView text, bool keepLastLineBreak)
{
    if (!keepLastLineBreak && text.endsWith(u"\r\n")) return text.chopped(2);
    return text;
}

} // namespace

qsizetype AsciiPrefixLength(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    constexpr quint64 high = 0x8080808080808080ull;
    while (i + 8 <= n) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (w & high) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

qsizetype FirstInvalidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        i += AsciiPrefixLength(p + i, n - i);
        if (i >= n) break;
        char32_t cp;
        const int len = DecodeUtf8Sequence(p + i, n - i, &cp);
        if (len == 0) return i;
        i += len;
    }
    return -1;
}

QString Utf8ToStringEscaped(QByteArrayView utf8, bool *hadInvalid)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    QString out(n, Qt::Uninitialized); // never more code units than bytes
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype o = 0;
    bool invalid = false;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype run = AsciiPrefixLength(p + i, n - i);
        for (qsizetype k = 0; k < run; ++k) d[o++] = p[i + k];
        i += run;
        if (i >= n) break;
        char32_t cp;
        const int len = DecodeUtf8Sequence(p + i, n - i, &cp);
        if (len == 0) {
            d[o++] = char16_t(InvalidByteBase + p[i]);
            invalid = true;
            ++i;
        } else if (cp >= 0x10000) {
            d[o++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            d[o++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            i += len;
        } else {
            d[o++] = char16_t(cp);
            i += len;
        }
    }
    out.truncate(o);
    if (hadInvalid) *hadInvalid = invalid;
    return out;
}

QByteArray StringToUtf8Escaped(QStringView text)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    QByteArray out(n * 3, Qt::Uninitialized); // a code unit gives at most three bytes, a pair four
    char *d = out.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            d[o++] = static_cast<char>(u);
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            o += AppendUtf8(d + o, cp);
            ++i;
        } else if (u >= InvalidByteBase + 0x80 && u <= InvalidByteBase + 0xFF) {
            d[o++] = static_cast<char>(u - InvalidByteBase);
        } else {
            o += AppendUtf8(d + o, u);
        }
    }
    out.truncate(o);
    return out;
}

QString UnicodeFileToString(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) return QString();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
    QString out;
    const qint64 size = f.size();
    if (size > 0) out.reserve(size / 2);
    // a zero-filled buffer with room for one more code unit than a block holds
    char buffer[Utf16ReadBlock + 2] = {};
    qint64 n = f.read(buffer, 2);
    if (n < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
    qint64 pending = n; // bytes in the buffer not yet taken
    if (n == 2 && std::memcmp(buffer, Utf16LeBom, 2) == 0) pending = 0;
    for (;;) {
        n = f.read(buffer + pending, Utf16ReadBlock - pending);
        if (n < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
        const qint64 have = pending + n;
        const qint64 units = have / 2;
        const auto *b = reinterpret_cast<const unsigned char *>(buffer);
        const qsizetype at = out.size();
        out.resize(at + units);
        char16_t *d = reinterpret_cast<char16_t *>(out.data()) + at;
        for (qint64 k = 0; k < units; ++k) d[k] = char16_t(b[2 * k] | (b[2 * k + 1] << 8));
        pending = have - units * 2;
        if (pending) buffer[0] = buffer[have - 1];
        if (n == 0) break; // the odd byte left over, if any, is not a character
    }
    return out;
}

bool StringToUnicodeFile(const QString &text, const QString &fileName, bool keepLastLineBreak, bool writeMark)
{
    const QStringView body = withoutFinalCrLf(text, keepLastLineBreak);
    TSafeFileWriter w(fileName);
    w.Open();
    if (writeMark) w.Write(QByteArrayView(Utf16LeBom, 2));
    char buffer[Utf16WriteBlock * 2 + 2] = {};
    for (qsizetype from = 0; from < body.size(); from += Utf16WriteBlock) {
        const QStringView block = body.mid(from, Utf16WriteBlock);
        auto *b = reinterpret_cast<unsigned char *>(buffer);
        for (qsizetype k = 0; k < block.size(); ++k) {
            const char16_t u = block[k].unicode();
            b[2 * k] = static_cast<unsigned char>(u & 0xFF);
            b[2 * k + 1] = static_cast<unsigned char>(u >> 8);
        }
        w.Write(QByteArrayView(buffer, block.size() * 2));
    }
    w.Commit();
    return true;
}

QString UTF8FileToString(const QString &fileName, bool skipMark)
{
    if (!QFileInfo::exists(fileName)) return QString();
    const QByteArray bytes = ReadFileBytes(fileName);
    QByteArrayView body(bytes);
    if (skipMark && body.startsWith(QByteArrayView(Utf8Bom, 3))) body = body.sliced(3);
    return Utf8ToStringEscaped(body);
}

bool StringToUTF8File(const QString &text, const QString &fileName, bool writeMark, bool keepLastLineBreak)
{
    QByteArray out;
    const QStringView body = withoutFinalCrLf(text, keepLastLineBreak);
    if (writeMark) out = QByteArray(Utf8Bom, 3);
    out += StringToUtf8Escaped(body);
    WriteFileBytes(fileName, out);
    return true;
}

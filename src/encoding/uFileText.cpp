#include "encoding/uFileText.h"

#include "core/uErrors.h"
#include "encoding/uCzech.h"
#include "encoding/uUnicode.h"
#include "resources/uMessages.h"

#include <QStringList>

#include <cstring>
#include <langinfo.h>

namespace {

void checkMode(int mode, const char *message)
{
    if (mode < 0 || mode >= EncodingModeCount) throw ETavlenError(Msg(message));
}

bool hasByte(const QByteArray &text, char c)
{
    return std::memchr(text.constData(), c, static_cast<size_t>(text.size())) != nullptr;
}

// Style and final break of decoded text; the final break is taken off the text.
void splitFinalBreak(TFileText &t)
{
    const bool cr = hasByte(t.Text, '\r');
    const bool lf = hasByte(t.Text, '\n');
    t.LineBreakStyle = cr && !lf ? flbMac : lf && !cr ? flbUnix : flbWindows;
    if (t.Text.endsWith("\r\n")) {
        t.FinalLineBreak = flbWindows;
        t.Text.chop(2);
    } else if (t.Text.endsWith('\n')) {
        t.FinalLineBreak = flbUnix;
        t.Text.chop(1);
    } else if (t.Text.endsWith('\r')) {
        t.FinalLineBreak = flbMac;
        t.Text.chop(1);
    }
}

QByteArray decodeCodePage(QByteArray bytes, int set)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const qsizetype ascii = AsciiPrefixLength(p, n);
    if (ascii == n) return bytes; // plain ASCII is its own UTF-8
    const quint32 *table = CodePageUtf8Table(set);
    // Each byte gives at most three; one spare byte lets every write store four.
    QByteArray out(ascii + (n - ascii) * 3 + 1, Qt::Uninitialized);
    char *d = out.data();
    std::memcpy(d, p, static_cast<size_t>(ascii));
    qsizetype o = ascii;
    for (qsizetype i = ascii; i < n; ++i) {
        const quint32 e = table[p[i]];
        const quint32 u8 = e >> 8;
        std::memcpy(d + o, &u8, 4); // little-endian: the UTF-8 bytes in order, then padding
        o += e & 0xFF;
    }
    out.truncate(o);
    return out;
}

void decodeUtf16(const QByteArray &bytes, qsizetype from, TFileText &t)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + from;
    const qsizetype units = (bytes.size() - from) / 2;
    if ((bytes.size() - from) % 2) {
        t.Tail = bytes.right(1);
        t.HasInvalidBytes = true;
    }
    QByteArray out(units * 3, Qt::Uninitialized);
    char *d = out.data();
    qsizetype o = 0;
    for (qsizetype k = 0; k < units; ++k) {
        const char16_t u = char16_t(p[2 * k] | (p[2 * k + 1] << 8));
        if (u < 0x80) {
            d[o++] = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char16_t low = char16_t(p[2 * k + 2] | (p[2 * k + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                o += AppendUtf8(d + o, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) t.HasInvalidBytes = true; // a lone surrogate, kept in three bytes
        o += AppendUtf8(d + o, u);
    }
    out.truncate(o);
    t.Text = std::move(out);
}

// A lone surrogate in its three-byte form (ED A0..BF 80..BF), as UTF-16 text is held.
bool isSurrogateForm(const unsigned char *p, qsizetype avail, char16_t *unit)
{
    if (avail < 3 || p[0] != 0xED || p[1] < 0xA0 || p[1] > 0xBF || (p[2] & 0xC0) != 0x80) return false;
    *unit = char16_t(0xD000 | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return true;
}

struct Reporter {
    TUnencodable *u;
    void add(char32_t ch, qsizetype offset)
    {
        if (!u) return;
        if (u->Count++ == 0) u->FirstOffset = offset;
        if (u->Characters.size() < UnencodableSampleSize && !u->Characters.contains(ch)) u->Characters.append(ch);
    }
};

// Walks UTF-8 text for the code pages; `sink` gets each byte to write.
template <typename Sink>
void walkCodePage(QByteArrayView text, int set, Reporter rep, Sink sink)
{
    const unsigned char *rev = CodePageReverseTable(set);
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype run = AsciiPrefixLength(p + i, n - i);
        if (run) {
            sink.ascii(p + i, run);
            i += run;
            if (i >= n) break;
        }
        char32_t cp;
        const int len = DecodeUtf8Sequence(p + i, n - i, &cp);
        if (len == 0) {
            rep.add(InvalidByteBase + p[i], i);
            sink.byte('?');
            ++i;
            continue;
        }
        const unsigned char b = cp <= 0xFFFF ? rev[cp] : 0;
        if (b == 0) {
            rep.add(cp, i);
            sink.byte('?');
        } else {
            sink.byte(static_cast<char>(b));
        }
        i += len;
    }
}

// The same for UTF-16; `sink` gets each code unit to write.
template <typename Sink>
void walkUtf16(QByteArrayView text, Reporter rep, Sink sink)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype run = AsciiPrefixLength(p + i, n - i);
        if (run) {
            sink.ascii(p + i, run);
            i += run;
            if (i >= n) break;
        }
        char32_t cp;
        const int len = DecodeUtf8Sequence(p + i, n - i, &cp);
        if (len == 0) {
            char16_t unit;
            if (isSurrogateForm(p + i, n - i, &unit)) {
                sink.unit(unit);
                i += 3;
            } else {
                rep.add(InvalidByteBase + p[i], i);
                sink.unit(0xFFFD);
                ++i;
            }
            continue;
        }
        if (cp >= 0x10000) {
            sink.unit(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            sink.unit(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            sink.unit(char16_t(cp));
        }
        i += len;
    }
}

struct ByteSink {
    char *d;
    qsizetype *o;
    void ascii(const unsigned char *p, qsizetype n)
    {
        // An empty text may have no data at all: memcpy must not see its null pointer.
        if (n <= 0) return;
        std::memcpy(d + *o, p, static_cast<size_t>(n));
        *o += n;
    }
    void byte(char c) { d[(*o)++] = c; }
};

struct Utf16Sink {
    char *d;
    qsizetype *o;
    void ascii(const unsigned char *p, qsizetype n)
    {
        char *w = d + *o;
        for (qsizetype k = 0; k < n; ++k) {
            w[2 * k] = static_cast<char>(p[k]);
            w[2 * k + 1] = 0;
        }
        *o += 2 * n;
    }
    void unit(char16_t u)
    {
        d[(*o)++] = static_cast<char>(u & 0xFF);
        d[(*o)++] = static_cast<char>(u >> 8);
    }
};

struct NullSink {
    void ascii(const unsigned char *, qsizetype) {}
    void byte(char) {}
    void unit(char16_t) {}
};

} // namespace

QByteArrayView LineBreakOf(int style)
{
    switch (style) {
    case flbWindows: return "\r\n";
    case flbUnix: return "\n";
    case flbMac: return "\r";
    default: return {};
    }
}

TFileText DecodeFileText(QByteArray fileBytes, int mode)
{
    checkMode(mode, msg::FileWasNotConverted);
    TFileText t;
    switch (mode) {
    case emUnicode: {
        t.HadBom = fileBytes.startsWith(QByteArrayView(Utf16LeBom, 2));
        decodeUtf16(fileBytes, t.HadBom ? 2 : 0, t);
        break;
    }
    case emUTF8:
        t.HadBom = fileBytes.startsWith(QByteArrayView(Utf8Bom, 3));
        if (t.HadBom) fileBytes.remove(0, 3);
        t.HasInvalidBytes = FirstInvalidUtf8(fileBytes) >= 0;
        t.Text = std::move(fileBytes);
        break;
    default:
        t.Text = decodeCodePage(std::move(fileBytes), CodePageOfEncodingMode(mode));
        break;
    }
    splitFinalBreak(t);
    return t;
}

TFileText DecodeFileTextOrCp1250(QByteArray fileBytes, int mode, int *usedMode)
{
    *usedMode = mode;
    if (mode != emUTF8 || fileBytes.startsWith(QByteArrayView(Utf8Bom, 3))) return DecodeFileText(std::move(fileBytes), mode);
    if (FirstInvalidUtf8(fileBytes) < 0) {
        TFileText t;
        t.Text = std::move(fileBytes);
        splitFinalBreak(t);
        return t;
    }
    *usedMode = emNone;
    return DecodeFileText(std::move(fileBytes), emNone);
}

TFileText NewFileText(int mode)
{
    TFileText t;
    t.HadBom = mode == emUnicode || mode == emUTF8;
    return t;
}

TUnencodable FindUnencodable(QByteArrayView text, int mode)
{
    TUnencodable u;
    if (mode == emUnicode)
        walkUtf16(text, Reporter{&u}, NullSink{});
    else if (mode >= 0 && mode < emUnicode)
        walkCodePage(text, CodePageOfEncodingMode(mode), Reporter{&u}, NullSink{});
    return u;
}

QByteArray EncodeFileText(const TFileText &text, int mode, TUnencodable *unencodable)
{
    checkMode(mode, msg::FileWasNotSaved);
    if (unencodable) *unencodable = TUnencodable();
    const QByteArrayView lineBreak = LineBreakOf(text.FinalLineBreak);
    QByteArray out;
    qsizetype o = 0;
    if (mode == emUTF8) {
        if (!text.HadBom && lineBreak.isEmpty()) return text.Text; // shared, not copied
        out.reserve(3 + text.Text.size() + lineBreak.size());
        if (text.HadBom) out.append(Utf8Bom, 3);
        out.append(text.Text);
        out.append(lineBreak);
        return out;
    }
    if (mode == emUnicode) {
        out.resize(2 + 2 * (text.Text.size() + lineBreak.size()) + text.Tail.size());
        if (text.HadBom) {
            std::memcpy(out.data(), Utf16LeBom, 2);
            o = 2;
        }
        walkUtf16(text.Text, Reporter{unencodable}, Utf16Sink{out.data(), &o});
        walkUtf16(lineBreak, Reporter{nullptr}, Utf16Sink{out.data(), &o});
        if (!text.Tail.isEmpty())
            std::memcpy(out.data() + o, text.Tail.constData(), static_cast<size_t>(text.Tail.size()));
        o += text.Tail.size();
        out.truncate(o);
        return out;
    }
    const int set = CodePageOfEncodingMode(mode);
    out.resize(text.Text.size() + lineBreak.size());
    walkCodePage(text.Text, set, Reporter{unencodable}, ByteSink{out.data(), &o});
    // An empty view has no data at all, and memcpy may not be given a null source even for 0 bytes.
    if (!lineBreak.isEmpty()) std::memcpy(out.data() + o, lineBreak.data(), static_cast<size_t>(lineBreak.size()));
    o += lineBreak.size();
    out.truncate(o);
    return out;
}

QString UnencodableDescription(const TUnencodable &u)
{
    QStringList parts;
    for (const char32_t ch : u.Characters) {
        if (ch >= InvalidByteBase + 0x80 && ch <= InvalidByteBase + 0xFF) {
            parts << FormatMsg(msg::RawByteName, {int(ch - InvalidByteBase)});
            continue;
        }
        const QString hex = QString::number(uint(ch), 16).toUpper().rightJustified(4, u'0');
        parts << (ch < 0x20 ? QStringLiteral("U+") + hex
                            : FormatMsg(msg::UnencodableCharName, {QString::fromUcs4(&ch, 1), hex}));
    }
    if (u.Count > u.Characters.size() && u.Characters.size() == UnencodableSampleSize) parts << QStringLiteral("…");
    return parts.join(QStringLiteral(", "));
}

QString EncodingModeName(int mode)
{
    switch (mode) {
    case emNone: return Msg(msg::SourceFilesLeaveAlone);
    case emLatin2: return Msg(msg::SourceFilesInLatin2);
    case emKamenicky: return Msg(msg::SourceFilesInKamenici);
    case emISO8859_2: return Msg(msg::SourceFilesInISO8859_2);
    case emUnicode: return Msg(msg::SourceFilesInUNICODE);
    case emUTF8: return Msg(msg::SourceFilesInUTF8);
    default: return QString::number(mode);
    }
}

QString EncodingShortName(int mode)
{
    switch (mode) {
    case emNone: return Msg(msg::EncodingWindows1250);
    case emLatin2: return Msg(msg::EncodingLatin2);
    case emKamenicky: return Msg(msg::EncodingKamenicky);
    case emISO8859_2: return Msg(msg::EncodingISO8859_2);
    case emUnicode: return Msg(msg::EncodingUTF16);
    case emUTF8: return Msg(msg::EncodingUTF8);
    default: return QString::number(mode);
    }
}

int EncodingModeForCodeset(const QByteArray &codeset)
{
    const QByteArray c = codeset.toUpper();
    return c == "UTF-8" || c == "UTF8" ? emUTF8 : emNone;
}

int SystemEncodingMode()
{
    // The codeset of LC_CTYPE as the application object set it from the environment.
    const char *codeset = nl_langinfo(CODESET);
    return EncodingModeForCodeset(codeset ? QByteArray(codeset) : QByteArray());
}

QString ReplacementOf(int mode)
{
    return mode == emUnicode ? QString(QChar(0xFFFD)) : QStringLiteral("?");
}

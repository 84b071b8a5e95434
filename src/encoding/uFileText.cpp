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

// The style of a text's line breaks from the kinds it holds.
int lineBreakStyleOf(bool cr, bool lf)
{
    return cr && !lf ? flbMac : lf && !cr ? flbUnix : flbWindows;
}

// The line break that ends a text and its length in bytes (flbNone, 0 when none).
int finalBreakOf(QByteArrayView text, qsizetype *length)
{
    if (text.endsWith("\r\n")) {
        *length = 2;
        return flbWindows;
    }
    *length = text.endsWith('\n') || text.endsWith('\r') ? 1 : 0;
    return !*length ? flbNone : text.endsWith('\n') ? flbUnix : flbMac;
}

// Style and final break of decoded text; the final break is taken off the text.
void splitFinalBreak(TFileText &t)
{
    t.LineBreakStyle = lineBreakStyleOf(hasByte(t.Text, '\r'), hasByte(t.Text, '\n'));
    qsizetype length = 0;
    t.FinalLineBreak = finalBreakOf(t.Text, &length);
    t.Text.chop(length);
}

// The most UTF-8 bytes that n bytes of a code page become (one spare byte lets every write store
// four).
qsizetype codePageUtf8Room(qsizetype n)
{
    return n * 3 + 1;
}

// Writes the UTF-8 of n code page bytes to d; returns the number of bytes written.
qsizetype codePageToUtf8(const unsigned char *p, qsizetype n, int set, char *d)
{
    const qsizetype ascii = AsciiPrefixLength(p, n);
    if (ascii) std::memcpy(d, p, static_cast<size_t>(ascii));
    const quint32 *table = CodePageUtf8Table(set);
    qsizetype o = ascii;
    for (qsizetype i = ascii; i < n; ++i) {
        const quint32 e = table[p[i]];
        const quint32 u8 = e >> 8;
        std::memcpy(d + o, &u8, 4); // little-endian: the UTF-8 bytes in order, then padding
        o += e & 0xFF;
    }
    return o;
}

QByteArray decodeCodePage(QByteArray bytes, int set)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (AsciiPrefixLength(p, n) == n) return bytes; // plain ASCII is its own UTF-8
    QByteArray out(codePageUtf8Room(n), Qt::Uninitialized);
    out.truncate(codePageToUtf8(p, n, set, out.data()));
    return out;
}

// Writes the UTF-8 of the UTF-16 code units at p (at most three bytes each) to d; returns the
// number of bytes written. Unless `last`, a high surrogate in the last unit is left for the next
// piece: *used gets the units taken.
qsizetype utf16ToUtf8(const unsigned char *p, qsizetype units, bool last, char *d, qsizetype *used, bool *invalid)
{
    qsizetype o = 0;
    qsizetype k = 0;
    for (; k < units; ++k) {
        const char16_t u = char16_t(p[2 * k] | (p[2 * k + 1] << 8));
        if (u < 0x80) {
            d[o++] = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 == units && !last) break;
            if (k + 1 < units) {
                const char16_t low = char16_t(p[2 * k + 2] | (p[2 * k + 3] << 8));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    o += AppendUtf8(d + o, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                    ++k;
                    continue;
                }
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) *invalid = true; // a lone surrogate, kept in three bytes
        o += AppendUtf8(d + o, u);
    }
    *used = k;
    return o;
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
    qsizetype used = 0;
    out.truncate(utf16ToUtf8(p, units, true, out.data(), &used, &t.HasInvalidBytes));
    t.Text = std::move(out);
}

// The length of an incomplete UTF-8 sequence at the end of a piece (0 when it ends complete or
// with bytes that can never complete one).
qsizetype incompleteUtf8Tail(const unsigned char *p, qsizetype n)
{
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char b = p[n - back];
        if ((b & 0xC0) == 0x80) continue;
        const qsizetype need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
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

TFileTextDecoder::TFileTextDecoder(int mode) : m_mode(mode)
{
    checkMode(mode, msg::FileWasNotConverted);
}

qsizetype TFileTextDecoder::Decode(QByteArrayView bytes, bool last, const TSink &out)
{
    qsizetype used = 0;
    if (!m_started) {
        const QByteArrayView mark = m_mode == emUnicode ? QByteArrayView(Utf16LeBom, 2)
                                    : m_mode == emUTF8  ? QByteArrayView(Utf8Bom, 3)
                                                        : QByteArrayView();
        // Too few bytes to tell the mark: wait for more.
        if (bytes.size() < mark.size() && !last && mark.startsWith(bytes)) return 0;
        m_started = true;
        m_format.HadBom = !mark.isEmpty() && bytes.startsWith(mark);
        if (m_format.HadBom) used = mark.size();
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + used;
    const qsizetype n = bytes.size() - used;
    switch (m_mode) {
    case emUTF8: {
        // Bytes that are not UTF-8 stay in the text as they are.
        const qsizetype take = last ? n : n - incompleteUtf8Tail(p, n);
        const QByteArrayView text(p, take);
        if (!m_format.HasInvalidBytes && FirstInvalidUtf8(text) >= 0) m_format.HasInvalidBytes = true;
        emitText(text, out);
        used += take;
        break;
    }
    case emUnicode: {
        const qsizetype units = n / 2;
        if (m_buffer.size() < units * 3) m_buffer.resize(units * 3);
        qsizetype taken = 0;
        const qsizetype written =
            utf16ToUtf8(p, units, last, m_buffer.data(), &taken, &m_format.HasInvalidBytes);
        emitText(QByteArrayView(m_buffer.constData(), written), out);
        used += 2 * taken;
        if (last && n % 2) {
            m_format.Tail = QByteArray(reinterpret_cast<const char *>(p) + n - 1, 1);
            m_format.HasInvalidBytes = true;
            ++used;
        }
        break;
    }
    default: {
        const qsizetype room = codePageUtf8Room(n);
        if (m_buffer.size() < room) m_buffer.resize(room);
        const qsizetype written = codePageToUtf8(p, n, CodePageOfEncodingMode(m_mode), m_buffer.data());
        emitText(QByteArrayView(m_buffer.constData(), written), out);
        used += n;
        break;
    }
    }
    if (last) finish(out);
    return used;
}

void TFileTextDecoder::emitText(QByteArrayView text, const TSink &out)
{
    if (text.isEmpty()) return;
    const auto *d = text.data();
    if (!m_cr) m_cr = std::memchr(d, '\r', static_cast<size_t>(text.size())) != nullptr;
    if (!m_lf) m_lf = std::memchr(d, '\n', static_cast<size_t>(text.size())) != nullptr;
    // Line-break bytes at the end are held back (two at most): the file's final break is no text.
    qsizetype breaks = 0;
    while (breaks < 2 && breaks < text.size() && (d[text.size() - 1 - breaks] == '\r' || d[text.size() - 1 - breaks] == '\n'))
        ++breaks;
    if (breaks < text.size()) {
        if (!m_held.isEmpty()) out(m_held);
        out(text.first(text.size() - breaks));
        m_held = text.last(breaks).toByteArray();
        return;
    }
    m_held.append(text.data(), text.size());
    if (m_held.size() > 2) {
        out(QByteArrayView(m_held).first(m_held.size() - 2));
        m_held.remove(0, m_held.size() - 2);
    }
}

void TFileTextDecoder::finish(const TSink &out)
{
    m_format.LineBreakStyle = lineBreakStyleOf(m_cr, m_lf);
    qsizetype length = 0;
    m_format.FinalLineBreak = finalBreakOf(m_held, &length);
    if (m_held.size() > length) out(QByteArrayView(m_held).first(m_held.size() - length));
    m_held.clear();
    m_buffer = QByteArray();
}

TFileText NewFileText(int mode, bool utf8Bom)
{
    TFileText t;
    t.LineBreakStyle = flbUnix;
    t.HadBom = mode == emUnicode || (mode == emUTF8 && utf8Bom);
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

void EncodeFileTextPieces(const TFileText &text, int mode, const TFileBytesSink &out, TUnencodable *unencodable)
{
    checkMode(mode, msg::FileWasNotSaved);
    if (mode != emUTF8) {
        // The other modes write new bytes anyway: the text is encoded once, the break with it.
        const QByteArray bytes = EncodeFileText(text, mode, unencodable);
        if (!bytes.isEmpty()) out(bytes);
        return;
    }
    if (unencodable) *unencodable = TUnencodable();
    if (text.HadBom) out(QByteArrayView(Utf8Bom, 3));
    if (!text.Text.isEmpty()) out(text.Text);
    if (const QByteArrayView lineBreak = LineBreakOf(text.FinalLineBreak); !lineBreak.isEmpty()) out(lineBreak);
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

#include "search/uTextSearch.h"

#include "core/uErrors.h"
#include "search/uHugePages.h"
#include "resources/uMessages.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of a well-formed UTF-8 sequence at p (1 for a byte that starts none: the text
// decoder turns such a byte into one replacement character, so it counts as one character).
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = *p;
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (n > end - p) return 1;
    for (int i = 1; i < n; ++i)
        if (!isContinuation(p[i])) return 1;
    return n;
}

char32_t decodeAt(const unsigned char *p, int n)
{
    switch (n) {
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    case 4: return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    default: return p[0] < 0x80 ? p[0] : 0xFFFD;
    }
}

// The byte offset of every character of a line (and of its end), as the text decoder counts
// characters: a four-byte sequence is two characters (a surrogate pair).
QVector<qsizetype> characterOffsets(QByteArrayView text, qsizetype start, qsizetype end)
{
    QVector<qsizetype> offsets;
    offsets.reserve(end - start + 1);
    const auto *base = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype i = start;
    while (i < end) {
        const int n = sequenceLength(base + i, base + end);
        offsets.push_back(i);
        if (n == 4) offsets.push_back(i); // the low surrogate: a hit cannot start between them
        i += n;
    }
    offsets.push_back(end);
    return offsets;
}

qsizetype lineStartBefore(QByteArrayView text, qsizetype pos)
{
    while (pos > 0 && !isBreak(text[pos - 1])) --pos;
    return pos;
}

qsizetype lineEndAfter(QByteArrayView text, qsizetype pos, qsizetype limit)
{
    const char *p = text.data();
    while (pos < limit && !isBreak(p[pos])) ++pos;
    return pos;
}

qsizetype nextLineStart(QByteArrayView text, qsizetype lineEnd)
{
    if (lineEnd >= text.size()) return text.size();
    if (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') return lineEnd + 2;
    return lineEnd + 1;
}

// A byte array filled from the front through a pointer: no per-append checks of the array's
// state, and room made in large steps. Big buffers are asked to sit on huge pages: on a text of
// a hundred megabytes, faulting in fresh memory page by page costs several times the copying.
class TOutputBuffer {
public:
    explicit TOutputBuffer(QByteArray &target) : m_target(target) {}
    void Reserve(qsizetype capacity)
    {
        if (m_target.size() >= m_used + capacity) return;
        m_target.resize(m_used + capacity); // the new bytes are not initialised
        m_base = m_target.data();
        AdviseHugePages(m_base + m_used, capacity);
    }
    void Append(const char *data, qsizetype length)
    {
        if (m_target.size() - m_used < length) Reserve(std::max(length, m_used));
        std::memcpy(m_base + m_used, data, size_t(length));
        m_used += length;
    }
    void Finish() { m_target.resize(m_used); }

private:
    QByteArray &m_target;
    char *m_base = nullptr;
    qsizetype m_used = 0;
};

} // namespace

TTextSearch::TTextSearch(const QString &pattern, const TTextSearchOptions &options, TWordCharTest isWordChar)
    : m_pattern(pattern), m_options(options), m_isWordChar(std::move(isWordChar))
{
    for (int c = 0; c < 256; ++c) m_fold[c] = static_cast<unsigned char>(c);
    if (pattern.isEmpty()) {
        m_canMatch = false;
        return;
    }
    if (options.RegularExpression) {
        m_mode = TMode::Lines;
        m_re.setPattern(pattern);
        m_re.setPatternOptions(options.MatchCase ? QRegularExpression::NoPatternOption
                                                 : QRegularExpression::CaseInsensitiveOption);
        if (!m_re.isValid()) throw ETavlenError(FormatMsg(msg::BadRegularExpression, {m_re.errorString()}));
        m_re.optimize();
        return;
    }
    if (pattern.contains(QLatin1Char('\n')) || pattern.contains(QLatin1Char('\r'))) {
        m_canMatch = false;
        return;
    }
    bool ascii = true;
    for (QChar c : pattern) ascii = ascii && c.unicode() < 0x80;
    m_bytes = pattern.toUtf8();
    if (!options.MatchCase) {
        if (!ascii) {
            // Case folding beyond ASCII changes byte lengths: such texts are compared line by line.
            m_mode = TMode::Lines;
            return;
        }
        m_mode = TMode::BytesFoldAscii;
        for (int c = 'A'; c <= 'Z'; ++c) m_fold[c] = static_cast<unsigned char>(c - 'A' + 'a');
        for (char &c : m_bytes) c = char(m_fold[static_cast<unsigned char>(c)]);
    }
    // Horspool shift tables: forward from the window's last byte, backward from its first.
    const qsizetype m = m_bytes.size();
    std::fill(std::begin(m_skip), std::end(m_skip), m);
    for (qsizetype i = 0; i + 1 < m; ++i) m_skip[static_cast<unsigned char>(m_bytes[i])] = m - 1 - i;
}

bool TTextSearch::isWordChar(char32_t c) const
{
    if (c > 0xFFFF) return false;
    const QChar ch(static_cast<char16_t>(c));
    return m_isWordChar ? m_isWordChar(ch) : (ch.isLetterOrNumber() || ch == u'_');
}

bool TTextSearch::wholeWordAt(QByteArrayView text, qsizetype start, qsizetype end) const
{
    const auto *base = reinterpret_cast<const unsigned char *>(text.data());
    const auto *limit = base + text.size();
    if (start > 0) {
        qsizetype p = start - 1;
        int back = 0;
        while (p > 0 && back < 3 && isContinuation(base[p])) --p, ++back;
        const int n = sequenceLength(base + p, limit);
        const char32_t c = p + n == start ? decodeAt(base + p, n) : 0xFFFD;
        if (isWordChar(c)) return false;
    }
    if (end < text.size()) {
        const int n = sequenceLength(base + end, limit);
        if (isWordChar(decodeAt(base + end, n))) return false;
    }
    return true;
}

bool TTextSearch::matchesAt(const unsigned char *at) const
{
    const auto *pat = reinterpret_cast<const unsigned char *>(m_bytes.constData());
    for (qsizetype i = 0; i < m_bytes.size(); ++i)
        if (m_fold[at[i]] != pat[i]) return false;
    return true;
}

#if defined(__SSE2__)
namespace {
// Sixteen places at a time: the places whose first and last bytes fit the pattern's (ASCII letters
// in either case when folding: a letter's byte with 0x20 set is its lower case, and no other byte
// turns into an ASCII letter that way). Only those few are compared in full.
struct TPairScan {
    __m128i First, Last, FirstFold, LastFold;
    qsizetype LastAt;
    TPairScan(const QByteArray &pattern, bool fold)
    {
        const auto first = static_cast<unsigned char>(pattern.front());
        const auto last = static_cast<unsigned char>(pattern.back());
        auto foldOf = [fold](unsigned char c) { return char(fold && c >= 'a' && c <= 'z' ? 0x20 : 0); };
        First = _mm_set1_epi8(char(first));
        Last = _mm_set1_epi8(char(last));
        FirstFold = _mm_set1_epi8(foldOf(first));
        LastFold = _mm_set1_epi8(foldOf(last));
        LastAt = pattern.size() - 1;
    }
    // Bit i: the place p + i may hold a hit (reads p[0..15] and p[LastAt..LastAt + 15]).
    unsigned Candidates(const unsigned char *p) const
    {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), FirstFold);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + LastAt)), LastFold);
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, First), _mm_cmpeq_epi8(b, Last))));
    }
};
} // namespace
#endif

std::optional<TTextHit> TTextSearch::rawNextBytes(QByteArrayView text, qsizetype from, qsizetype to) const
{
    const qsizetype m = m_bytes.size();
    const char *base = text.data();
    const auto *t = reinterpret_cast<const unsigned char *>(base);
    qsizetype s = from;
#if defined(__SSE2__)
    // Texts where the pattern's first and last bytes fit almost everywhere ("aaaa" in a run of a's)
    // go on with the scans below, whose cost does not grow with the pattern's length.
    const TPairScan scan(m_bytes, m_mode == TMode::BytesFoldAscii);
    qsizetype misses = 0;
    for (; s + m + 15 <= to && misses <= 64 + (s - from) / 8; s += 16)
        for (unsigned mask = scan.Candidates(t + s); mask; mask &= mask - 1) {
            const qsizetype at = s + __builtin_ctz(mask);
            if (matchesAt(t + at)) return TTextHit{at, m};
            ++misses;
        }
#endif
    if (m_mode == TMode::Bytes) {
        from = s;
        if (to - from < m) return std::nullopt;
        const void *p = memmem(base + from, size_t(to - from), m_bytes.constData(), size_t(m));
        if (!p) return std::nullopt;
        return TTextHit{static_cast<const char *>(p) - base, m};
    }
    const auto *pat = reinterpret_cast<const unsigned char *>(m_bytes.constData());
    while (s + m <= to) {
        qsizetype i = m - 1;
        while (i >= 0 && m_fold[t[s + i]] == pat[i]) --i;
        if (i < 0) return TTextHit{s, m};
        s += m_skip[m_fold[t[s + m - 1]]];
    }
    return std::nullopt;
}

std::optional<TTextHit> TTextSearch::rawPrevBytes(QByteArrayView text, qsizetype from, qsizetype to) const
{
    const qsizetype m = m_bytes.size();
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const auto *pat = reinterpret_cast<const unsigned char *>(m_bytes.constData());
    qsizetype s = to - m;
#if defined(__SSE2__)
    // Blocks of sixteen places ending at s, the last place first.
    const TPairScan scan(m_bytes, m_mode == TMode::BytesFoldAscii);
    for (; s - 15 >= from; s -= 16)
        for (unsigned mask = scan.Candidates(t + s - 15); mask;) {
            const int bit = 31 - __builtin_clz(mask);
            const qsizetype at = s - 15 + bit;
            if (matchesAt(t + at)) return TTextHit{at, m};
            mask &= ~(1u << bit);
        }
#endif
    for (; s >= from; --s) {
        // Jump to the previous place where the first byte fits.
        if (m_fold[t[s]] != pat[0]) continue;
        qsizetype i = 1;
        while (i < m && m_fold[t[s + i]] == pat[i]) ++i;
        if (i == m) return TTextHit{s, m};
    }
    return std::nullopt;
}

void TTextSearch::lineHits(QByteArrayView text, qsizetype lineStart, qsizetype lineEnd, qsizetype from, qsizetype to,
                           QVector<TTextHit> &hits) const
{
    const QString line = QString::fromUtf8(text.sliced(lineStart, lineEnd - lineStart));
    QVector<qsizetype> offsets; // built at the first hit only
    auto byteOf = [&](qsizetype index) {
        if (offsets.isEmpty()) offsets = characterOffsets(text, lineStart, lineEnd);
        return offsets[std::min<qsizetype>(index, offsets.size() - 1)];
    };
    auto indexOf = [&](qsizetype byte) {
        if (offsets.isEmpty()) offsets = characterOffsets(text, lineStart, lineEnd);
        return qsizetype(std::lower_bound(offsets.begin(), offsets.end(), byte) - offsets.begin());
    };
    qsizetype pos = from > lineStart ? indexOf(from) : 0;
    while (pos <= line.size()) {
        qsizetype at = -1, length = 0;
        if (m_options.RegularExpression) {
            const QRegularExpressionMatch match = m_re.match(line, pos);
            if (!match.hasMatch()) break;
            at = match.capturedStart();
            length = match.capturedLength();
        } else {
            at = line.indexOf(m_pattern, pos, Qt::CaseInsensitive);
            if (at < 0) break;
            length = m_pattern.size();
        }
        const TTextHit hit{byteOf(at), byteOf(at + length) - byteOf(at)};
        if (hit.End() > to) break;
        const bool accepted = !m_options.WholeWord || wholeWordAt(text, hit.Start, hit.End());
        if (accepted) hits.push_back(hit);
        // The next hit starts after this one; an empty hit or a refused one moves on a character.
        pos = accepted && length > 0 ? at + length : at + 1;
    }
}

void TTextSearch::ForEachHit(QByteArrayView text, qsizetype from, qsizetype to,
                             const std::function<bool(const TTextHit &)> &callback) const
{
    from = std::max<qsizetype>(0, from);
    to = std::min<qsizetype>(text.size(), to);
    if (!m_canMatch || from > to) return;
    if (m_mode == TMode::Lines) {
        QVector<TTextHit> hits;
        for (qsizetype start = lineStartBefore(text, from); start <= to;) {
            const qsizetype end = lineEndAfter(text, start, text.size());
            hits.clear();
            lineHits(text, start, end, std::max(from, start), to, hits);
            for (const TTextHit &hit : std::as_const(hits))
                if (!callback(hit)) return;
            if (end >= text.size()) break;
            start = nextLineStart(text, end);
        }
        return;
    }
    qsizetype pos = from;
    while (auto hit = rawNextBytes(text, pos, to)) {
        if (m_options.WholeWord && !wholeWordAt(text, hit->Start, hit->End())) {
            pos = hit->Start + 1;
            continue;
        }
        if (!callback(*hit)) return;
        pos = hit->End();
    }
}

std::optional<TTextHit> TTextSearch::FindNext(QByteArrayView text, qsizetype from, qsizetype to) const
{
    std::optional<TTextHit> found;
    ForEachHit(text, from, to, [&](const TTextHit &hit) {
        found = hit;
        return false;
    });
    return found;
}

std::optional<TTextHit> TTextSearch::FindPrevious(QByteArrayView text, qsizetype from, qsizetype to) const
{
    from = std::max<qsizetype>(0, from);
    to = std::min<qsizetype>(text.size(), to);
    if (!m_canMatch || from > to) return std::nullopt;
    if (m_mode == TMode::Lines) {
        // Line by line from the end; in a line the last of its hits.
        QVector<TTextHit> hits;
        qsizetype end = lineEndAfter(text, to, text.size());
        for (;;) {
            const qsizetype start = lineStartBefore(text, end);
            hits.clear();
            if (start <= to) lineHits(text, start, end, std::max(from, start), to, hits);
            if (!hits.isEmpty()) return hits.last();
            if (start <= from || start == 0) return std::nullopt;
            // Back over the break before this line.
            end = start - 1;
            if (end > 0 && text[end] == '\n' && text[end - 1] == '\r') --end;
        }
    }
    qsizetype limit = to;
    while (auto hit = rawPrevBytes(text, from, limit)) {
        if (!m_options.WholeWord || wholeWordAt(text, hit->Start, hit->End())) return hit;
        limit = hit->End() - 1;
    }
    return std::nullopt;
}

QByteArray TTextSearch::ReplacementFor(QByteArrayView text, const TTextHit &hit, const QString &replacement) const
{
    if (!m_options.RegularExpression) return replacement.toUtf8();
    // The groups come from matching the hit's line again at the hit.
    const qsizetype lineStart = lineStartBefore(text, hit.Start);
    const qsizetype lineEnd = lineEndAfter(text, hit.End(), text.size());
    const QString line = QString::fromUtf8(text.sliced(lineStart, lineEnd - lineStart));
    const qsizetype at = QString::fromUtf8(text.sliced(lineStart, hit.Start - lineStart)).size();
    const QRegularExpressionMatch match = m_re.match(line, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if ((c == u'$' || c == u'\\') && i + 1 < replacement.size()) {
            const QChar next = replacement[i + 1];
            if (next.isDigit()) {
                out += match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == c) {
                out += c;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out.toUtf8();
}

TBulkReplacement TTextSearch::ReplaceAll(QByteArrayView text, qsizetype from, qsizetype to,
                                         const QString &replacement, QVector<qsizetype> *positions) const
{
    TBulkReplacement result;
    const QByteArray plain = replacement.toUtf8();
    QVector<std::pair<qsizetype, int>> order;   // positions sorted, with their index
    if (positions)
        for (int i = 0; i < positions->size(); ++i) order.push_back({(*positions)[i], i});
    std::sort(order.begin(), order.end());
    int nextPosition = 0;
    qsizetype delta = 0; // new minus old length of everything replaced so far
    auto mapUpTo = [&](qsizetype limit, const TTextHit *hit, qsizetype newStart) {
        while (nextPosition < order.size() && order[nextPosition].first < limit) {
            const qsizetype old = order[nextPosition].first;
            (*positions)[order[nextPosition].second] = hit && old >= hit->Start ? newStart : old + delta;
            ++nextPosition;
        }
    };
    // The new text is written through a pointer into a buffer sized once for the likely result
    // (the range itself, or a little more when replacements are longer) and grown only if needed.
    TOutputBuffer out(result.Text);
    qsizetype copied = -1; // the old text is copied up to here
    ForEachHit(text, from, to, [&](const TTextHit &hit) {
        if (copied < 0) {
            result.Start = hit.Start;
            const qsizetype range = to - hit.Start;
            out.Reserve(range + (plain.size() > hit.Length || m_options.RegularExpression ? range / 8 : 0) + 64);
            copied = hit.Start;
        }
        if (nextPosition < order.size()) mapUpTo(hit.Start, nullptr, 0);
        out.Append(text.data() + copied, hit.Start - copied);
        const qsizetype newStart = hit.Start + delta;
        qsizetype withSize = plain.size();
        if (m_options.RegularExpression) {
            const QByteArray with = ReplacementFor(text, hit, replacement);
            out.Append(with.constData(), with.size());
            withSize = with.size();
        } else {
            out.Append(plain.constData(), withSize);
        }
        if (nextPosition < order.size()) mapUpTo(hit.End(), &hit, newStart);
        delta += withSize - hit.Length;
        copied = hit.End();
        result.LastEnd = hit.End() + delta;
        ++result.Count;
        return true;
    });
    out.Finish();
    mapUpTo(std::numeric_limits<qsizetype>::max(), nullptr, 0);
    result.End = copied < 0 ? result.Start : copied;
    return result;
}

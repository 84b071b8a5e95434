#include "texttools/uSortLines.h"

#include "search/uHugePages.h"

#include <QCollator>
#include <QtEndian>

#include <cstring>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace {

// Lists longer than this are sorted on two threads.
constexpr qsizetype ParallelFrom = 20000;

// The sort key of one line for one key definition.
struct TKeySpec {
    bool Columns = false;
    int Begin = 1, End = 1;
    bool CaseSensitive = false;
    bool Descending = false;
};

// The columns a key takes of a line, counted in UTF-16 units as the editor counts them.
template <class View>
View keyOf(View line, const TKeySpec &keySpec)
{
    if (!keySpec.Columns) return line;
    const qsizetype from = std::clamp<qsizetype>(keySpec.Begin - 1, 0, line.size());
    const qsizetype length = std::abs(keySpec.End - keySpec.Begin + 1);
    return line.sliced(from, std::min(length, line.size() - from));
}

bool isAscii(QByteArrayView s)
{
    const char *p = s.data();
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (quint8(p[i]) & 0x80) return false;
    return true;
}

// Runs work(from, to) over [0, n), the upper half on a second thread for long lists.
template <class Work>
void inTwoHalves(qsizetype n, Work work)
{
    if (n < ParallelFrom) {
        work(qsizetype(0), n);
        return;
    }
    std::thread other([&] { work(n / 2, n); });
    work(qsizetype(0), n / 2);
    other.join();
}

// A scratch array of `n` elements left uninitialised: it is filled from start to end.
template <class T>
std::unique_ptr<T[]> newBuffer(qsizetype n)
{
    std::unique_ptr<T[]> a(new T[size_t(n)]);
    AdviseHugePages(a.get(), n * qsizetype(sizeof(T)));
    return a;
}

// Eight bytes of a key from `at` on as a number that orders as the bytes do, as far as they go.
quint64 bytePrefix(QByteArrayView key, qsizetype at)
{
    if (at + 8 <= key.size()) {
        quint64 w;
        std::memcpy(&w, key.data() + at, 8);
        return qFromBigEndian(w);
    }
    quint64 p = 0;
    for (qsizetype i = at; i < at + 8; ++i) p = p << 8 | (i < key.size() ? quint8(key[i]) : 0u);
    return p;
}

// The keys of every line for one key definition, ready to compare. In the C locale the collator
// orders by code point, which is the order of the keys' UTF-8 bytes: the keys are then compared as
// bytes, and a line of plain ASCII is its own key or is cut and put in upper case byte by byte. In
// other locales the key is the collator's sort key. Either is made once per line.
class TKeys {
public:
    TKeys(const std::vector<QByteArrayView> &lines, const TKeySpec &definition, const QLocale &locale)
        : m_definition(definition), m_bytesCompare(locale.language() == QLocale::C), m_keys(&lines)
    {
        const qsizetype n = qsizetype(lines.size());
        auto keyThroughUtf16 = [&](QByteArrayView line) {
            const QString whole = QString::fromUtf8(line);
            const QStringView key = keyOf(QStringView(whole), definition);
            return definition.CaseSensitive ? key.toString() : locale.toUpper(key.toString());
        };
        if (!m_bytesCompare) {
            m_collated.resize(static_cast<size_t>(n));
            inTwoHalves(n, [&](qsizetype from, qsizetype to) {
                QCollator collator(locale);
                collator.setCaseSensitivity(Qt::CaseSensitive);
                for (qsizetype i = from; i < to; ++i) m_collated[size_t(i)].emplace(collator.sortKey(keyThroughUtf16(lines[size_t(i)])));
            });
            return;
        }
        // Whole lines with regard to case are their own keys.
        if (definition.CaseSensitive && !definition.Columns) return;
        m_bytes.resize(static_cast<size_t>(n));
        m_keys = &m_bytes;
        // Keys that are not a piece of their line go into one buffer per half; a key's place in
        // it is kept as an offset until the buffer has stopped growing.
        inTwoHalves(n, [&](qsizetype from, qsizetype to) {
            QByteArray &buffer = m_buffers[from == 0 ? 0 : 1];
            std::vector<std::pair<qsizetype, qsizetype>> owned(size_t(to - from), {-1, 0}); // offset, size
            if (!definition.CaseSensitive) {
                qsizetype total = 0;
                for (qsizetype i = from; i < to; ++i) total += lines[size_t(i)].size();
                buffer.reserve(total);
            }
            for (qsizetype i = from; i < to; ++i) {
                const QByteArrayView line = lines[size_t(i)];
                if (isAscii(line)) {
                    const QByteArrayView key = keyOf(line, definition);
                    if (definition.CaseSensitive) {
                        m_bytes[size_t(i)] = key;
                        continue;
                    }
                    const qsizetype at = buffer.size();
                    owned[size_t(i - from)] = {at, key.size()};
                    buffer.resize(at + key.size());
                    char *w = buffer.data() + at;
                    for (const char c : key) *w++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
                    continue;
                }
                const QByteArray key = keyThroughUtf16(line).toUtf8();
                owned[size_t(i - from)] = {buffer.size(), key.size()};
                buffer.append(key);
            }
            for (qsizetype i = from; i < to; ++i) {
                const auto [offset, size] = owned[size_t(i - from)];
                if (offset >= 0) m_bytes[size_t(i)] = QByteArrayView(buffer.constData() + offset, size);
            }
        });
    }
    // The keys may point into the object itself: it stays where it was made.
    TKeys(const TKeys &) = delete;
    TKeys &operator=(const TKeys &) = delete;
    bool BytesCompare() const { return m_bytesCompare; }
    bool Descending() const { return m_definition.Descending; }
    QByteArrayView Bytes(qsizetype line) const { return (*m_keys)[size_t(line)]; }
    // Negative, zero or positive as line a's key goes before, with or after line b's, in the
    // order asked for.
    int Compare(qsizetype a, qsizetype b) const
    {
        int c;
        if (m_bytesCompare) {
            const QByteArrayView ka = Bytes(a), kb = Bytes(b);
            const qsizetype common = std::min(ka.size(), kb.size());
            c = common > 0 ? std::memcmp(ka.data(), kb.data(), size_t(common)) : 0;
            if (c == 0) c = ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0;
        } else {
            c = m_collated[size_t(a)]->compare(*m_collated[size_t(b)]);
        }
        return m_definition.Descending ? -c : c;
    }

private:
    TKeySpec m_definition;
    bool m_bytesCompare;
    QByteArray m_buffers[2];
    std::vector<QByteArrayView> m_bytes;
    const std::vector<QByteArrayView> *m_keys; // the lines themselves, or m_bytes
    std::vector<std::optional<QCollatorSortKey>> m_collated;
};

// Sorts [first, last) on two threads when it is long: two halves side by side, then merged into
// `out` (which may not overlap the input). `less` must be a strict total order.
template <class T, class Less>
void sortInTwoHalves(T *first, T *last, T *out, Less less)
{
    const qsizetype n = last - first;
    if (n < ParallelFrom) {
        std::sort(first, last, less);
        std::copy(first, last, out);
        return;
    }
    T *middle = first + n / 2;
    std::thread other([&] { std::sort(middle, last, less); });
    std::sort(first, middle, less);
    other.join();
    std::merge(first, middle, middle, last, out, less);
}

// One line in the byte sort: sixteen bytes of its primary key from the depth reached, as two
// numbers that order as the bytes do (complemented when descending), and the line's index.
struct TItem {
    quint64 P0, P1;
    qsizetype Line;
};

bool itemLess(const TItem &a, const TItem &b)
{
    if (a.P0 != b.P0) return a.P0 < b.P0;
    if (a.P1 != b.P1) return a.P1 < b.P1;
    return a.Line < b.Line;
}

bool samePrefix(const TItem &a, const TItem &b)
{
    return a.P0 == b.P0 && a.P1 == b.P1;
}

void loadPrefix(TItem &item, const TKeys &keys, qsizetype depth)
{
    const QByteArrayView key = keys.Bytes(item.Line);
    item.P0 = bytePrefix(key, depth);
    item.P1 = bytePrefix(key, depth + 8);
    if (keys.Descending()) {
        item.P0 = ~item.P0;
        item.P1 = ~item.P1;
    }
}

// Puts items whose first `depth` key bytes are equal in their final order. The run is sorted by
// the next sixteen bytes, and so on down the runs that still tie (the lines lie all over memory,
// so comparing numbers beats comparing lines), until a run is short or its keys are used up: a
// full comparison of the keys (primary, secondary, then the line's place) settles it.
template <class FullLess>
void refine(std::span<TItem> items, const TKeys &first, FullLess fullLess)
{
    struct TRun {
        qsizetype From, To, Depth;
    };
    std::vector<TRun> work;
    auto pushRuns = [&](qsizetype from, qsizetype to, qsizetype depth) {
        for (qsizetype i = from; i < to;) {
            qsizetype j = i + 1;
            while (j < to && samePrefix(items[size_t(i)], items[size_t(j)])) ++j;
            if (j - i > 1) work.push_back({i, j, depth});
            i = j;
        }
    };
    pushRuns(0, qsizetype(items.size()), 16);
    while (!work.empty()) {
        const TRun run = work.back();
        work.pop_back();
        TItem *b = items.data() + run.From, *e = items.data() + run.To;
        const bool keysLeft = std::any_of(b, e, [&](const TItem &it) { return first.Bytes(it.Line).size() > run.Depth; });
        if (run.To - run.From <= 8 || !keysLeft) {
            std::sort(b, e, fullLess);
            continue;
        }
        for (TItem *it = b; it != e; ++it) {
            if (e - it > 8) __builtin_prefetch(first.Bytes((it + 8)->Line).data() + run.Depth);
            loadPrefix(*it, first, run.Depth);
        }
        std::sort(b, e, itemLess);
        pushRuns(run.From, run.To, run.Depth + 16);
    }
}

// The order of the lines after sorting, as indexes into `lines`.
std::vector<qsizetype> sortedOrder(const std::vector<QByteArrayView> &lines, const TSortingRecord &s, const QLocale &locale)
{
    TKeySpec primary, secondary;
    bool useSecondary = false;
    if (s.SimpleSort) {
        primary.CaseSensitive = s.SimpleCaseSens;
        primary.Descending = s.SimpleOrder == 1;
    } else {
        primary = {true, s.PrimaryBeginColumn, s.PrimaryEndColumn, s.PrimaryCaseSens, s.PrimaryOrder == 1};
        secondary = {true, s.SecondaryBeginColumn, s.SecondaryEndColumn, s.SecondaryCaseSens, s.SecondaryOrder == 1};
        useSecondary = s.ExtendedUseSecondaryOrder;
    }
    const TKeys first(lines, primary, locale);
    const std::optional<TKeys> second = useSecondary ? std::make_optional<TKeys>(lines, secondary, locale) : std::nullopt;
    // Equal keys keep their lines' order: the line's place is the last key, which makes every
    // comparison a strict total order and the sort stable.
    auto linesLess = [&](qsizetype a, qsizetype b) {
        int c = first.Compare(a, b);
        if (c == 0 && second) c = second->Compare(a, b);
        return c != 0 ? c < 0 : a < b;
    };
    const qsizetype n = qsizetype(lines.size());
    std::vector<qsizetype> order(static_cast<size_t>(n));
    if (!first.BytesCompare()) {
        const auto indexes = newBuffer<qsizetype>(n);
        for (qsizetype i = 0; i < n; ++i) indexes[size_t(i)] = i;
        sortInTwoHalves(indexes.get(), indexes.get() + n, order.data(), linesLess);
        return order;
    }

    const auto held = newBuffer<TItem>(n);
    inTwoHalves(n, [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            held[size_t(i)].Line = i;
            loadPrefix(held[size_t(i)], first, 0);
        }
    });
    const auto sorted = newBuffer<TItem>(n);
    sortInTwoHalves(held.get(), held.get() + n, sorted.get(), itemLess);
    const std::span<TItem> items(sorted.get(), size_t(n));
    auto fullLess = [&](const TItem &a, const TItem &b) { return linesLess(a.Line, b.Line); };
    // Runs of equal prefixes are refined on their own: the two threads split the items between
    // two runs near the middle.
    qsizetype split = n / 2;
    while (split > 0 && split < n && samePrefix(items[size_t(split - 1)], items[size_t(split)])) ++split;
    if (n < ParallelFrom || split >= n) {
        refine(items, first, fullLess);
    } else {
        std::thread other([&] { refine(items.subspan(size_t(split)), first, fullLess); });
        refine(items.first(size_t(split)), first, fullLess);
        other.join();
    }
    for (qsizetype i = 0; i < n; ++i) order[size_t(i)] = items[size_t(i)].Line;
    return order;
}

// The text's lines, ended by CR LF, CR or LF; a break at the very end makes no empty last line.
std::vector<QByteArrayView> splitLines(QByteArrayView text)
{
    std::vector<QByteArrayView> lines;
    const char *p = text.data();
    const qsizetype size = text.size();
    // Room for every line at once: growing the list step by step costs more than counting.
    lines.reserve(size_t(std::count(p, p + size, '\n') + std::count(p, p + size, '\r') + 1));
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(p + start, i - start);
        if (c == '\r' && i + 1 < size && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < size) lines.emplace_back(p + start, size - start);
    return lines;
}

} // namespace

QStringList SortLines(const QStringList &lines, const TSortingRecord &s, const QLocale &locale)
{
    std::vector<QByteArray> utf8;
    utf8.reserve(size_t(lines.size()));
    for (const QString &line : lines) utf8.push_back(line.toUtf8());
    const std::vector<QByteArrayView> views(utf8.begin(), utf8.end());
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : sortedOrder(views, s, locale)) sorted.push_back(lines[i]);
    return sorted;
}

QByteArray SortUtf8(QByteArrayView text, const TSortingRecord &settings, QByteArrayView lineBreak, const QLocale &locale)
{
    // The lines stay where they are in the text; the sort moves views of them, and the bytes of
    // a line are copied as they are, valid UTF-8 or not.
    const std::vector<QByteArrayView> lines = splitLines(text);
    const std::vector<qsizetype> order = sortedOrder(lines, settings, locale);
    const qsizetype n = qsizetype(order.size());
    qsizetype outSize = 0;
    for (const QByteArrayView &l : lines) outSize += l.size() + lineBreak.size();
    // Every line is written with a break after it; a text whose last line had none (a whole
    // document, or a selection that ends in its last line) loses the last one again, so that the
    // sort adds no empty line.
    const bool endsWithBreak = !text.isEmpty() && (text.back() == '\n' || text.back() == '\r');
    QByteArray out(outSize, Qt::Uninitialized);
    AdviseHugePages(out.data(), outSize);
    char *const base = out.data();
    inTwoHalves(n, [&](qsizetype from, qsizetype to) {
        qsizetype at = 0;
        for (qsizetype k = 0; k < from; ++k) at += lines[size_t(order[size_t(k)])].size() + lineBreak.size();
        char *w = base + at;
        for (qsizetype k = from; k < to; ++k) {
            // The lines come from all over the text: ask for the ones a little ahead early.
            if (k + 8 < to) __builtin_prefetch(lines[size_t(order[size_t(k + 8)])].data());
            const QByteArrayView l = lines[size_t(order[size_t(k)])];
            if (!l.isEmpty()) std::memcpy(w, l.data(), size_t(l.size()));
            w += l.size();
            if (!lineBreak.isEmpty()) std::memcpy(w, lineBreak.data(), size_t(lineBreak.size()));
            w += lineBreak.size();
        }
    });
    if (!endsWithBreak && n > 0) out.chop(lineBreak.size());
    return out;
}

QString Sort(const QString &text, const TSortingRecord &settings, const QString &lineBreak, const QLocale &locale)
{
    return QString::fromUtf8(SortUtf8(text.toUtf8(), settings, lineBreak.toUtf8(), locale));
}

TLineRange WholeLines(TBufferCoord begin, TBufferCoord end, int lineCount, int lastLineLength)
{
    TLineRange r{{1, begin.Line}, end};
    if (end.Char != 1) {
        if (end.Line < lineCount)
            r.To = {1, end.Line + 1};
        else
            r.To = {lastLineLength + 1, end.Line};
    }
    return r;
}

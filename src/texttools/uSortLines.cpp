#include "texttools/uSortLines.h"

#include "search/uHugePages.h"

#include <QCollator>

#include <cstring>

#include <algorithm>
#include <numeric>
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

QStringView keyOf(QStringView line, const TKeySpec &keySpec)
{
    if (!keySpec.Columns) return line;
    const qsizetype from = std::clamp<qsizetype>(keySpec.Begin - 1, 0, line.size());
    const qsizetype length = std::abs(keySpec.End - keySpec.Begin + 1);
    return line.sliced(from, std::min(length, line.size() - from));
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

// Eight bytes of a key from `at` on as a number that orders as the bytes do, as far as they go.
quint64 bytePrefix(QByteArrayView key, qsizetype at)
{
    quint64 p = 0;
    for (qsizetype i = at; i < at + 8; ++i) p = p << 8 | (i < key.size() ? quint8(key[i]) : 0u);
    return p;
}

// The keys of every line for one key definition, ready to compare. In the C locale the collator
// orders by code point, which is the order of the keys' UTF-8 bytes: the keys are then compared
// as bytes; in other locales the key is the collator's sort key. Either is computed once per line.
class TKeys {
public:
    TKeys(const std::vector<QStringView> &lines, const TKeySpec &spec, const QLocale &locale)
        : m_spec(spec), m_codePoints(locale.language() == QLocale::C)
    {
        const qsizetype n = qsizetype(lines.size());
        // Without regard to case both keys are compared in upper case.
        auto keyText = [&](qsizetype i, QString &upper) {
            const QStringView key = keyOf(lines[size_t(i)], spec);
            if (spec.CaseSensitive) return key;
            upper = locale.toUpper(key.toString());
            return QStringView(upper);
        };
        if (m_codePoints) {
            // The UTF-8 of every key, as the collator makes it (an unpaired surrogate turns into a
            // question mark): one conversion per half of the keys joined by line feeds, which no
            // key holds and which keep a key's surrogates from pairing with the next key's.
            std::vector<std::pair<qsizetype, qsizetype>> spans(static_cast<size_t>(n)); // start, end
            QByteArray buffers[2];
            inTwoHalves(n, [&](qsizetype from, qsizetype to) {
                qsizetype units = 0;
                for (qsizetype i = from; i < to; ++i) units += lines[size_t(i)].size() + 1;
                QString joined;
                joined.reserve(units);
                QString upper;
                for (qsizetype i = from; i < to; ++i) {
                    joined += keyText(i, upper);
                    joined += u'\n';
                }
                QByteArray &buffer = buffers[from == 0 ? 0 : 1];
                buffer = joined.toUtf8();
                const char *base = buffer.constData(), *at = base, *end = base + buffer.size();
                for (qsizetype i = from; i < to; ++i) {
                    const auto *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
                    spans[size_t(i)] = {at - base, lf - base};
                    at = lf + 1;
                }
            });
            m_bytes.resize(static_cast<size_t>(n));
            for (qsizetype i = 0; i < n; ++i) {
                const QByteArray &buffer = buffers[n >= ParallelFrom && i >= n / 2 ? 1 : 0];
                const auto [start, end] = spans[size_t(i)];
                m_bytes[size_t(i)] = QByteArrayView(buffer.constData() + start, end - start);
            }
            m_buffers[0] = std::move(buffers[0]);
            m_buffers[1] = std::move(buffers[1]);
            return;
        }
        m_collated.resize(static_cast<size_t>(n));
        inTwoHalves(n, [&](qsizetype from, qsizetype to) {
            QCollator collator(locale);
            collator.setCaseSensitivity(Qt::CaseSensitive);
            QString upper;
            for (qsizetype i = from; i < to; ++i) m_collated[size_t(i)].emplace(collator.sortKey(keyText(i, upper).toString()));
        });
    }
    // Negative, zero or positive as line a's key goes before, with or after line b's, in the
    // order asked for.
    int Compare(qsizetype a, qsizetype b) const
    {
        int c;
        if (m_codePoints) {
            const QByteArrayView ka = m_bytes[size_t(a)], kb = m_bytes[size_t(b)];
            c = std::memcmp(ka.data(), kb.data(), size_t(std::min(ka.size(), kb.size())));
            if (c == 0) c = ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0;
        } else {
            c = m_collated[size_t(a)]->compare(*m_collated[size_t(b)]);
        }
        return m_spec.Descending ? -c : c;
    }
    // The first sixteen bytes of a byte key as two numbers that order as the key does as far as
    // it goes, in the order asked for (0 for collated keys).
    std::pair<quint64, quint64> Prefix(qsizetype line) const
    {
        if (!m_codePoints) return {0, 0};
        const QByteArrayView key = m_bytes[size_t(line)];
        const quint64 p0 = bytePrefix(key, 0), p1 = bytePrefix(key, 8);
        return m_spec.Descending ? std::pair{~p0, ~p1} : std::pair{p0, p1};
    }

private:
    TKeySpec m_spec;
    bool m_codePoints;
    QByteArray m_buffers[2];
    std::vector<QByteArrayView> m_bytes;
    std::vector<std::optional<QCollatorSortKey>> m_collated;
};

// The order of the lines after sorting, as indexes into `lines`.
std::vector<qsizetype> sortedOrder(const std::vector<QStringView> &lines, const TSortingRecord &s, const QLocale &locale)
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

    // Each line with the start of its primary key: most comparisons are settled by that number
    // without reading the lines, which lie all over memory.
    struct TItem {
        std::pair<quint64, quint64> Prefix;
        qsizetype Line;
    };
    const qsizetype n = qsizetype(lines.size());
    auto newItems = [n] {
        std::unique_ptr<TItem[]> a(new TItem[size_t(n)]); // left uninitialised until filled
        AdviseHugePages(a.get(), n * qsizetype(sizeof(TItem)));
        return a;
    };
    const std::unique_ptr<TItem[]> itemsHeld = newItems();
    const std::span<TItem> items(itemsHeld.get(), size_t(n));
    for (qsizetype i = 0; i < n; ++i) items[size_t(i)] = {first.Prefix(i), i};
    auto less = [&](const TItem &a, const TItem &b) {
        if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
        int c = first.Compare(a.Line, b.Line);
        if (c == 0 && second) c = second->Compare(a.Line, b.Line);
        return c < 0;
    };
    // A stable sort: lines whose keys are equal stay in the order they had. Two halves are sorted
    // side by side and merged; the merge takes from the first half on a tie, which keeps it stable.
    std::vector<qsizetype> order(static_cast<size_t>(n));
    if (n < ParallelFrom) {
        std::stable_sort(items.begin(), items.end(), less);
        for (qsizetype i = 0; i < n; ++i) order[size_t(i)] = items[size_t(i)].Line;
        return order;
    }
    const auto middle = items.begin() + n / 2;
    std::thread other([&] { std::stable_sort(middle, items.end(), less); });
    std::stable_sort(items.begin(), middle, less);
    other.join();
    const std::unique_ptr<TItem[]> merged = newItems();
    std::merge(items.begin(), middle, middle, items.end(), merged.get(), less);
    for (qsizetype i = 0; i < n; ++i) order[size_t(i)] = merged[size_t(i)].Line;
    return order;
}

} // namespace

QStringList SortLines(const QStringList &lines, const TSortingRecord &s, const QLocale &locale)
{
    std::vector<QStringView> views(lines.begin(), lines.end());
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : sortedOrder(views, s, locale)) sorted.push_back(lines[i]);
    return sorted;
}

QString Sort(const QString &text, const TSortingRecord &settings, const QString &lineBreak, const QLocale &locale)
{
    // The lines stay where they are in the text; the sort moves views of them.
    std::vector<QStringView> lines;
    const char16_t *p = QStringView(text).utf16();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = p[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.emplace_back(p + start, i - start);
        if (c == u'\r' && i + 1 < size && p[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) lines.emplace_back(p + start, size - start);

    const std::vector<qsizetype> order = sortedOrder(lines, settings, locale);
    qsizetype outSize = 0;
    for (const QStringView &l : lines) outSize += l.size() + lineBreak.size();
    QString out(outSize, Qt::Uninitialized);
    AdviseHugePages(out.data(), outSize * qsizetype(sizeof(QChar)));
    char16_t *w = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i : order) {
        const QStringView l = lines[size_t(i)];
        std::copy_n(l.utf16(), l.size(), w);
        w += l.size();
        std::copy_n(QStringView(lineBreak).utf16(), lineBreak.size(), w);
        w += lineBreak.size();
    }
    return out;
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

#include "texttools/uSortLines.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The sort key of one line for one key definition.
struct TKeySpec {
    bool Columns = false;
    int Begin = 1, End = 1;
    bool CaseSensitive = false;
    bool Descending = false;
};

QString keyText(const QString &line, const TKeySpec &keySpec, const QLocale &locale)
{
    QString key = line;
    if (keySpec.Columns) key = line.mid(keySpec.Begin - 1, std::abs(keySpec.End - keySpec.Begin + 1));
    // Without regard to case both keys are compared in upper case.
    return keySpec.CaseSensitive ? key : locale.toUpper(key);
}

// Collation keys of every line, computed once; the halves of a long list on two threads.
std::vector<QCollatorSortKey> sortKeys(const QStringList &lines, const TKeySpec &keySpec, const QLocale &locale)
{
    const qsizetype n = lines.size();
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    auto work = [&](qsizetype from, qsizetype to) {
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseSensitive);
        for (qsizetype i = from; i < to; ++i) keys[i].emplace(collator.sortKey(keyText(lines[i], keySpec, locale)));
    };
    if (n > 20000) {
        std::thread other(work, n / 2, n);
        work(0, n / 2);
        other.join();
    } else {
        work(0, n);
    }
    std::vector<QCollatorSortKey> out;
    out.reserve(n);
    for (auto &k : keys) out.push_back(std::move(*k));
    return out;
}

} // namespace

QStringList SortLines(const QStringList &lines, const TSortingRecord &s, const QLocale &locale)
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
    const std::vector<QCollatorSortKey> first = sortKeys(lines, primary, locale);
    const std::vector<QCollatorSortKey> second =
        useSecondary ? sortKeys(lines, secondary, locale) : std::vector<QCollatorSortKey>();
    std::vector<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort: lines whose keys are equal stay in the order they had.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int c = first[a].compare(first[b]);
        if (primary.Descending) c = -c;
        if (c == 0 && useSecondary) {
            c = second[a].compare(second[b]);
            if (secondary.Descending) c = -c;
        }
        return c < 0;
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : order) sorted.push_back(lines[i]);
    return sorted;
}

QString Sort(const QString &text, const TSortingRecord &settings, const QString &lineBreak, const QLocale &locale)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.mid(start));
    const QStringList sorted = SortLines(lines, settings, locale);
    QString out;
    qsizetype size = 0;
    for (const QString &l : sorted) size += l.size() + lineBreak.size();
    out.reserve(size);
    for (const QString &l : sorted) {
        out += l;
        out += lineBreak;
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

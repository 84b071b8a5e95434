// The search engine on small texts: options and directions, whole words, case folding beyond
// ASCII, regular expressions with groups, and replace-all in one pass.
#include "core/uErrors.h"
#include "search/uTextSearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

// Ranges and hits are byte offsets into the UTF-8 text. So in "čcat cat" the whole word starts at
// 6, after the two-byte "č", "cat" and the blank.
struct TCase {
    const char *name;
    const char *text;
    const char *pattern;
    TTextSearchOptions options;
    bool backwards;
    int from, to;       // byte range; -1 for the text's end
    int start, length;  // the expected hit; -1 for none
};

// Builds the options in the order match case, whole words, regular expression; the expression
// stays off unless given.
TTextSearchOptions opts(bool matchCase, bool wholeWord, bool regex = false)
{
    return {matchCase, wholeWord, regex};
}

} // namespace

TEST(TextSearch, OptionsAndDirections)
{
    // Worked rows: from 1 with case kept, the search skips "Cat" at 4 and finds 8. Backward within
    // [0, 8) it cannot take the "cat" at 8, which ends at 11, so it returns 4. In "foofoo" the
    // range [1, 5) holds neither hit, since one starts before it and the other ends at 6.
    // "ŽLUŤOUČKÝ" has four two-byte letters among nine, so its length is 13.
    const TCase cases[] = {
        {"forward finds the first", "cat Cat cat", "cat", opts(true, false), false, 0, -1, 0, 3},
        {"forward from a position", "cat Cat cat", "cat", opts(true, false), false, 1, -1, 8, 3},
        {"ignoring case", "cat Cat cat", "cat", opts(false, false), false, 1, -1, 4, 3},
        {"backward finds the last", "cat Cat cat", "cat", opts(true, false), true, 0, -1, 8, 3},
        {"backward ignoring case", "cat Cat cat", "cat", opts(false, false), true, 0, 8, 4, 3},
        {"backward takes a hit ending at the limit", "foofoo", "foo", opts(true, false), true, 0, 3, 0, 3},
        {"a hit must lie within the range", "foofoo", "foo", opts(true, false), false, 1, 5, -1, 0},
        {"whole words skip a part of a word", "catalog cat", "cat", opts(true, true), false, 0, -1, 8, 3},
        {"whole words backward", "cat catalog", "cat", opts(true, true), true, 0, -1, 0, 3},
        {"whole words at the text's ends", "cat", "cat", opts(false, true), false, 0, -1, 0, 3},
        {"an accented letter is part of a word", "čcat cat", "cat", opts(false, true), false, 0, -1, 6, 3},
        {"case folding of accented letters", "abc ŽLUŤOUČKÝ", "žluťoučký", opts(false, false), false, 0, -1, 4, 13},
        {"accented letters backward", "žluť ŽLUŤ", "žluť", opts(false, false), true, 0, -1, 7, 6},
        {"a line break in the text matches nothing", "a\nb", "a\nb", opts(true, false), false, 0, -1, -1, 0},
        {"hits never span lines", "ab\r\ncd", "b\r\nc", opts(false, false), false, 0, -1, -1, 0},
        {"regular expression", "x1 y22", "[a-z](\\d+)", opts(true, false, true), false, 3, -1, 3, 3},
        {"regular expression backward", "x1 y22", "[a-z]\\d+", opts(true, false, true), true, 0, -1, 3, 3},
        {"regular expression per line", "ab\ncd", "^c", opts(true, false, true), false, 0, -1, 3, 1},
        {"regular expression ignoring case", "ABC", "b", opts(false, false, true), false, 0, -1, 1, 1},
        {"regular expression whole words", "tests test", "test", opts(false, true, true), false, 0, -1, 6, 4},
    };
    for (const TCase &c : cases) {
        const QByteArray text(c.text);
        const TTextSearch search(QString::fromUtf8(c.pattern), c.options);
        const qsizetype to = c.to < 0 ? text.size() : c.to;
        // Each search gets the half-open byte range [from, to); FindPrevious returns the last hit
        // inside it and FindNext the first.
        const auto hit = c.backwards ? search.FindPrevious(text, c.from, to) : search.FindNext(text, c.from, to);
        // A negative expected start means no hit, and the length of such rows is not checked.
        if (c.start < 0) {
            EXPECT_FALSE(hit.has_value()) << c.name;
        } else {
            ASSERT_TRUE(hit.has_value()) << c.name;
            EXPECT_EQ(hit->Start, c.start) << c.name;
            EXPECT_EQ(hit->Length, c.length) << c.name;
        }
    }
}

TEST(TextSearch, WordCharactersComeFromTheCaller)
{
    // With '-' a word character, "cat" inside "a-cat" is no whole word.
    const TTextSearch search(QStringLiteral("cat"), opts(true, true),
                             [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
    const QByteArray text("a-cat cat");
    // The predicate passed third replaces the word characters used by whole-word checks. Here the
    // hit at 2 is refused and the one at 6 taken.
    EXPECT_EQ(search.FindNext(text, 0, text.size())->Start, 6);
}

TEST(TextSearch, BadRegularExpressionIsAnError)
{
    // An invalid expression fails in the constructor already, so no search object exists to use.
    EXPECT_THROW(TTextSearch(QStringLiteral("(["), opts(true, false, true)), ETavlenError);
}

TEST(TextSearch, ReplaceAllBuildsTheRangeFromTheFirstToTheLastHit)
{
    const QByteArray text("-- foo x foo y FOO --");
    const TTextSearch search(QStringLiteral("foo"), opts(false, false));
    QVector<qsizetype> positions{0, 5, 9, 20};
    // Hits lie at 3, 9 and 15 of the 21 bytes ("FOO" counts, as case is ignored), so the replaced
    // range is [3, 18) and each hit grows by three bytes. LastEnd is 3 + 24 = 27; position 5
    // inside the first hit moves to 3, 9 at the second hit to 9 + 3 = 12, and 20 to 20 + 9 = 29.
    const TBulkReplacement r = search.ReplaceAll(text, 0, text.size(), QStringLiteral("barbar"), &positions);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(r.Start, 3);
    EXPECT_EQ(r.End, 18);
    EXPECT_EQ(r.Text, QByteArray("barbar x barbar y barbar"));
    EXPECT_EQ(r.LastEnd, 27);
    // Before the first hit unchanged, inside a hit to its replacement's start, after it shifted.
    EXPECT_EQ(positions, (QVector<qsizetype>{0, 3, 12, 29}));
    // Within a range only.
    EXPECT_EQ(search.ReplaceAll(text, 4, 17, QStringLiteral("b")).Count, 1);
    // [4, 17) leaves out the hit starting at 3 and the one ending at 18, so one hit remains; an
    // empty range gives none.
    EXPECT_EQ(search.ReplaceAll(text, 4, 4, QStringLiteral("b")).Count, 0);
}

TEST(TextSearch, RegularExpressionReplacementsFillInTheGroups)
{
    const QByteArray text("a1 b22\nc333");
    const TTextSearch search(QStringLiteral("([a-z])(\\d+)"), opts(true, false, true));
    EXPECT_EQ(search.ReplaceAll(text, 0, text.size(), QStringLiteral("\\2$1 $$\\\\")).Text,
              QByteArray("1a $\\ 22b $\\\n333c $\\"));
    // An empty hit (the start of every line) inserts without looping.
    const TTextSearch starts(QStringLiteral("^"), opts(true, false, true));
    // Lines start at 0 and at 7, after the break at 6, so there are two empty hits. The result is
    // checked by splicing Text over [Start, End) of the original.
    const TBulkReplacement r = starts.ReplaceAll(text, 0, text.size(), QStringLiteral("> "));
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(QByteArray(text).replace(r.Start, r.End - r.Start, r.Text), QByteArray("> a1 b22\n> c333"));
}

TEST(TextSearch, NonAsciiHitsMapToTheirBytes)
{
    // Characters of two, three and four bytes before the hit.
    const QByteArray text = QStringLiteral("č€😀 ĎÁBEL ďábel").toUtf8();
    const TTextSearch search(QStringLiteral("ďábel"), opts(false, false));
    // The characters before "ĎÁBEL" take 2 + 3 + 4 bytes plus the blank, so the hit must start at
    // byte 10 for the slice to match.
    const auto first = search.FindNext(text, 0, text.size());
    ASSERT_TRUE(first);
    EXPECT_EQ(text.mid(first->Start, first->Length), QStringLiteral("ĎÁBEL").toUtf8());
    // FindPrevious must return the lower-case occurrence, which is the last in the text.
    const auto last = search.FindPrevious(text, 0, text.size());
    ASSERT_TRUE(last);
    EXPECT_EQ(text.mid(last->Start, last->Length), QStringLiteral("ďábel").toUtf8());
}

TEST(TextSearch, BlockScanFindsEveryPlaceAsAPlainComparisonDoes)
{
    // Texts long enough for the sixteen-byte scan, with hits at every offset around its blocks,
    // bytes that only look like letters with bit 0x20 set ('@' and '`', '[' and '{', UTF-8
    // lead and continuation bytes), and ranges that cut blocks. The answer is checked against a
    // plain comparison at every place.
    const QByteArray noise = QStringLiteral("ž@`[{Nn-e_É ").toUtf8();
    struct TPattern {
        const char *text;
        bool matchCase;
    };
    const TPattern patterns[] = {{"n", false}, {"Ne", false}, {"needle", false}, {"NEEDLE", true},
                                 {"@`", false}, {"[x{", false}, {"a-Z_9", false}};
    // Folds only ASCII A to Z, so '@', '[', '`', '{' and non-ASCII bytes compare unchanged in the
    // reference check.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (const TPattern &p : patterns) {
        const QByteArray pattern(p.text);
        const TTextSearch search(QString::fromLatin1(pattern), opts(p.matchCase, false));
        for (int hitAt : {0, 1, 14, 15, 16, 17, 31, 40, 63}) {
            // Each place gets a fresh text: noise repeated to at least 80 bytes, with the pattern
            // written over it byte for byte, so the size never changes.
            QByteArray text;
            for (int i = 0; text.size() < 80; ++i) text += noise[i % noise.size()];
            QByteArray written = pattern;
            // Every other character is upper-cased, so "needle" is written as "NeEdLe" and only a
            // case-ignoring search can find it.
            if (!p.matchCase)
                for (int i = 0; i < written.size(); i += 2) written[i] = char(toupper(written[i]));
            text.replace(hitAt, written.size(), written);
            auto plainAt = [&](qsizetype s) {
                for (qsizetype i = 0; i < pattern.size(); ++i)
                    if ((p.matchCase ? text[s + i] : fold(text[s + i])) != (p.matchCase ? pattern[i] : fold(pattern[i])))
                        return false;
                return true;
            };
            // Ranges start before, at and just after the hit. They end at the text's end, exactly
            // at the hit's end, or at 70, which falls inside the block from 64 to 80.
            for (int from : {0, 3, hitAt, hitAt + 1})
                for (int to : {int(text.size()), hitAt + int(pattern.size()), 70}) {
                    std::optional<qsizetype> first, last;
                    // The reference tries every start whose whole pattern fits before `to`, so a
                    // range shorter than the pattern yields no hit.
                    for (qsizetype s = from; s + pattern.size() <= to; ++s)
                        if (plainAt(s)) {
                            if (!first) first = s;
                            last = s;
                        }
                    const auto next = search.FindNext(text, from, to);
                    const auto previous = search.FindPrevious(text, from, to);
                    const std::string where = std::string(p.text) + " at " + std::to_string(hitAt) + " in [" +
                                              std::to_string(from) + ", " + std::to_string(to) + ")";
                    // Presence is asserted first, so the dereferences below run only when both
                    // sides found a hit.
                    ASSERT_EQ(next.has_value(), first.has_value()) << where;
                    ASSERT_EQ(previous.has_value(), last.has_value()) << where;
                    if (first) {
                        EXPECT_EQ(next->Start, *first) << where;
                        EXPECT_EQ(previous->Start, *last) << where;
                    }
                }
        }
    }
}

// Replace-all on texts of several megabytes, where the new text outgrows the room first set aside
// for it or ends far shorter: the result is what replacing hit by hit gives, and the positions
// land where they should.
TEST(TextSearch, ReplaceAllOnLargeTextsGrowsAndShrinksTheResult)
{
    // Each line is 10 bytes with the hit at offset 2. The first hit starts at 2, and the last, in
    // the final line before "tail", ends at size − 4 − 10 + 5.
    const QByteArray line("x foo \xc5\xbe\r\n");
    const struct {
        const char *name;
        const char *pattern;
        QString replacement;
        QByteArray with;
        bool regex;
        int megabytes;
    } cases[] = {
        {"much longer", "foo", QString(60, u'b'), QByteArray(60, 'b'), false, 9},
        {"empty", "foo", QString(), QByteArray(), false, 9},
        {"regular expression, group repeated", "f(o)o", QStringLiteral("$0$1$0$1$0$1$0$1$0$1$0"), QByteArray("fooo").repeated(5) + "foo",
         true, 1},
    };
    // Sixty bytes per three-byte hit make the result far longer than the input, and the empty
    // replacement makes it shorter. $0 inserts "foo" and $1 "o", so the expression case writes
    // "fooo" five times and then "foo".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text;
        while (text.size() < (c.megabytes << 20)) text += line;
        // The tail keeps text after the last hit, so the last position measures the shift of bytes
        // behind every replacement.
        text += "tail";
        const TTextSearch search(QString::fromLatin1(c.pattern), opts(true, false, c.regex));
        // Position 3 lies inside the first hit and should move to its start, 2. The last byte
        // should move by the total growth.
        QVector<qsizetype> positions{0, 3, text.size() - 1};
        const TBulkReplacement r = search.ReplaceAll(text, 0, text.size(), c.replacement, &positions);
        QByteArray expected = text;
        // The expected text comes from QByteArray's own replace of every "foo", without the search
        // code.
        expected.replace("foo", c.with);
        EXPECT_EQ(r.Count, text.count("foo"));
        EXPECT_EQ(r.Start, 2);
        EXPECT_EQ(r.End, text.size() - 4 - line.size() + 5);
        EXPECT_TRUE(text.left(r.Start) + r.Text + text.mid(r.End) == expected);
        // LastEnd is the end of the last replacement in the new text: the new size minus the
        // unchanged bytes after End.
        EXPECT_EQ(r.LastEnd, expected.size() - (text.size() - r.End));
        EXPECT_EQ(positions, (QVector<qsizetype>{0, 2, expected.size() - 1}));
    }
}

// Line sorting: the orders and keys, the stable order of equal keys, Czech collation, the whole
// lines a selection takes, and the command on a document.
#include "texttools/uSortLines.h"

#include <gtest/gtest.h>

namespace {

const QLocale Czech(QLocale::Czech, QLocale::CzechRepublic);

TSortingRecord simple(int order, bool caseSens)
{
    TSortingRecord s;
    s.SimpleOrder = order;
    s.SimpleCaseSens = caseSens;
    return s;
}

TSortingRecord extended(int begin, int end, int order = 0, bool caseSens = false)
{
    TSortingRecord s;
    s.SimpleSort = false;
    s.PrimaryBeginColumn = begin;
    s.PrimaryEndColumn = end;
    s.PrimaryOrder = order;
    s.PrimaryCaseSens = caseSens;
    return s;
}

} // namespace

TEST(SortLines, OrdersAndKeys)
{
    TSortingRecord secondary = extended(1, 1);
    secondary.ExtendedUseSecondaryOrder = true;
    secondary.SecondaryBeginColumn = 3;
    secondary.SecondaryEndColumn = 4;
    secondary.SecondaryOrder = 1;
    const struct {
        const char *name;
        QStringList lines;
        TSortingRecord settings;
        QStringList expected;
    } cases[] = {
        {"ascending", {"b", "a", "c"}, simple(0, false), {"a", "b", "c"}},
        {"descending", {"b", "a", "c"}, simple(1, false), {"c", "b", "a"}},
        {"without regard to case equal lines keep their order", {"b", "B", "a", "b"}, simple(0, false),
         {"a", "b", "B", "b"}},
        {"descending keeps equal lines in order too", {"x", "X", "y"}, simple(1, false), {"y", "x", "X"}},
        {"columns, short lines first", {"abzz", "ab", "abaa", "", "abm"}, extended(3, 4), {"ab", "", "abaa", "abm", "abzz"}},
        {"column keys equal without case keep order", {"ABx", "abY", "Abz"}, extended(1, 2), {"ABx", "abY", "Abz"}},
        {"end before begin counts its absolute length", {"xyb", "xya"}, extended(3, 1), {"xya", "xyb"}},
        {"a secondary key breaks ties", {"a 1", "b 3", "a 2"}, secondary, {"a 2", "a 1", "b 3"}},
        {"Czech collation", {"chata", "hrad", "cibule", "čaj"}, simple(0, false), {"cibule", "čaj", "hrad", "chata"}},
    };
    for (const auto &c : cases) EXPECT_EQ(SortLines(c.lines, c.settings, Czech), c.expected) << c.name;
}

TEST(SortLines, TextKeepsTheDocumentsLineBreakAndEndsWithOne)
{
    EXPECT_EQ(Sort(QStringLiteral("b\na\nc"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\r\na\r\n"), simple(0, false), QStringLiteral("\r\n"), Czech),
              QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\ra"), simple(0, false), QStringLiteral("\r"), Czech), QStringLiteral("a\rb\r"));
}

TEST(SortLines, WholeLinesOfASelection)
{
    const struct {
        const char *name;
        TBufferCoord begin, end;
        TBufferCoord from, to;
    } cases[] = {
        {"an end inside a line takes the line", {3, 2}, {2, 4}, {1, 2}, {1, 5}},
        {"an end at column 1 leaves its line out", {1, 2}, {1, 4}, {1, 2}, {1, 4}},
        {"an end inside the last line takes all of it", {2, 3}, {2, 6}, {1, 3}, {8, 6}},
    };
    for (const auto &c : cases) {
        const TLineRange r = WholeLines(c.begin, c.end, 6, 7);
        EXPECT_EQ(r.From, c.from) << c.name;
        EXPECT_EQ(r.To, c.to) << c.name;
    }
}

// The histories of the search dialogs and where the replace question goes.
#include "search/uSearchState.h"

#include <gtest/gtest.h>

// Using "three" again lifts it from third place to the front, and the others keep their order
// behind it. Nothing appears twice.
TEST(SearchHistory, TextUsedAgainMovesToTheTopWithoutDuplicates)
{
    QStringList history{"one", "two", "three", "four"};
    AddToHistory(history, QStringLiteral("three"), 20);
    EXPECT_EQ(history, (QStringList{"three", "one", "two", "four"}));
    AddToHistory(history, QStringLiteral("new"), 20);
    EXPECT_EQ(history.first(), QStringLiteral("new"));
    // An empty text is not added, so the list keeps its four entries plus "new".
    AddToHistory(history, QString(), 20);
    EXPECT_EQ(history.size(), 5);
}

TEST(SearchHistory, KeepsTwentyAndShowsTen)
{
    QStringList history;
    // Twenty-five texts go in against a limit of twenty, newest first. "24" down to "5" stay and
    // "0" to "4" fall off the end.
    for (int i = 0; i < 25; ++i) AddToHistory(history, QString::number(i), 20);
    ASSERT_EQ(history.size(), 20);
    EXPECT_EQ(history.first(), QStringLiteral("24"));
    EXPECT_EQ(history.last(), QStringLiteral("5"));
    // ShownHistory takes the first ten entries, "24" down to "15".
    const QStringList shown = ShownHistory(history);
    EXPECT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.last(), QStringLiteral("15"));
}

TEST(ConfirmPlacement, StaysClearOfTheHitsLine)
{
    const QRect area(100, 100, 800, 600);
    const QRect work(0, 0, 1280, 1024);
    // The expected corners keep four pixels from the line: below it at 166 + 4 = 170, or above it
    // at 600 − 4 − 100 = 496 and 300 − 4 − 100 = 196.
    const QSize box(300, 100);
    struct TCase {
        const char *name;
        QRect area;
        int x, top, bottom;
        QPoint expected;
    } cases[] = {
        {"below a line in the upper part", area, 200, 150, 166, {200, 170}},
        {"above a line in the lower third", area, 200, 600, 616, {200, 496}},
        {"moved left to end at the area's right edge", area, 800, 150, 166, {600, 170}},
        {"centred when the area is narrower", QRect(100, 100, 250, 600), 200, 150, 166, {75, 170}},
        {"never off the work area's top or left", QRect(-200, -50, 200, 600), -150, -40, 20, {0, 24}},
        {"above a line low in a tall area", QRect(0, 0, 800, 1024), 10, 300, 1010, {10, 196}},
    };
    // A box ending at 800 + 300 = 1100 would pass the area's right edge at 900, so x becomes 600.
    // A box wider than a 250-pixel area is centred at 100 + (250 − 300) / 2 = 75, and x = −150 is
    // moved to the work area's left edge, 0.
    for (const auto &c : cases)
        EXPECT_EQ(PlaceConfirmBox(c.area, box, c.x, c.top, c.bottom, work), c.expected) << c.name;
    // Below a line near the screen's bottom: moved up to end one pixel before the work area's edge.
    EXPECT_EQ(PlaceConfirmBox(QRect(0, 700, 800, 600), box, 10, 950, 966, work).y(), 923);
}

// File statistics: sizes, lines and character counts, and the counter thread that can be stopped.
#include "texttools/uFileStatistics.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(FileStatistics, CountsCharactersSpacesAndTextOutsideTags)
{
    struct Case {
        const char *text;
        qint64 without, spaces, pcdata;
    };
    const Case cases[] = {
        {"a <b>c</b>", 5, 1, 3},
        {"", 0, 0, 0},
        {"\xF0\x9F\x98\x80 x", 2, 1, 3},           // an emoji is one character
        {"a > b c", 3, 3, 6},                      // a stray ">" hides nothing after it
        {"<a>\t<b\n>x\r\n", 4, 0, 2},                // a tab is a character, breaks are nothing
        {"\xC5\xBE<\xC5\xA1>", 2, 0, 1},           // two-byte characters
    };
    for (const Case &c : cases) {
        TCharCounts counts;
        ASSERT_TRUE(CountChars(QByteArray(c.text), counts)) << c.text;
        EXPECT_EQ(counts.CharsWithoutSpaces, c.without) << c.text;
        EXPECT_EQ(counts.Spaces, c.spaces) << c.text;
        EXPECT_EQ(counts.CharsWithSpaces(), c.without + c.spaces) << c.text;
        EXPECT_EQ(counts.PCData, c.pcdata) << c.text;
    }
}

TEST(FileStatistics, SizeCountsEveryLineWithItsBreak)
{
    struct Case {
        const char *text;
        qint64 size, lines;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"a <b>c</b>", 12, 1},
        {"ab\ncd\n", 8, 2},
        {"ab\r\ncd", 8, 2},
        {"\n\n", 4, 2},
        {"\xF0\x9F\x98\x80\r", 3, 1},
    };
    for (const Case &c : cases) {
        const TTextSize s = MeasureText(QByteArray(c.text));
        EXPECT_EQ(s.Size, c.size) << c.text;
        EXPECT_EQ(s.Lines, c.lines) << c.text;
    }
}

TEST(FileStatistics, TheThreadDeliversItsCountOnTheOwnersThread)
{
    TCharCount counter;
    QSignalSpy begin(&counter, &TCharCount::Begin);
    QSignalSpy done(&counter, &TCharCount::Done);
    counter.SetText(QByteArray("a <b>c</b>"));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(begin.count(), 1);
    const auto counts = done.at(0).at(0).value<TCharCounts>();
    EXPECT_EQ(counts.CharsWithoutSpaces, 5);
    EXPECT_EQ(counts.PCData, 3);
}

TEST(FileStatistics, AStoppedCountEndsAtOnceWithoutAResult)
{
    const QByteArray big(256 << 20, 'x');
    std::atomic_bool stop{true};
    TCharCounts counts;
    EXPECT_FALSE(CountChars(big, counts, &stop));

    auto counter = std::make_unique<TCharCount>();
    QSignalSpy done(counter.get(), &TCharCount::Done);
    counter->SetText(big);
    counter->Stop();
    // The destructor waits for the thread, which looks at the flag every block.
    counter.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
}

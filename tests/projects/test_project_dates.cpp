// Date-time texts as project files keep them: the locale's short date with a four-digit year and
// its long time, read back to the same day count.
#include "ProjectTestSupport.h"

#include "core/uUtils.h"

TEST(ProjectDates, WrittenInTheLocaleAndReadBack)
{
    struct Case {
        const char *locale;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {"en_US", -1, "12/29/1899"},                   // unknown
        {"en_US", 0, "12/30/1899"},                    // no working time yet
        {"en_US", 1.125, "12/31/1899 3:00:00 AM"},     // 1 day 3 hours
        {"en_US", 0.09375, "12/30/1899 2:15:00 AM"},   // 2 hours 15 minutes
        {"en_US", At(2024, 3, 7, 14, 5, 9), "3/7/2024 2:05:09 PM"},
        {"en_US", At(2024, 3, 9), "3/9/2024"},          // midnight: the date alone
        {"de_DE", 1.125, "31.12.1899 03:00:00"},
        {"de_DE", -1, "29.12.1899"},
        {"cs_CZ", At(2026, 12, 16, 8, 0, 1), "16.12.2026 8:00:01"},
    };
    for (const Case &c : cases) {
        TLocaleScope locale(c.locale);
        EXPECT_EQ(DateTimeToStr(c.value), QString::fromUtf8(c.text)) << c.locale << " " << c.value;
        EXPECT_NEAR(StrToDateTimeDef(QString::fromUtf8(c.text), -7), c.value, 1e-9) << c.locale << " " << c.text;
    }
}

TEST(ProjectDates, ParsingFallsBackToTheDefault)
{
    TLocaleScope locale("en_US");
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"", -7},
        {"   ", -7},
        {"31.12.1899 03:00:00", -7},      // another locale's form
        {"2/30/2024", -7},                 // no such day
        {"3/7/2024 25:00:00 PM", -7},
        {"yesterday", -7},
        {"3/7/2024 2:05 PM", At(2024, 3, 7, 14, 5)},    // short time
        {"  3/7/2024   2:05:09 PM ", At(2024, 3, 7, 14, 5, 9)},
        {"3/7/24", At(2024, 3, 7)},                      // the locale's own two-digit year
    };
    for (const Case &c : cases)
        EXPECT_NEAR(StrToDateTimeDef(QString::fromUtf8(c.text), -7), c.expected, 1e-9) << c.text;
    EXPECT_EQ(StrToDateTimeDef(QStringLiteral("3/7/2024 ").repeated(100000), -7), -7);
}

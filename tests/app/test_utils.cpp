/*
 * Tests for small utility functions: where to break a line, cutting a delimited part out of text,
 * day counts and their text forms, clamping, GUIDs, environment expansion, version lookup, file
 * attributes and overlaid icons. Each test checks return values against fixed inputs, and the file
 * tests use a temporary directory that is removed when the test ends.
 */
#include "ui/uImageList.h"
#include "core/uUtils.h"
#include "core/uErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The cases fit a 1-based position of the last space at or before the column, or -1 when there is
// none; in "a b c d" at column 7 the spaces sit at 2, 4 and 6, so the result is 6.
TEST(Utils, WhereCanBreakLine)
{
    struct Case { const char *line; int column; int expected; };
    const Case cases[] = {
        {"abc def", 5, 4},      // space at 4, column 5
        {"abcdefg", 5, -1},     // no space
        {"ab", 5, -1},          // shorter than the column
        {"a b c d", 7, 6},
        {" abc", 1, 1},
        {"abcde", 5, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WhereCanBreakLine(QString::fromLatin1(c.line), c.column), c.expected) << c.line << " @" << c.column;
}

TEST(Utils, GetStringFromParenthesis)
{
    struct Case {
        const char *text, *open, *close;
        bool keep, caseSensitive;
        const char *inner, *rest;
    };
    // With keep false, the opening delimiter, the inner text and the closing delimiter are all cut
    // from the rest; with a case-sensitive search a differently cased opener is not found, so
    // inner stays empty and the text is returned unchanged.
    const Case cases[] = {
        // The command-line case: delimiters and the name cut out, the two spaces meet.
        {"gcc %SELECTED=main.c% -o x", "%SELECTED=", "%", false, false, "main.c", "gcc  -o x"},
        {"gcc %selected=main.c% -o x", "%SELECTED=", "%", false, false, "main.c", "gcc  -o x"},
        {"gcc %selected=main.c% -o x", "%SELECTED=", "%", false, true, "", "gcc %selected=main.c% -o x"},
        // No closing delimiter: everything after the opening one.
        {"run %SELECTED=a b c", "%SELECTED=", "%", false, false, "a b c", "run "},
        {"run %SELECTED=a b c", "%SELECTED=", "%", true, false, "a b c", "run %SELECTED=a b c"},
        {"x (y) z", "(", ")", true, true, "y", "x (y) z"},
        {"nothing here", "(", ")", false, true, "", "nothing here"},
    };
    for (const Case &c : cases) {
        QString inner, rest;
        GetStringFromParenthesis(QString::fromLatin1(c.text), QString::fromLatin1(c.open), QString::fromLatin1(c.close),
                                 inner, rest, c.keep, c.caseSensitive);
        EXPECT_EQ(inner, QString::fromLatin1(c.inner)) << c.text;
        EXPECT_EQ(rest, QString::fromLatin1(c.rest)) << c.text;
    }
}

TEST(Utils, DateTimeToDaysTime)
{
    // The value is a count of days, with the fraction giving the time of day: 1.5 is one day and
    // 12 hours.
    EXPECT_EQ(DateTimeToDaysTime(true, 1.5), QStringLiteral("1 days 12:00:00"));
    EXPECT_EQ(DateTimeToDaysTime(true, 0.25), QStringLiteral("0 days 06:00:00"));
    EXPECT_EQ(DateTimeToDaysTime(false, 0.25), QStringLiteral("06:00:00"));
    // 1/24 is one hour, 2/1440 two minutes and 3/86400 three seconds.
    EXPECT_EQ(DateTimeToDaysTime(false, 2.0 + 1.0 / 24 + 2.0 / 1440 + 3.0 / 86400), QStringLiteral("2 days 01:02:03"));
}

TEST(Utils, MinMaxAndGuid)
{
    EXPECT_EQ(MinMax(5, 1, 10), 5);
    EXPECT_EQ(MinMax(-5, 1, 10), 1);
    EXPECT_EQ(MinMax(50, 1, 10), 10);
    const QString guid = GetGUID();
    // A GUID is upper-case hex in braces, and two calls give different values.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(guid).hasMatch()) << guid.toStdString();
    EXPECT_NE(guid, GetGUID());
}

TEST(Utils, PathsAndEnvironment)
{
    EXPECT_EQ(Dos83ToWindowsPath(QStringLiteral("/home/PROGRA~1/x.txt")), QStringLiteral("/home/PROGRA~1/x.txt"));
    EXPECT_EQ(Dos83ToWindowsPath(QString()), QString());
    qputenv("TAVLEN_TEST_VAR", "value");
    qputenv("TAVLEN_TEST_CHAIN", "%TAVLEN_TEST_VAR%");
    // Variable names in percent signs match without regard to case, and an unknown name is left as
    // written.
    EXPECT_EQ(ReplaceWithEnviromentVariables(QStringLiteral("a %tavlen_test_var% b %TAVLEN_TEST_VAR%")),
              QStringLiteral("a value b value"));
    EXPECT_EQ(ReplaceWithEnviromentVariables(QStringLiteral("%NO_SUCH_VARIABLE_X%")), QStringLiteral("%NO_SUCH_VARIABLE_X%"));
    // Only non-emptiness is checked, since the user name depends on the machine.
    EXPECT_FALSE(GetUserNameString().isEmpty());
}

TEST(Utils, VersionInfo)
{
    EXPECT_EQ(ReadVersionInfo(QStringLiteral("tavlen"), QStringLiteral("FileVersion")), QStringLiteral("4.7.0.0"));
    EXPECT_EQ(ReadVersionInfo(QStringLiteral("tavlen"), QStringLiteral("NoSuchKey")), QString());
}

TEST(Utils, SwapReadOnlyAndFileInformation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    TSearchRec rec;
    GetFileInformation(path, rec);
    EXPECT_EQ(rec.Size, 5);
    EXPECT_FALSE(rec.ReadOnly);
    EXPECT_EQ(rec.Name, QStringLiteral("f.txt"));
    EXPECT_GT(rec.Time, 40000.0);

    // 0 reports success; each call flips the read-only flag, so two calls bring it back.
    EXPECT_EQ(SwapReadOnlyAttribute(path), 0);
    GetFileInformation(path, rec);
    EXPECT_TRUE(rec.ReadOnly);
    EXPECT_EQ(SwapReadOnlyAttribute(path), 0);
    GetFileInformation(path, rec);
    EXPECT_FALSE(rec.ReadOnly);

    // A missing file gives -1 from the swap, but makes GetFileInformation throw.
    EXPECT_EQ(SwapReadOnlyAttribute(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_THROW(GetFileInformation(dir.filePath(QStringLiteral("missing")), rec), ETavlenError);
}

TEST(Utils, DateTimeValues)
{
    EXPECT_EQ(DoubleToDateTime(0).date(), QDate(1899, 12, 30));
    EXPECT_EQ(DoubleToDateTime(-1).date(), QDate(1899, 12, 29));
    // Noon adds half a day, the .5.
    EXPECT_DOUBLE_EQ(DateTimeToDouble(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526.5);
    // Text round trip in the system locale.
    const double value = DateTimeToDouble(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    // The tolerance of one second (1/86400 of a day) covers precision lost in the text form; -7 is
    // the default returned when parsing fails.
    EXPECT_NEAR(StrToDateTimeDef(DateTimeToStr(value), -7), value, 1.0 / 86400);
    const double midnight = DateTimeToDouble(QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    EXPECT_NEAR(StrToDateTimeDef(DateTimeToStr(midnight), -7), midnight, 1e-9);
    EXPECT_EQ(StrToDateTimeDef(QStringLiteral("not a date"), -7), -7);
}

TEST(Utils, AddOverlayIconFromList)
{
    TImageList base, overlay, dest;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    {
        // The painter is closed by the end of its scope before the pixmap is added to a list; the
        // blue square covers pixels 8 to 15 on both axes.
        QPainter p(&dot);
        p.fillRect(8, 8, 8, 8, Qt::blue);
    }
    base.Add(red);
    overlay.Add(dot);
    // Index -1 appends to dest, so the first result is index 0: the base shows where the overlay
    // is clear (2, 2) and the overlay wins at (12, 12).
    EXPECT_EQ(AddOverlayIconFromList(base, overlay, dest, 0, 0, -1), 0);
    const QImage img = dest.Image(0).toImage();
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(12, 12), QColor(Qt::blue));
    // Replacing at an index, and failing on a missing image.
    EXPECT_EQ(AddOverlayIconFromList(base, overlay, dest, 0, 0, 0), 0);
    EXPECT_EQ(dest.Count(), 1);
    // An index missing from the base list or the overlay list returns -1.
    EXPECT_EQ(AddOverlayIconFromList(base, overlay, dest, 5, 0, -1), -1);
    EXPECT_EQ(AddOverlayIconFromList(base, overlay, dest, 0, 3, -1), -1);
}

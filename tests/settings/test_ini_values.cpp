// Values that must survive the INI file exactly: blanks around them, quotes of their own, and the
// integer texts that once reached undefined behaviour.
#include "settings/uIniFile.h"
#include "settings/uPrintSettings.h"

#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

// The values cover what trimming blanks or stripping surrounding quotes would change: edge blanks,
// a tab, quotes of either kind around or inside the text, a lone quote, a single blank and the
// empty text.
TEST(IniValues, BlanksAndQuotesSurviveARoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.ini"));
    const QString values[] = {
        QStringLiteral("  Page &p  "), QStringLiteral(" leading"), QStringLiteral("trailing\t"),
        QStringLiteral("\"quoted\""),  QStringLiteral("'single'"),  QStringLiteral("\" both \""),
        QStringLiteral(" "),           QStringLiteral("\""),        QStringLiteral("plain text"),
        QStringLiteral("a \"b\" c"),   QString(),
    };
    {
        // The writing object's scope ends before a second object reads the same file, so the
        // values come back from the file and not from memory.
        TIniFile ini(path);
        int i = 0;
        for (const QString &v : values) ini.WriteString(QStringLiteral("S"), QStringLiteral("k%1").arg(i++), v);
    }
    TIniFile again(path);
    int i = 0;
    for (const QString &v : values) {
        EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("k%1").arg(i), QStringLiteral("<none>")), v)
            << i;
        ++i;
    }
}

// The texts go through SavePrintSettings and LoadPrintSettings, which must keep the blanks around
// the page fields and the quotes around "Quoted".
TEST(IniValues, HeaderTextsKeepTheirBlanksThroughThePrintSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrnPgSet.ini"));
    TPrintSettings settings;
    THeaderFooterItem item;
    item.Text = QStringLiteral("   $PAGE$ of $PAGECOUNT$   ");
    settings.Header.Items = {item};
    item.Text = QStringLiteral(" \"Quoted\" ");
    settings.Footer.Items = {item};
    SavePrintSettings(path, settings);
    TPrintSettings loaded;
    LoadPrintSettings(path, loaded);
    ASSERT_EQ(loaded.Header.Items.size(), 1);
    ASSERT_EQ(loaded.Footer.Items.size(), 1);
    EXPECT_EQ(loaded.Header.Items[0].Text, settings.Header.Items[0].Text);
    EXPECT_EQ(loaded.Footer.Items[0].Text, settings.Footer.Items[0].Text);
}

// −9223372036854775808 is the lowest 64-bit value, 9223372036854775808 is one above the highest,
// and −2147483649 is one below INT_MIN. Double signs are refused whatever follows, while "-0" and
// INT_MIN itself still parse.
TEST(IniValues, DoubleSignsAndTheLowest64BitValueAreNoIntegers)
{
    const char *texts[] = {"--9223372036854775808", "--1", "-+1", "+-1", "++1", "-9223372036854775808",
                           "9223372036854775808", "-2147483649"};
    for (const char *text : texts) {
        int v = 12345;
        EXPECT_FALSE(TIniFile::ParseInteger(QString::fromLatin1(text), v)) << text;
    }
    int v = 0;
    EXPECT_TRUE(TIniFile::ParseInteger(QStringLiteral("-0"), v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(TIniFile::ParseInteger(QStringLiteral("-2147483648"), v));
    EXPECT_EQ(v, INT_MIN);
}

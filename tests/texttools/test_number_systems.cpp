// The number-system converter: each field rewrites the others, checked for overflow and for
// digits outside the base.
#include "texttools/uNumberSystems.h"

#include "core/uErrors.h"

#include <gtest/gtest.h>

using F = TNumberConverter::TField;

TEST(NumberSystems, EditingOneFieldRewritesTheOthers)
{
    struct Case {
        F field;
        QString input;
        const char *hex, *dec, *oct, *bin;
        QString ascii;
    };
    const Case cases[] = {
        {F::Hex, QStringLiteral("FF"), "FF", "255", "377", "11111111", QString(QChar(0x02D9))},
        {F::Hex, QStringLiteral("ff"), "FF", "255", "377", "11111111", QString(QChar(0x02D9))},
        {F::Hex, QStringLiteral("FFFFFFFFFFFFFF"), "FFFFFFFFFFFFFF", "72057594037927935", "3777777777777777777",
         "11111111111111111111111111111111111111111111111111111111", QString()},
        {F::Ascii, QStringLiteral("A"), "41", "65", "101", "1000001", QStringLiteral("A")},
        {F::Dec, QStringLiteral("0"), "0", "0", "0", "0", QString()},
        {F::Dec, QStringLiteral("256"), "100", "256", "400", "100000000", QString()},
        {F::Oct, QStringLiteral("17"), "F", "15", "17", "1111", QString(QChar(0x0F))},
        {F::Bin, QStringLiteral("101"), "5", "5", "5", "101", QString(QChar(0x05))},
        {F::Ascii, QString(QChar(0x20AC)), "80", "128", "200", "10000000", QString(QChar(0x20AC))},
    };
    for (const Case &c : cases) {
        TNumberConverter n;
        EXPECT_TRUE(n.Edit(c.field, c.input)) << c.input.toStdString();
        EXPECT_FALSE(n.Failed());
        EXPECT_EQ(n.Text(F::Hex), QLatin1String(c.hex)) << c.input.toStdString();
        EXPECT_EQ(n.Text(F::Dec), QLatin1String(c.dec)) << c.input.toStdString();
        EXPECT_EQ(n.Text(F::Oct), QLatin1String(c.oct)) << c.input.toStdString();
        EXPECT_EQ(n.Text(F::Bin), QLatin1String(c.bin)) << c.input.toStdString();
        EXPECT_EQ(n.Text(F::Ascii), c.ascii) << c.input.toStdString();
    }
}

TEST(NumberSystems, DigitsOutsideTheBaseAndOverflowsAreErrorsThatKeepTheOtherFields)
{
    struct Case {
        F field;
        const char *input;
    };
    const Case cases[] = {
        {F::Bin, "9"}, {F::Bin, "102"}, {F::Oct, "9"}, {F::Oct, "78"},
        // 2^63 and beyond do not fit a signed 64-bit value.
        {F::Dec, "99999999999999999999"}, {F::Hex, "8000000000000000"},
        {F::Bin, "1000000000000000000000000000000000000000000000000000000000000000"},
    };
    for (const Case &c : cases) {
        TNumberConverter n;
        ASSERT_TRUE(n.Edit(F::Dec, QStringLiteral("12")));
        EXPECT_FALSE(n.Edit(c.field, QLatin1String(c.input))) << c.input;
        EXPECT_TRUE(n.Failed());
        EXPECT_EQ(n.Text(c.field), QLatin1String(c.input));
        for (F other : {F::Hex, F::Dec, F::Oct, F::Bin})
            if (other != c.field) {
                EXPECT_FALSE(n.Text(other).isEmpty()) << c.input;
            }
        EXPECT_EQ(n.Text(F::Hex == c.field ? F::Dec : F::Hex), F::Hex == c.field ? QStringLiteral("12") : QStringLiteral("C"));
    }
    // The largest value converts; one more overflows.
    EXPECT_EQ(XtoDec(QStringLiteral("7FFFFFFFFFFFFFFF"), 16), QStringLiteral("9223372036854775807"));
    EXPECT_THROW(XtoDec(QStringLiteral("8000000000000000"), 16), ETavlenError);
    EXPECT_EQ(XtoDec(QStringLiteral("0000000000000000000000000001"), 2), QStringLiteral("1"));
}

TEST(NumberSystems, EmptyFieldsAndOtherBases)
{
    TNumberConverter n;
    n.Edit(F::Hex, QStringLiteral("FF"));
    EXPECT_TRUE(n.Edit(F::Oct, QString()));
    for (F f : {F::Hex, F::Dec, F::Oct, F::Bin}) EXPECT_TRUE(n.Text(f).isEmpty());
    // A character outside the single-byte code page has no code.
    EXPECT_FALSE(n.Edit(F::Ascii, QString(QChar(0x0416))));
    EXPECT_EQ(XtoDec(QStringLiteral("10"), 17), QString());
    EXPECT_EQ(XtoDec(QString(), 10), QString());
    EXPECT_EQ(DecToX(10, 1), QString());
    EXPECT_EQ(DecToX(0, 2), QStringLiteral("0"));
    EXPECT_THROW(DecToX(-1, 2), ETavlenError);
    EXPECT_THROW(DecTextToValue(QString()), ETavlenError);
}

/*
 * Checks SavePrintSettings and LoadPrintSettings on a PrnPgSet.ini in a temporary directory. A
 * full round trip covers margins, switches and numbered header and footer items. The other tests
 * write the file by hand to show that loading keeps values the file lacks or cannot parse, bounds
 * the item count by MaxHeaderFooterItems, and reads no items from a section without Count.
 */
#include "settings/uIniFile.h"
#include "settings/uPrintSettings.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct PrintFixture {
    QTemporaryDir dir;
    // path is declared after dir because its initialiser uses dir.
    QString path = dir.filePath(QStringLiteral("PrnPgSet.ini"));
    void write(const QByteArray &bytes) const
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
};
} // namespace

TEST(PrintSettings, RoundTripWithHeaderAndFooterItems)
{
    PrintFixture fx;
    TPrintSettings s;
    s.Margins.UnitSystem = 2;
    s.Margins.Left = 1.25;
    s.Margins.Footer = 0.75;
    s.Margins.MirrorMargins = true;
    s.LineNumbers = true;
    s.Wrap = false;
    s.Header.FrameTypesBox = true;
    s.Header.LineColor = 0x0000FF;
    THeaderFooterItem title;
    title.Text = QStringLiteral("$TITLE$ – ž");
    title.Alignment = 2;
    title.Font.Name = QStringLiteral("Liberation Serif");
    title.Font.Size = 14;
    title.Font.Bold = true;
    title.Font.Color = 0x800000;
    THeaderFooterItem page;
    page.Text = QStringLiteral("Page $PAGENUM$");
    page.Alignment = 1;
    page.LineNumber = 1;
    page.Font.StrikeOut = true;
    // The second header item is reused as the footer's only item, so [Header] holds item numbers 0
    // and 1.
    s.Header.Items = {title, page};
    s.Footer.Items = {page};
    SavePrintSettings(fx.path, s);

    TPrintSettings back;
    LoadPrintSettings(fx.path, back);
    EXPECT_EQ(back.Margins.UnitSystem, 2);
    EXPECT_DOUBLE_EQ(back.Margins.Left, 1.25);
    EXPECT_DOUBLE_EQ(back.Margins.Footer, 0.75);
    EXPECT_TRUE(back.Margins.MirrorMargins);
    EXPECT_TRUE(back.LineNumbers);
    EXPECT_FALSE(back.Wrap);
    EXPECT_TRUE(back.Header.FrameTypesBox);
    EXPECT_EQ(back.Header.LineColor, 0x0000FF);
    ASSERT_EQ(back.Header.Items.size(), 2);
    EXPECT_EQ(back.Header.Items[0].Text, title.Text);
    EXPECT_EQ(back.Header.Items[0].Alignment, 2);
    EXPECT_EQ(back.Header.Items[0].Font.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(back.Header.Items[0].Font.Size, 14);
    EXPECT_TRUE(back.Header.Items[0].Font.Bold);
    EXPECT_EQ(back.Header.Items[0].Font.Color, 0x800000);
    EXPECT_EQ(back.Header.Items[1].LineNumber, 1);
    EXPECT_TRUE(back.Header.Items[1].Font.StrikeOut);
    ASSERT_EQ(back.Footer.Items.size(), 1);
    EXPECT_EQ(back.Footer.Items[0].Text, page.Text);

    // Item keys carry the item's number.
    const TIniFile ini(fx.path);
    // Item keys carry a 0-based suffix: Text1 is the second header item, page, and FontBold0
    // belongs to title.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Header"), QStringLiteral("Text1"), QString()), page.Text);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Header"), QStringLiteral("FontBold0"), false));
}

TEST(PrintSettings, MissingKeysKeepTheCurrentValues)
{
    PrintFixture fx;
    // Top is no number and Bottom is absent, so both must keep 33 and 44. Header declares two
    // items, the first with a text only and the second with a font size only. Footer's negative
    // count empties its one-item list.
    fx.write("[Margins]\nTop=not a number\n[Header]\nCount=2\nText0=only text\nFontSize1=20\n[Footer]\nCount=-3\n");
    TPrintSettings s;
    s.Margins.Top = 33;
    s.Margins.Bottom = 44;
    s.Header.DefaultFont.Name = QStringLiteral("Courier");
    s.Footer.Items = {THeaderFooterItem{}};
    LoadPrintSettings(fx.path, s);
    EXPECT_EQ(s.Margins.Top, 33);
    EXPECT_EQ(s.Margins.Bottom, 44);
    ASSERT_EQ(s.Header.Items.size(), 2);
    EXPECT_EQ(s.Header.Items[0].Text, QStringLiteral("only text"));
    // What an item lacks comes from the section's DefaultFont and the default alignment, 0.
    EXPECT_EQ(s.Header.Items[0].Font.Name, QStringLiteral("Courier"));
    EXPECT_EQ(s.Header.Items[0].Alignment, 0);
    // An item without its text key comes back with an empty text.
    EXPECT_TRUE(s.Header.Items[1].Text.isEmpty());
    EXPECT_EQ(s.Header.Items[1].Font.Size, 20);
    EXPECT_TRUE(s.Footer.Items.isEmpty());
}

TEST(PrintSettings, HugeItemCountIsBounded)
{
    PrintFixture fx;
    // A count of INT_MAX is cut to MaxHeaderFooterItems, and the keys that exist are still read.
    fx.write("[Header]\nCount=2147483647\nText0=a\n");
    TPrintSettings s;
    LoadPrintSettings(fx.path, s);
    EXPECT_EQ(s.Header.Items.size(), MaxHeaderFooterItems);
    EXPECT_EQ(s.Header.Items[0].Text, QStringLiteral("a"));
}

TEST(PrintSettings, ASectionWithoutCountHasNoItems)
{
    PrintFixture fx;
    // Without Count the items are cleared even though Text0 exists, while other keys such as
    // LineColor are still read.
    fx.write("[Header]\nLineColor=5\nText0=stray\n");
    TPrintSettings s;
    s.Header.Items = {THeaderFooterItem{}, THeaderFooterItem{}};
    LoadPrintSettings(fx.path, s);
    EXPECT_EQ(s.Header.LineColor, 5);
    EXPECT_TRUE(s.Header.Items.isEmpty());
}

// Central European code pages and the letter conversion.
#include "encoding/uCzech.h"
#include "encoding/uCp1250.h"
#include "core/uErrors.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
// Row r of CzechLetters is the letter at index r here, so the order must match the table: lower
// case then capital, pair by pair.
const QString kLetters = QStringLiteral("áÁčČďĎéÉěĚíÍňŇóÓřŘšŠťŤúÚůŮýÝžŽ");
// Each Convert test encodes this one sentence in its source and target pages and compares the
// results.
const QString kSentence = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy; ŽLUŤOUČKÝ KŮŇ, Ďáblův ŘEV: "
                                         "ŠÍLENĚ ÚDĚSNÝ, Ó NE, ŤAP ŇÉ!");
// These are the four sets with a full code page; csNothing is left out because CodePageToUnicode
// throws for it.
const int kCodePages[] = {csKamenicky, csLatin2, csCP1250, csISO8859_2};
} // namespace

// Every cell of the letter table must be the same letter in its code page: this ties the table of
// Convert and the full code pages together, so a wrong byte in either shows up here.
TEST(CzechCodePages, LetterTableAgreesWithTheCodePages)
{
    // The set constants double as column indexes into each row, so one row holds that letter's
    // byte in every set.
    for (int r = 0; r < CzechLetterCount; ++r) {
        const QChar letter = kLetters[r];
        for (const int set : kCodePages)
            EXPECT_EQ(CodePageToUnicode(set, CzechLetters[r][set]), letter.unicode())
                << "row " << r + 1 << " set " << set;
        // A letter with a canonical decomposition keeps only its base letter, so ž gives z. The
        // csNothing column must hold that plain letter as its byte.
        const QString plain = letter.decompositionTag() == QChar::Canonical ? letter.decomposition().left(1)
                                                                            : QString(letter);
        EXPECT_EQ(QChar(CzechLetters[r][csNothing]), plain[0]) << "row " << r + 1;
    }
}

// Decoding all 256 bytes must give 256 different characters, so no two bytes share a character.
// Encoding them back with '?' as the replacement must rebuild the same bytes.
TEST(CzechCodePages, EveryByteHasOneCharacterAndBack)
{
    for (const int set : kCodePages) {
        QByteArray all;
        for (int b = 0; b < 256; ++b) all += char(b);
        const QString text = DecodeCodePage(set, all);
        EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256) << "set " << set;
        qsizetype bad = 0;
        // bad starts at 0, so the check that it is -1 afterwards shows the encoder writes -1 when
        // nothing had to be replaced.
        EXPECT_EQ(EncodeCodePage(set, text, '?', &bad), all) << "set " << set;
        EXPECT_EQ(bad, -1);
    }
}

// These bytes lie outside the letter table, so they test the rest of each page, in both
// directions.
TEST(CzechCodePages, BytesOutsideTheCzechLetters)
{
    struct Case { int set; unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {csLatin2, 0xE8, u'Ŕ'}, {csLatin2, 0x9E, u'×'}, {csLatin2, 0xC4, u'─'}, {csLatin2, 0xFF, 0x00A0},
        {csKamenicky, 0x8C, u'ľ'}, {csKamenicky, 0x9C, u'Ľ'}, {csKamenicky, 0xAB, u'Ŕ'}, {csKamenicky, 0xAD, u'§'},
        {csKamenicky, 0xC9, u'╔'}, {csKamenicky, 0xE1, u'ß'}, {csKamenicky, 0xFF, 0x00A0},
        {csISO8859_2, 0xA1, u'Ą'}, {csISO8859_2, 0x85, 0x0085}, {csISO8859_2, 0xFF, u'˙'},
        {csCP1250, 0x80, u'€'}, {csCP1250, 0xBE, u'ľ'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CodePageToUnicode(c.set, c.byte), c.ch) << "set " << c.set << " byte " << int(c.byte);
        EXPECT_EQ(UnicodeToCodePage(c.set, c.ch), c.byte);
    }
    // A character a page lacks gives -1. Character 0 maps to byte 0, which is why -1 and not 0
    // marks a failure.
    EXPECT_EQ(UnicodeToCodePage(csLatin2, U'€'), -1);
    EXPECT_EQ(UnicodeToCodePage(csISO8859_2, U'😀'), -1);
    EXPECT_EQ(UnicodeToCodePage(csKamenicky, 0), 0);
    EXPECT_THROW(CodePageToUnicode(csNothing, 0x80), ETavlenError);
}

// Convert between any two code pages gives what encoding the letters in the target page gives.
TEST(CzechConvert, ConvertsTheLettersBetweenAllCodePages)
{
    // Every ordered pair is checked, including a page converted to itself.
    for (const int source : kCodePages)
        for (const int target : kCodePages) {
            const QByteArray from = EncodeCodePage(source, kSentence);
            EXPECT_EQ(Convert(source, target, from), EncodeCodePage(target, kSentence))
                << source << " -> " << target;
        }
}

TEST(CzechConvert, RoundTripAndAccentsLost)
{
    const QByteArray cp1250 = toCp1250(kSentence);
    EXPECT_EQ(Convert(csLatin2, csCP1250, Convert(csCP1250, csLatin2, cp1250)), cp1250);
    // Only the Czech letters lose their accents; digits, € and the guillemets are not in the
    // letter table and keep their Windows-1250 bytes.
    EXPECT_EQ(Convert(csCP1250, csNothing, toCp1250(QStringLiteral("Příliš žluťoučký kůň ŮŽ 50 € «x»"))),
              toCp1250(QStringLiteral("Prilis zlutoucky kun UZ 50 € «x»")));
    // „Nothing“ has only ASCII letters: converting from it never changes a byte
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    for (int target = 0; target < CzechCharSetCount; ++target) EXPECT_EQ(Convert(csNothing, target, all), all);
}

// For every pair of sets, a byte that is not one of the source's letters comes through unchanged.
TEST(CzechConvert, OtherBytesPassThrough)
{
    for (int source = 0; source < CzechCharSetCount; ++source) {
        QSet<unsigned char> letters;
        for (int r = 0; r < CzechLetterCount; ++r) letters.insert(CzechLetters[r][source]);
        for (int target = 0; target < CzechCharSetCount; ++target)
            for (int b = 0; b < 256; ++b) {
                const QByteArray in(1, char(b));
                // Only high bytes that are source letters are skipped. ASCII bytes are always
                // checked, and csNothing's letters are ASCII, so they must pass unchanged too.
                if (b >= 0x80 && letters.contains(static_cast<unsigned char>(b))) continue;
                EXPECT_EQ(Convert(source, target, in), in) << source << "->" << target << " byte " << b;
            }
    }
    // ž of ISO 8859-2 is ľ in Windows-1250, not a Czech letter there
    EXPECT_EQ(Convert(csCP1250, csISO8859_2, QByteArray("\xBE")), QByteArray("\xBE"));
    // In the other direction 0xBE is ž of ISO 8859-2, so it becomes ž's Windows-1250 byte.
    EXPECT_EQ(Convert(csISO8859_2, csCP1250, QByteArray("\xBE")), QByteArray("\x9E"));
    // Set numbers outside 0 to 4, the range the tag table uses, throw, whether they are the source
    // or the target.
    EXPECT_THROW(Convert(5, 3, QByteArray("x")), ETavlenError);
    EXPECT_THROW(Convert(3, -1, QByteArray("x")), ETavlenError);
}

// The QStringView overload maps the text through Windows-1250 bytes, converts them and decodes
// them back. Characters with no Windows-1250 byte are kept as they are.
TEST(CzechConvert, UnicodeTextConvertsThroughWindows1250)
{
    // characters Windows-1250 cannot hold are left alone
    EXPECT_EQ(Convert(csCP1250, csNothing, QStringView(u"Žluť 😀 € Ω")), QStringLiteral("Zlut 😀 € Ω"));
    // Latin2 bytes shown through Windows-1250: "ž" is 0xA7 in 852, which Windows-1250 shows as "§"
    EXPECT_EQ(Convert(csLatin2, csCP1250, QStringView(u"\u00A7\u00A6")), QStringLiteral("žŽ"));
    EXPECT_EQ(Convert(csCP1250, csLatin2, QStringView(u"žŽ")), QStringLiteral("\u00A7\u00A6"));
}

TEST(CzechConvert, CommandTags)
{
    struct Case { int tag; int source; int target; };
    const Case cases[] = {
        {10031000, 3, 0}, {10031001, 3, 1}, {10031002, 3, 2}, {10031004, 3, 4}, {10011000, 1, 0},
        {10011003, 1, 3}, {10011002, 1, 2}, {10011004, 1, 4}, {10021000, 2, 0}, {10021003, 2, 3},
        {10021001, 2, 1}, {10021004, 2, 4}, {10041000, 4, 0}, {10041003, 4, 3}, {10041001, 4, 1},
        {10041002, 4, 2},
    };
    // ConvertTag and DecodeConvertTag must invert each other for every pair listed.
    for (const Case &c : cases) {
        int s = -1, t = -1;
        ASSERT_TRUE(DecodeConvertTag(c.tag, &s, &t)) << c.tag;
        EXPECT_EQ(s, c.source);
        EXPECT_EQ(t, c.target);
        EXPECT_EQ(ConvertTag(c.source, c.target), c.tag);
    }
    // Invalid tags return false without needing the out pointers, so null is passed for them here.
    EXPECT_FALSE(DecodeConvertTag(0, nullptr, nullptr));
    EXPECT_FALSE(DecodeConvertTag(10051000, nullptr, nullptr));
    EXPECT_FALSE(DecodeConvertTag(10030999, nullptr, nullptr));
}

// Each command's tag names the sets its caption names.
TEST(CzechConvert, CommandTableMatchesCaptions)
{
    // Indexed by set number, so names[s] and names[t] spell out the sets that the tag decodes to.
    const QString names[CzechCharSetCount] = {QStringLiteral("„Nothing“"), QStringLiteral("Kameničtí"),
                                              QStringLiteral("Latin2"), QStringLiteral("CP1250"),
                                              QStringLiteral("ISO 8859-2")};
    QSet<int> tags;
    for (const TConvertCommand &c : ConvertCommands) {
        int s = -1, t = -1;
        ASSERT_TRUE(DecodeConvertTag(c.Tag, &s, &t)) << c.ActionName;
        EXPECT_NE(s, t);
        EXPECT_EQ(QString::fromUtf8(c.Caption), QStringLiteral("Convert text from %1 to %2").arg(names[s], names[t]))
            << c.ActionName;
        tags.insert(c.Tag);
    }
    // A set as large as the command count means no two commands share a tag.
    EXPECT_EQ(tags.size(), ConvertCommandCount);
    // The encoding-mode commands must be stored in mode order, so that index i is mode i.
    for (int i = 0; i < EncodingModeCommandCount; ++i) EXPECT_EQ(EncodingModeCommands[i].Mode, i);
}

// Modes 0 to 3 map to the four code pages in this order. Modes 4 and 5 have none, and 6, which
// DecodeFileText rejects as unknown, also gives -1 instead of throwing.
TEST(CzechCodePages, EncodingModes)
{
    EXPECT_EQ(CodePageOfEncodingMode(0), csCP1250);
    EXPECT_EQ(CodePageOfEncodingMode(1), csLatin2);
    EXPECT_EQ(CodePageOfEncodingMode(2), csKamenicky);
    EXPECT_EQ(CodePageOfEncodingMode(3), csISO8859_2);
    EXPECT_EQ(CodePageOfEncodingMode(4), -1);
    EXPECT_EQ(CodePageOfEncodingMode(5), -1);
    EXPECT_EQ(CodePageOfEncodingMode(6), -1);
}

// Loading and saving a document's text in the six encoding modes.
#include "encoding/uFileText.h"
#include "encoding/uCp1250.h"
#include "encoding/uUnicode.h"
#include "core/uErrors.h"
#include "resources/uMessages.h"
#include "support/TempProgramDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
// This returns every file in encoding/data; the round-trip test requires at least ten of them.
QStringList fixtures()
{
    return QDir(TestDataPath(QStringLiteral("encoding/data"))).entryList(QDir::Files);
}

// This turns a UTF-16 literal into the UTF-8 bytes that TFileText.Text holds.
QByteArray u8(const char16_t *s) { return QStringView(s).toUtf8(); }
} // namespace

// The rule of all file handling: a file opened and saved again without edits comes back byte for
// byte, whatever the mode and whatever the file holds.
TEST(FileText, UneditedRoundTripInEveryMode)
{
    const QStringList names = fixtures();
    ASSERT_GE(names.size(), 10);
    for (const QString &name : names) {
        const QByteArray bytes = ReadTestData(QStringLiteral("encoding/data/") + name);
        // Every fixture goes through every mode, including modes that do not fit the file. The
        // decoder has to keep whatever it cannot read (raw bytes, Tail) so that the encoder can
        // reproduce it.
        for (int mode = 0; mode < EncodingModeCount; ++mode) {
            const TFileText text = DecodeFileText(bytes, mode);
            TUnencodable u;
            EXPECT_EQ(EncodeFileText(text, mode, &u), bytes) << name.toStdString() << " mode " << mode;
            // Nothing may count as unencodable, whether reported by the encoder or found by
            // FindUnencodable in the decoded text.
            EXPECT_FALSE(u.Any()) << name.toStdString() << " mode " << mode;
            EXPECT_FALSE(FindUnencodable(text.Text, mode).Any()) << name.toStdString() << " mode " << mode;
        }
    }
}

TEST(FileText, LineBreaksAndFinalBreak)
{
    // The text never includes the final break; only one is removed, so "\n\n" keeps a "\n". The
    // style is the one kind of break used throughout, final break included, or Windows when the
    // breaks are mixed or absent: "a\nb\r" gives Windows, "a\nb" gives Unix.
    struct Case { QByteArray bytes; QByteArray text; int style; int finalBreak; };
    const Case cases[] = {
        {"a\nb\n", "a\nb", flbUnix, flbUnix},
        {"a\r\nb\r\n", "a\r\nb", flbWindows, flbWindows},
        {"a\rb\r", "a\rb", flbMac, flbMac},
        {"a\nb", "a\nb", flbUnix, flbNone},
        {"a\r\nb\n", "a\r\nb", flbWindows, flbUnix},
        {"a\nb\r", "a\nb", flbWindows, flbMac},
        {"abc", "abc", flbWindows, flbNone},
        {"", "", flbWindows, flbNone},
        {"\n\n", "\n", flbUnix, flbUnix},
        {QByteArray("a\0b\0", 4), QByteArray("a\0b\0", 4), flbWindows, flbNone}, // NUL is no line break
    };
    for (const Case &c : cases)
        for (const int mode : {0, 2, 5}) {
            const TFileText t = DecodeFileText(c.bytes, mode);
            EXPECT_EQ(t.Text, c.text) << c.bytes.toHex().constData() << " mode " << mode;
            EXPECT_EQ(t.LineBreakStyle, c.style) << c.bytes.toHex().constData();
            EXPECT_EQ(t.FinalLineBreak, c.finalBreak) << c.bytes.toHex().constData();
            EXPECT_FALSE(t.HadBom);
            EXPECT_FALSE(t.HasInvalidBytes);
        }
}

// Modes 1 to 3 decode with the whole code page, not only the Czech letters.
TEST(FileText, CodePageModesDecodeEveryByte)
{
    // Each mode reads its bytes through the whole code page, including box drawing and non-Czech
    // letters, and writes the same bytes back.
    struct Case { int mode; QByteArray bytes; const char16_t *text; };
    const Case cases[] = {
        {emNone, "\x9A\x80\xBE", u"š€ľ"},
        {emLatin2, "\xE7\xE8\xA7\xC9", u"šŔž╔"},
        {emKamenicky, "\xA8\xAB\x91\xC9", u"šŔž╔"},
        {emISO8859_2, "\xB9\xC0\xBE\xA1", u"šŔžĄ"},
    };
    for (const Case &c : cases) {
        const TFileText t = DecodeFileText(c.bytes, c.mode);
        EXPECT_EQ(t.Text, u8(c.text)) << "mode " << c.mode;
        EXPECT_EQ(EncodeFileText(t, c.mode), c.bytes);
    }
    // A real code page 852 fixture must decode in Latin2 mode to the start of the sentence.
    const QByteArray czech = ReadTestData(QStringLiteral("encoding/data/czech-cp852.txt"));
    EXPECT_TRUE(DecodeFileText(czech, emLatin2).Text.startsWith(u8(u"Příliš žluťoučký kůň")));
}

TEST(FileText, UnicodeModes)
{
    // A UTF-8 mark is stripped and recorded. Invalid UTF-8 stays in Text as raw bytes, flagged.
    // UTF-16 without a mark is still read little-endian. A lone high surrogate becomes its
    // three-byte form, flagged. Two zero bytes make a NUL character. An odd final byte goes to
    // Tail, not to Text.
    struct Case { int mode; QByteArray bytes; QByteArray text; bool bom; bool invalid; QByteArray tail; };
    const Case cases[] = {
        {emUTF8, "\xEF\xBB\xBF" "a\r\n", "a", true, false, {}},
        {emUTF8, "\xC5\xA1", "\xC5\xA1", false, false, {}},
        {emUTF8, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", false, false, {}},
        {emUTF8, "bad\x80", "bad\x80", false, true, {}},
        {emUnicode, QByteArray("\xFF\xFE" "a\0\n\0", 6), "a", true, false, {}},
        {emUnicode, QByteArray("a\0", 2), "a", false, false, {}},
        {emUnicode, QByteArray("\xFF\xFE\x61\x01", 4), "\xC5\xA1", true, false, {}},
        {emUnicode, QByteArray("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80", false, false, {}},
        {emUnicode, QByteArray("\x00\xD8", 2), "\xED\xA0\x80", false, true, {}},
        {emUnicode, QByteArray("\0\0", 2), QByteArray("\0", 1), false, false, {}},
        {emUnicode, QByteArray("\xFF\xFE" "a\0X", 5), "a", true, true, "X"},
    };
    for (const Case &c : cases) {
        const TFileText t = DecodeFileText(c.bytes, c.mode);
        EXPECT_EQ(t.Text, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(t.HadBom, c.bom) << c.bytes.toHex().constData();
        EXPECT_EQ(t.HasInvalidBytes, c.invalid) << c.bytes.toHex().constData();
        EXPECT_EQ(t.Tail, c.tail) << c.bytes.toHex().constData();
    }
}

// What a mode cannot hold is reported before anything is written, and replaced in the bytes.
TEST(FileText, UnencodableCharacters)
{
    // Count counts every occurrence, while Characters lists each distinct character once in the
    // order it first appears: two € give a count of 2 and one entry.
    struct Case { int mode; const char16_t *text; QByteArray bytes; qsizetype count; QList<char32_t> chars; };
    const Case cases[] = {
        {emNone, u"a😀b", "a?b", 1, {U'😀'}},
        {emLatin2, u"€ š €", "? \xE7 ?", 2, {U'€'}},
        {emKamenicky, u"ą ß", "? \xE1", 1, {U'ą'}},
        {emISO8859_2, u"ŠŤŽ “x”", "\xA9\xAB\xAE ?x?", 2, {U'“', U'”'}},
        {emUTF8, u"😀", "\xF0\x9F\x98\x80", 0, {}},
    };
    for (const Case &c : cases) {
        TFileText t;
        t.Text = u8(c.text);
        TUnencodable u;
        EXPECT_EQ(EncodeFileText(t, c.mode, &u), c.bytes) << "mode " << c.mode;
        EXPECT_EQ(u.Count, c.count) << "mode " << c.mode;
        EXPECT_EQ(u.Characters, c.chars) << "mode " << c.mode;
        // The scan must agree with the encoder on count and first offset, so a caller can warn
        // before any bytes are written.
        const TUnencodable found = FindUnencodable(t.Text, c.mode);
        EXPECT_EQ(found.Count, u.Count);
        EXPECT_EQ(found.FirstOffset, u.FirstOffset);
    }
    // a byte that is not UTF-8 cannot go into UTF-16 or a code page
    TFileText raw;
    raw.Text = "ok\x80";
    TUnencodable u;
    // A raw 0x80 is written to UTF-16 as U+FFFD (FD FF little-endian). FirstOffset is 2, its byte
    // offset in Text.
    EXPECT_EQ(EncodeFileText(raw, emUnicode, &u), QByteArray("o\0k\0\xFD\xFF", 6));
    EXPECT_EQ(u.FirstOffset, 2);
    EXPECT_EQ(UnencodableDescription(u), QStringLiteral("byte 0x80"));
    EXPECT_EQ(EncodeFileText(raw, emNone, &u), QByteArray("ok?"));
    // u is reused from the previous call, yet Count is 1, so every call starts it afresh.
    EXPECT_EQ(u.Count, 1);
    TFileText euro;
    euro.Text = u8(u"€");
    EncodeFileText(euro, emLatin2, &u);
    // A character is described by its quoted glyph and code point; a raw byte, by its hex value.
    EXPECT_EQ(UnencodableDescription(u), QStringLiteral("„€“ (U+20AC)"));
}

TEST(FileText, NewDocumentsAndChangedBreaks)
{
    // a new document: Unix breaks, no final break, no mark in UTF-8 unless asked for, the mark in
    // UTF-16 always
    TFileText t = NewFileText(emUTF8);
    EXPECT_EQ(t.LineBreakStyle, flbUnix);
    EXPECT_FALSE(t.HadFinalLineBreak());
    t.Text = "a\nb";
    EXPECT_EQ(EncodeFileText(t, emUTF8), QByteArray("a\nb"));
    t = NewFileText(emUTF8, true);
    t.Text = "a\nb";
    // With the mark requested, a new UTF-8 document writes EF BB BF before the text.
    EXPECT_EQ(EncodeFileText(t, emUTF8), QByteArray("\xEF\xBB\xBF" "a\nb"));
    EXPECT_FALSE(NewFileText(emNone, true).HadBom) << "a code page has no mark";
    // UTF-16 gets the mark even when it is not requested; a code page never gets one.
    EXPECT_TRUE(NewFileText(emUnicode, false).HadBom);
    t = NewFileText(emUnicode);
    t.Text = u8(u"š");
    EXPECT_EQ(EncodeFileText(t, emUnicode), QByteArray("\xFF\xFE\x61\x01", 4));
    t = NewFileText(emNone);
    t.Text = "x";
    EXPECT_EQ(EncodeFileText(t, emNone), QByteArray("x"));

    // the final break is written as the document now has it
    TFileText loaded = DecodeFileText("a\nb\n", emUnicode);
    loaded.FinalLineBreak = flbWindows;
    loaded.Text = "a\r\nb";
    EXPECT_EQ(EncodeFileText(loaded, emUnicode), QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12));
}

TEST(FileText, UnknownModes)
{
    // Decoding and encoding must each throw for a mode outside 0 to 5, with the message for their
    // own direction; ADD_FAILURE is reached only when nothing was thrown.
    for (const int mode : {-1, 6, 255}) {
        try {
            DecodeFileText("x", mode);
            ADD_FAILURE() << "no error for " << mode;
        } catch (const ETavlenError &e) {
            EXPECT_EQ(e.Message(), Msg(msg::FileWasNotConverted));
        }
        try {
            EncodeFileText(TFileText(), mode);
            ADD_FAILURE() << "no error for " << mode;
        } catch (const ETavlenError &e) {
            EXPECT_EQ(e.Message(), Msg(msg::FileWasNotSaved));
        }
    }
}

TEST(FileText, Utf8ModeReadsWhatIsNotUtf8AsWindows1250)
{
    const QByteArray czech = QByteArray::fromHex("8a8d8e9a9d9ee8") + "\r\n"; // ŠŤŽšťžč in Windows-1250
    const struct {
        QByteArray bytes;
        int mode;
        int used;
        QByteArray text; // as the editor holds it (UTF-8, without the final break)
    } cases[] = {
        {"plain ascii\n", emUTF8, emUTF8, "plain ascii"},
        {"\xc5\xa0kola \xf0\x9f\x98\x80\n", emUTF8, emUTF8, "\xc5\xa0kola \xf0\x9f\x98\x80"},
        {czech, emUTF8, emNone, "\xc5\xa0\xc5\xa4\xc5\xbd\xc5\xa1\xc5\xa5\xc5\xbe\xc4\x8d"},
        // With the UTF-8 mark the file says it is UTF-8: its stray bytes are kept as they are.
        {QByteArray("\xef\xbb\xbf") + "a\xff", emUTF8, emUTF8, "a\xff"},
        // Other modes never fall back.
        {czech, emNone, emNone, "\xc5\xa0\xc5\xa4\xc5\xbd\xc5\xa1\xc5\xa5\xc5\xbe\xc4\x8d"},
        {QByteArray("a\0", 2), emUnicode, emUnicode, "a"},
    };
    // Invalid UTF-8 without a mark falls back to Windows-1250 and reports emNone as the mode used.
    // With a mark, or in any other mode, the requested mode stays.
    for (const auto &c : cases) {
        int used = -1;
        const TFileText t = DecodeFileTextOrCp1250(c.bytes, c.mode, &used);
        EXPECT_EQ(used, c.used) << c.bytes.toHex().constData();
        EXPECT_EQ(t.Text, c.text) << c.bytes.toHex().constData();
        // Written back in the mode it was read in: the same bytes.
        EXPECT_EQ(EncodeFileText(t, used), c.bytes) << c.bytes.toHex().constData();
    }
    // Every byte comes back, the five Windows-1250 leaves unassigned among them.
    QByteArray all;
    // Bytes 1 to 255 are not valid UTF-8 together, so the fallback is taken, and each byte must
    // still survive the round trip.
    for (int b = 1; b < 256; ++b) all.append(char(b));
    int used = -1;
    const TFileText t = DecodeFileTextOrCp1250(all, emUTF8, &used);
    EXPECT_EQ(used, emNone);
    EXPECT_EQ(EncodeFileText(t, used), all);
}

TEST(FileText, ModeOfTheSystemsCodeset)
{
    // Only UTF-8 spellings, in any case and with or without the hyphen, select UTF-8. Every other
    // codeset, and an empty one, gives emNone, whose short name is Windows-1250.
    EXPECT_EQ(EncodingModeForCodeset("UTF-8"), emUTF8);
    EXPECT_EQ(EncodingModeForCodeset("utf8"), emUTF8);
    EXPECT_EQ(EncodingModeForCodeset("ANSI_X3.4-1968"), emNone);
    EXPECT_EQ(EncodingModeForCodeset("ISO-8859-2"), emNone);
    EXPECT_EQ(EncodingModeForCodeset(QByteArray()), emNone);
    EXPECT_EQ(EncodingShortName(emUTF8), QStringLiteral("UTF-8"));
    EXPECT_EQ(EncodingShortName(emNone), QStringLiteral("Windows-1250"));
}

// Decoding a file piece by piece gives what decoding it whole gives, wherever the pieces are cut:
// inside a character, a surrogate pair, the mark or the final line break.
TEST(FileText, PiecewiseDecodingMatchesWholeDecoding)
{
    // These files put piece cuts inside a mark, a multibyte character, a surrogate pair, a CR LF
    // and an odd UTF-16 byte.
    const QList<QByteArray> files = {
        QByteArray(),
        QByteArray("a"),
        QByteArray("\r\n"),
        QByteArray("line\r\nline\n\n"),
        QByteArray("ends\n\r"),
        QByteArray("x\r\r\n\r\n"),
        QByteArray("\xEF\xBB\xBFmark\xC5\xBE\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"), // mark, ž, €, 😀
        QByteArray("\xEF\xBB"),                                                // half a mark
        QByteArray("bad \xC5 byte \xE2\x82 cut \xF0\x9F"),                     // invalid and cut sequences
        QByteArray("\xFF\xFEh\x00\x3D\xD8\x00\xDE\r\x00\n\x00", 12),           // UTF-16: mark, h, 😀, CR LF
        QByteArray("\x3D\xD8x\x00\x00\xDC", 6),                                // lone surrogates
        QByteArray("odd\x00z", 5),
        QByteArray("\x80\x8A\x9A\xE8\xF8\xFF k\xF3" "d\r"),                       // code page letters
    };
    for (int mode = 0; mode < EncodingModeCount; ++mode)
        for (const QByteArray &file : files)
            for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), qsizetype(64)}) {
                SCOPED_TRACE(QString("mode %1, piece %2, file %3").arg(mode).arg(piece).arg(QString(file.toHex())).toStdString());
                const TFileText whole = DecodeFileText(file, mode);
                TFileTextDecoder decoder(mode);
                QByteArray text;
                const auto sink = [&text](QByteArrayView v) { text.append(v); };
                QByteArray pending;
                qsizetype at = 0;
                // Decode returns how many bytes it consumed. An unfinished sequence stays in
                // pending and is joined by the next piece; for example, with one-byte pieces
                // "\xEF\xBB" stays pending until last is set.
                for (;;) {
                    pending.append(file.mid(at, piece));
                    at += piece;
                    // last tells the decoder that no more bytes will come, so it has to settle
                    // whatever is still pending: Tail, invalid bytes and the final break.
                    const bool last = at >= file.size();
                    const qsizetype used = decoder.Decode(pending, last, sink);
                    pending.remove(0, used);
                    if (last) break;
                }
                // After the last call nothing may be left unconsumed.
                EXPECT_TRUE(pending.isEmpty());
                EXPECT_EQ(text, whole.Text);
                const TFileText &f = decoder.Format();
                EXPECT_EQ(f.LineBreakStyle, whole.LineBreakStyle);
                EXPECT_EQ(f.FinalLineBreak, whole.FinalLineBreak);
                EXPECT_EQ(f.HadBom, whole.HadBom);
                EXPECT_EQ(f.HasInvalidBytes, whole.HasInvalidBytes);
                EXPECT_EQ(f.Tail, whole.Tail);
            }
    // Constructing the decoder checks the mode, so a mode past the last one throws at once.
    EXPECT_THROW(TFileTextDecoder{EncodingModeCount}, ETavlenError);
}

// The final line break of every style is written after the text in every kind of mode, the same
// whether the bytes come whole or in pieces; in UTF-8 the pieces hand out the text itself.
TEST(FileText, FinalBreakOfEveryStyleInEveryKindOfMode)
{
    // The text holds a ž, which takes two bytes in UTF-8 and one in Windows-1250, and an inner
    // break, so every final break follows a line of text.
    const QByteArray text = u8(u"a\u017e\nb");
    const struct {
        int style;
        const char *lineBreak;
    } breaks[] = {{flbWindows, "\r\n"}, {flbUnix, "\n"}, {flbMac, "\r"}, {flbNone, ""}};
    const struct {
        const char *name;
        int mode;
        bool bom;
        QByteArray (*encode)(QStringView);
    } modes[] = {
        {"UTF-8", emUTF8, false, [](QStringView s) { return s.toUtf8(); }},
        {"UTF-8 with mark", emUTF8, true, [](QStringView s) { return QByteArray(Utf8Bom) + s.toUtf8(); }},
        {"UTF-16", emUnicode, true,
         [](QStringView s) {
             // This writes the FF FE mark, then each UTF-16 unit's two bytes as they are stored in
             // memory.
             QByteArray out("\xff\xfe", 2);
             for (QChar c : s) out += QByteArray(reinterpret_cast<const char *>(&c), 2);
             return out;
         }},
        {"Windows-1250", emNone, false, [](QStringView s) { return toCp1250(s); }},
    };
    for (const auto &m : modes)
        for (const auto &b : breaks) {
            SCOPED_TRACE(std::string(m.name) + " style " + std::to_string(b.style));
            TFileText t;
            t.Text = text;
            t.HadBom = m.bom;
            t.FinalLineBreak = b.style;
            // The expected bytes come from encoding the text with the break attached, so the break
            // takes the mode's form, for example four bytes for CR LF in UTF-16.
            const QByteArray expected = m.encode(QString::fromUtf8(text) + QString::fromLatin1(b.lineBreak));
            EXPECT_EQ(EncodeFileText(t, m.mode), expected);
            QByteArray pieces;
            bool textHandedOut = false;
            EncodeFileTextPieces(t, m.mode, [&](QByteArrayView piece) {
                // A piece that points into t.Text's own buffer shows the text was handed out
                // without being copied; only UTF-8 may do this, since the other modes must
                // convert.
                textHandedOut = textHandedOut || piece.data() == t.Text.constData();
                pieces += piece;
            });
            EXPECT_EQ(pieces, expected);
            EXPECT_EQ(textHandedOut, m.mode == emUTF8);
            // Decoding the bytes back strips the break again and restores its style as
            // FinalLineBreak.
            const TFileText back = DecodeFileText(expected, m.mode);
            EXPECT_EQ(back.Text, text);
            EXPECT_EQ(back.FinalLineBreak, b.style);
        }
}

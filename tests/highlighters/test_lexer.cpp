// The Scintilla bridge on a real (offscreen) edit control: styles, incremental restyling that stops
// when the range states agree, and colours that follow the attributes.
#include "highlighters/ui/uSynScintillaLexer.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uSettings.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

namespace {
// The style of every byte as a full styling from scratch gives it.
QByteArray expectedStyles(const TSynCustomHighlighter &h, const QByteArray &utf8)
{
    QByteArray styles;
    // Splitting on '\n' keeps a final empty piece when the text ends with a newline, so every line
    // gets its range state computed; a '\r' before the '\n' is chopped so the tokenizer never sees
    // it.
    const QList<QByteArray> lines = utf8.split('\n');
    int range = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines[l];
        const bool cr = line.endsWith('\r');
        if (cr) line.chop(1);
        const QString text = QString::fromUtf8(line);
        TSynTokenList tokens;
        // Each line starts in the range state the previous line ended in, as a full styling from
        // the top passes it on; the first line starts at 0.
        range = h.TokenizeLine(text, range, tokens);
        int last = 0;
        for (const TSynToken &t : tokens) {
            // Token positions count UTF-16 units while Scintilla styles bytes, so the token's text
            // is re-encoded to count its bytes: a two-byte UTF-8 character is one unit but two
            // bytes, and a four-byte character is two units and four bytes.
            const int bytes = int(text.mid(t.Start, t.Length).toUtf8().size());
            last = TSynScintillaLexer::StyleOf(t.Attribute);
            styles.append(QByteArray(bytes, char(last)));
        }
        // The line-end bytes take the style of the line's last token, or 0 on a line with no
        // tokens: the chopped '\r' if there was one, plus the '\n' that every line but the last
        // has. For "a;\r\n" that is two bytes.
        const int eol = (cr ? 1 : 0) + (l + 1 < lines.size() ? 1 : 0);
        styles.append(QByteArray(eol, char(last)));
    }
    return styles;
}

// Each test gets a fresh highlighter module and edit control; use() hands a new lexer to the
// editor, and tests that switch language detach and delete it before the next use().
struct Editor : ::testing::Test {
    TdmHighlighters dm;
    QsciScintilla editor;
    TSynScintillaLexer *lexer = nullptr;
    void use(const char *component)
    {
        // The lexer wraps the highlighter the module finds under that component name.
        lexer = new TSynScintillaLexer(dm.FindComponent(QLatin1String(component)), &editor);
        editor.setLexer(lexer);
    }
    QByteArray text() const
    {
        // SCI_GETTEXT writes the text plus a terminating NUL, so the buffer is one byte longer and
        // the NUL is chopped, leaving exactly the document's bytes, including any invalid UTF-8.
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray bytes(length + 1, '\0');
        editor.SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, bytes.data());
        bytes.chop(1);
        return bytes;
    }
    void setBytes(const QByteArray &bytes) { editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData()); }
    // An end of -1 makes SCI_COLOURISE style through to the end of the document.
    void styleAll() { editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1); }
    // Styles up to the end of a line, as painting the lines on screen does.
    void styleTo(int line)
    {
        // Stops at the line's end position, so the lines after it are left for a later styling.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0,
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    }
    QByteArray styles() const
    {
        const QByteArray t = text();
        QByteArray s(t.size(), '\0');
        for (qsizetype i = 0; i < t.size(); ++i)
            s[i] = char(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(i)) & 0xff);
        return s;
    }
    void insert(long pos, const char *what) { editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, pos, what); }
};
} // namespace

TEST_F(Editor, StylesBytesIncludingMultiByteCharacters)
{
    use("SynCppSyn");
    // The text mixes two- and four-byte UTF-8 characters, a '\r\n' line end and no final newline,
    // so the byte counting in expectedStyles is exercised in each case.
    setBytes("/* \xc4\x8d\xc3\xa1 */ int x;\n\xf0\x9f\x98\x80 = \"\xc5\xa1\"; // end\r\nreturn 0;");
    styleAll();
    EXPECT_EQ(styles(), expectedStyles(*lexer->Highlighter(), text()));
    const TSynCustomHighlighter *h = lexer->Highlighter();
    // indexOf on the byte array gives a byte position, which is what SCI_GETSTYLEAT takes.
    const long intPos = text().indexOf("int");
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, intPos) & 0xff,
              TSynScintillaLexer::StyleOf(h->AttributeIndex(QStringLiteral("Reserved word"))));
    // Bytes that are not UTF-8 (a file read in another encoding) are styled without harm.
    setBytes("\xff\xfe\x80 int y; /* \xc4 */\nint z;\n\xe2\x82");
    styleAll();
    // Styling must reach the end even though some lines are not valid UTF-8, and the reserved word
    // on the following line shows the range state still carries across them.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long zPos = text().indexOf("int z");
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, zPos) & 0xff,
              TSynScintillaLexer::StyleOf(h->AttributeIndex(QStringLiteral("Reserved word"))));
}

TEST_F(Editor, RandomEditsAlwaysEndAsAFullRestyle)
{
    // Four highlighters, one of them combining several schemes, each take 150 random edits from
    // the same starting text.
    for (const char *component : {"SynCppSyn", "SynPerlSyn", "SynMultiHTMLSyn", "SynPythonSyn"}) {
        use(component);
        QByteArray start;
        for (int i = 0; i < 40; ++i)
            start += "int a" + QByteArray::number(i) + " = 1; /* c */ s = \"x\"; <p class=\"y\"><?php $v ?>\n";
        setBytes(start);
        styleAll();
        // A fixed seed replays the same edits on every run, so the edit number in a failure
        // message reproduces it.
        QRandomGenerator rng(7);
        // The snippets open and close comments, strings, embedded schemes and multi-line
        // constructs, so edits change range states across many lines; the last one is a two-byte
        // UTF-8 character.
        const char *snippets[] = {"/*", "*/", "\n", "\"", "x", "<?php ", "?>", "<script>", "'''", "\r\n", "#", "=pod\n",
                                  "\xc4\x8d"};
        for (int edit = 0; edit < 150; ++edit) {
            const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            long pos = long(rng.bounded(quint32(length + 1)));
            // Keep positions on character boundaries.
            pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, pos + 1 > length ? length : pos + 1);
            // About a third of the edits delete a short range once the text is long enough; the
            // end is snapped forward to a character boundary too.
            if (rng.bounded(3) == 0 && length > 10) {
                const long end = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, std::min(length, pos + long(rng.bounded(6))));
                editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, pos, end - pos);
            } else {
                insert(pos, snippets[rng.bounded(quint32(std::size(snippets)))]);
            }
            // Sometimes only the lines on screen are styled before the next edit.
            const long lines = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
            if (rng.bounded(2) == 0) {
                styleTo(int(rng.bounded(quint32(lines))));
                // Half of these partial stylings go straight to the next edit, leaving the
                // document partly styled while it changes again.
                if (rng.bounded(2) == 0) continue;
            }
            // Styles are compared only after a full styling, so every partial restyle must leave
            // state that the next one continues from correctly.
            styleAll();
            ASSERT_EQ(styles(), expectedStyles(*lexer->Highlighter(), text())) << component << " edit " << edit;
        }
        // Detaching before deleting keeps the editor from holding a deleted lexer until use()
        // installs the next one.
        editor.setLexer(nullptr);
        delete lexer;
        lexer = nullptr;
    }
}

TEST_F(Editor, RestyleStopsWhenTheRangesAgree)
{
    use("SynCppSyn");
    QByteArray big;
    // With 20000 lines, a restyle of everything stands out clearly from a restyle of a line or two
    // in the LinesTokenized count.
    for (int i = 0; i < 20000; ++i) big += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    setBytes(big);
    styleAll();
    // Typing one character on the first line, then painting the first screen, restyles a line or two.
    qint64 before = lexer->LinesTokenized();
    insert(0, "x");
    styleTo(40);
    EXPECT_LE(lexer->LinesTokenized() - before, 2);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // Opening a comment changes every following line; closing it at once stops early again.
    insert(0, "/*");
    styleTo(40);
    const int comment = TSynScintillaLexer::StyleOf(lexer->Highlighter()->AttributeIndex(QStringLiteral("Comment")));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 30)) & 0xff, comment);
    styleAll();
    EXPECT_EQ(styles(), expectedStyles(*lexer->Highlighter(), text()));
    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0, 2);
    before = lexer->LinesTokenized();
    styleAll();
    EXPECT_EQ(styles(), expectedStyles(*lexer->Highlighter(), text()));
    // Undoing the comment restyles everything once (each line's state changed back).
    EXPECT_GE(lexer->LinesTokenized() - before, 20000);
}

TEST_F(Editor, CurrentHighlighterFollowsTheCaretLinesScheme)
{
    use("SynMultiHTMLSyn");
    setBytes("<p>\n<?php\n$x = 1;\n?>\n<script>\nvar a;\n</script>\n");
    styleAll();
    struct Case {
        int line;
        const char *component;
    };
    const Case cases[] = {{0, "SynHTMLSyn"}, {1, "SynPHPSyn"}, {2, "SynPHPSyn"}, {3, "SynHTMLSyn"},
                          {4, "SynJScriptSyn"}, {6, "SynHTMLSyn"}};
    for (const Case &c : cases)
        EXPECT_EQ(lexer->CurrentHighlighter(c.line), dm.FindComponent(QLatin1String(c.component))) << c.line;
    // A plain highlighter is its own; a range naming no scheme gives the default highlighter.
    TSynCustomHighlighter *pas = dm.FindComponent(QStringLiteral("SynPasSyn"));
    EXPECT_EQ(GetCurrentHighLighter(pas, 0x35), pas);
    EXPECT_EQ(GetCurrentHighLighter(dm.SynMultiHTMLSyn(), 0xF), dm.FindComponent(QStringLiteral("SynHTMLSyn")));
    EXPECT_EQ(GetCurrentHighLighter(nullptr, 0), nullptr);
}

TEST_F(Editor, ColoursFollowTheAttributesAndDialectsRestyle)
{
    use("SynSQLSyn");
    setBytes("select a limit 1;");
    styleAll();
    TSynCustomHighlighter *h = lexer->Highlighter();
    const int reserved = h->AttributeIndex(QStringLiteral("Reserved word"));
    // Attribute colours keep red in the low byte, so 0x0000FF is red and 0x00FF00 green, as the
    // lexer's color() and paper() show.
    h->SetAttribute(reserved, 0x0000FF, 0x00FF00, fs::Italic);
    const int style = TSynScintillaLexer::StyleOf(reserved);
    EXPECT_EQ(lexer->color(style), QColor(255, 0, 0));
    EXPECT_EQ(lexer->paper(style), QColor(0, 255, 0));
    EXPECT_TRUE(lexer->font(style).italic());
    // Scintilla also stores the colour with red in the low byte, so read as a QRgb the red
    // foreground shows as blue; this proves the colour reached Scintilla and not just the lexer.
    EXPECT_EQ(QColor(QRgb(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style))), QColor(0, 0, 255)); // BGR
    const long limit = text().indexOf("limit");
    // In the starting dialect "limit" does not get the reserved-word style.
    EXPECT_NE(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, limit) & 0xff, style);
    dm.SynSQLSyn()->SetSQLDialect(3);
    // Changed tables invalidate the styles; changed colours do not.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), 0);
    styleAll();
    // After the restyle under dialect 3, "limit" does get the reserved-word style.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, limit) & 0xff, style);
    EXPECT_EQ(lexer->description(style), QStringLiteral("Reserved word"));
    // A value with bits above the 24 colour bits gives an invalid QColor instead of a colour made
    // from its low bits.
    EXPECT_EQ(TColorToQColor(0x1FFFFFFF).isValid(), false);
    EXPECT_EQ(TColorToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
}

TEST_F(Editor, AttachingAndRemovingAHighlighter)
{
    setBytes("int x; // c");
    TSynCustomHighlighter *cpp = dm.FindComponent(QStringLiteral("SynCppSyn"));
    TSynScintillaLexer *first = AttachHighlighterToEditor(&editor, cpp);
    ASSERT_NE(first, nullptr);
    // Attaching the same highlighter again returns the lexer already in place instead of creating
    // a new one.
    EXPECT_EQ(AttachHighlighterToEditor(&editor, cpp), first);
    EXPECT_EQ(LexerOf(&editor), first);
    styleAll();
    const int reserved = TSynScintillaLexer::StyleOf(cpp->AttributeIndex(QStringLiteral("Reserved word")));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L) & 0xff, reserved);
    // Attaching a different highlighter replaces the lexer.
    TSynScintillaLexer *pas = AttachHighlighterToEditor(&editor, dm.FindComponent(QStringLiteral("SynPasSyn")));
    ASSERT_NE(pas, nullptr);
    EXPECT_EQ(pas->Highlighter(), dm.FindComponent(QStringLiteral("SynPasSyn")));
    // Passing null removes the lexer, and styling falls back to style 0.
    EXPECT_EQ(AttachHighlighterToEditor(&editor, nullptr), nullptr);
    EXPECT_EQ(editor.lexer(), nullptr);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L) & 0xff, 0);
}

TEST(NewDocument, GetsItsHighlighterIconAndSQLFields)
{
    // Calling FreeHighlighters at the start and end keeps the module returned by dmHighlighters()
    // from carrying state between tests.
    FreeHighlighters();
    QsciScintilla editor;
    // Records the file with highlighter ID 15, plain flag 0 and dialect 3, the same fields a
    // dialect choice in the menu stores.
    dmHighlighters()->FileHighlighterDB().AddFile(QStringLiteral("/db/q.sql"), 15, 0, 3);
    const TDocumentHighlighting sql = AssignDocumentHighlighter(&editor, QStringLiteral("/db/q.sql"), -1);
    EXPECT_EQ(LexerOf(&editor)->Highlighter(), dmHighlighters()->SynSQLSyn());
    EXPECT_EQ(sql.Icon, 9);
    EXPECT_EQ(sql.SQLDialect, 3);
    EXPECT_FALSE(sql.PlainSQLChosen);
    // A name that no highlighter's extensions match gets no highlighter, and the editor's lexer is
    // removed.
    const TDocumentHighlighting none = AssignDocumentHighlighter(&editor, QStringLiteral("/src/README"), -1);
    EXPECT_EQ(none.Highlighter, nullptr);
    EXPECT_EQ(none.Icon, 0);
    EXPECT_EQ(editor.lexer(), nullptr);
    FreeHighlighters();
}

TEST_F(Editor, GutterEdgeAndSelectionColours)
{
    TSynCustomHighlighter *cpp = dm.FindComponent(QStringLiteral("SynCppSyn"));
    // Tag holds the highlighter's THighlightRecord; the colours set there come back from Scintilla
    // unchanged, so 0x00112233 reads as 0x112233.
    THighlightRecord &r = *static_cast<THighlightRecord *>(cpp->Tag);
    r.GutterColor = 0x00112233;
    r.RightEdgeColor = 0x00445566;
    SetColorFromHighlighter(&editor, cpp);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, long(QsciScintillaBase::STYLE_LINENUMBER)), 0x112233);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETEDGECOLOUR), 0x445566);
    // Without a highlighter the editor settings give them.
    EditorSettings().Gutter.Color = 0x00010203;
    EditorSettings().Gutter.RightEdgeColor = 0x00040506;
    SetColorFromHighlighter(&editor, nullptr);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, long(QsciScintillaBase::STYLE_LINENUMBER)), 0x010203);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETEDGECOLOUR), 0x040506);
    // Resetting the global editor settings keeps these colours out of later tests.
    EditorSettings() = TEditorRecord();
}

TEST_F(Editor, ColoursReachTheScreen)
{
    // Each language drawn in the edit control shows the colours of its attributes. With
    // TAVLEN_SCREENSHOT_DIR set, the pictures are kept there.
    struct Case {
        const char *component, *sample;
    };
    const Case cases[] = {{"SynCppSyn", "sample.cpp"}, {"SynPasSyn", "pascal.pas"}, {"SynMultiHTMLSyn", "index.html"},
                          {"SynSQLSyn", "sample.sql"}};
    // The control needs a size and must be shown for grab() to paint the text.
    editor.resize(640, 360);
    editor.show();
    for (const Case &c : cases) {
        use(c.component);
        // The samples are found under TAVLEN_SOURCE_DIR, which must be set for the run.
        QFile f(QString::fromLocal8Bit(qgetenv("TAVLEN_SOURCE_DIR")) + QStringLiteral("/tests/highlighters/samples/") +
                QLatin1String(c.sample));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        setBytes(f.readAll());
        // Processing events lets the control style and paint before the grab.
        QCoreApplication::processEvents();
        const QImage shot = editor.grab().toImage();
        QSet<QRgb> colours;
        // Every second pixel in each direction is sampled.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y) & 0xFFFFFF);
        // Text in several attribute colours, not just black on white (anti-aliasing adds shades).
        QSet<QRgb> strong;
        for (QRgb p : colours)
            if (qAbs(qRed(p) - qGreen(p)) > 60 || qAbs(qGreen(p) - qBlue(p)) > 60 || qAbs(qRed(p) - qBlue(p)) > 60)
                strong.insert(p);
        EXPECT_GT(strong.size(), 20) << c.component;
        const QByteArray dir = qgetenv("TAVLEN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(c.component) + QStringLiteral(".png"));
        editor.setLexer(nullptr);
        delete lexer;
        lexer = nullptr;
    }
}

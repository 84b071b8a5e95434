// The block operations on texts with their selection written inline ("[" ... "]", "|").
#include "BlockTestText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString LF = QStringLiteral("\n");

// Runs an operation on a marked text and gives back the marked result ("unchanged" when the
// operation had nothing to do).
template <typename Op>
QString Outcome(const QString &marked, Op op, TSelectionMode mode = TSelectionMode::Normal)
{
    TMarkedText t = ParseMarked(marked, mode);
    const std::optional<TBlockEdit> edit = op(t.Lines, t.Selection);
    if (!edit) return QStringLiteral("unchanged");
    ApplyBlockEdit(t.Lines, *edit, LF);
    return Marked(t.Lines, edit->Selection);
}

TBlockSelection ColumnBlock(int left, int top, int right, int bottom)
{
    TBlockSelection s;
    s.Begin = {left, top};
    s.End = {right, bottom};
    s.Mode = TSelectionMode::Column;
    return s;
}

struct Case {
    const char *input;
    const char *expected;
};

} // namespace

TEST(BlockText, LinesSplitAtEveryKindOfBreakAndEditsKeepTheRest)
{
    EXPECT_EQ(TStringLines::FromText(QStringLiteral("a\r\nb\rc\nd")).Lines(),
              QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(TStringLines::FromText(QStringLiteral("a\n")).Lines(), QStringList({"a", ""}));
    TStringLines lines = TStringLines::FromText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(TextBetween(lines, {2, 1}, {3, 3}, LF), QStringLiteral("ne\ntwo\nth"));
    TBlockEdit edit;
    edit.From = {2, 1};
    edit.To = {3, 3};
    edit.Text = QStringLiteral("X\nY");
    ApplyBlockEdit(lines, edit, LF);
    EXPECT_EQ(PlainText(lines), QStringLiteral("oX\nYree"));
    EXPECT_EQ(EndOfInsertedText({2, 1}, QStringLiteral("X\nYZ"), LF), (TBufferCoord{3, 2}));
}

TEST(BlockCase, ConvertsTheSelectionOnly)
{
    const struct {
        const char *input;
        TCaseChange change;
        const char *expected;
    } cases[] = {
        {"x[abc]def", TCaseChange::Upper, "x[ABC]def"},
        {"x[ab\ncd]y\nzz", TCaseChange::Upper, "x[AB\nCD]y\nzz"},
        {"[ABC Déf\nČŘ]X", TCaseChange::Lower, "[abc déf\nčř]X"},
        // The selection follows a text whose length changed.
        {"[straße] x", TCaseChange::Upper, "[STRASSE] x"},
        {"[ABC]", TCaseChange::Upper, "unchanged"},
        {"ab|c", TCaseChange::Upper, "unchanged"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [&](const ITextLines &l, const TBlockSelection &s) { return ChangeCase(l, s, c.change, LF); }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(BlockCase, ColumnAndLineBlocks)
{
    TStringLines lines(QStringList{"abcd", "ef", "ghij", "klmn"});
    TBlockSelection col = ColumnBlock(2, 1, 4, 3);
    auto edit = ChangeCase(lines, col, TCaseChange::Upper, LF);
    ASSERT_TRUE(edit);
    ApplyBlockEdit(lines, *edit, LF);
    EXPECT_EQ(lines.Lines(), QStringList({"aBCd", "eF", "gHIj", "klmn"}));
    EXPECT_EQ(edit->Selection, col);

    TBlockSelection rows;
    rows.Begin = {3, 2};
    rows.End = {2, 3};
    rows.Mode = TSelectionMode::Line;
    edit = ChangeCase(lines, rows, TCaseChange::Lower, LF);
    ASSERT_TRUE(edit);
    ApplyBlockEdit(lines, *edit, LF);
    EXPECT_EQ(lines.Lines(), QStringList({"aBCd", "ef", "ghij", "klmn"}));
}

TEST(BlockIndent, IndentsSelectedLinesByTabWidth)
{
    const Case cases[] = {
        // A selection ending at column 1 leaves that line alone; a start at column 1 stays there.
        {"[a\nb\n]c", "[  a\n  b\n]c"},
        // Columns inside the lines move with their text; empty lines get no blanks.
        {"x[yz\n\nw]v", "  x[yz\n\n  w]v"},
        // Only the caret's line.
        {"a\nb|c\nd", "a\n  b|c\nd"},
        {"[\n]", "unchanged"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [](const ITextLines &l, const TBlockSelection &s) { return IndentBlock(l, s, 2, LF); }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(BlockIndent, UnindentRemovesOneLevel)
{
    const Case cases[] = {
        // Up to the tab width of spaces, or one tab; lines without indent stay.
        {"[     a\n\t\tb\n c\nd]", "[   a\n\tb\nc\nd]"},
        {"   ab[c\n  d]e", " ab[c\nd]e"},
        {"[a\n b]", "[a\nb]"},
        {"[a\nb]", "unchanged"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [](const ITextLines &l, const TBlockSelection &s) { return UnindentBlock(l, s, 2, LF); }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(BlockIndent, ColumnBlockIndentsAtItsLeftColumn)
{
    TStringLines lines(QStringList{"abcd", "ab", "abcdef"});
    const TBlockSelection col = ColumnBlock(3, 1, 5, 3);
    auto edit = IndentBlock(lines, col, 4, LF);
    ASSERT_TRUE(edit);
    ApplyBlockEdit(lines, *edit, LF);
    EXPECT_EQ(lines.Lines(), QStringList({"ab    cd", "ab", "ab    cdef"}));
    EXPECT_EQ(edit->Selection, ColumnBlock(7, 1, 9, 3));

    // Back again, the block at its old place; the block's right side follows the text.
    const TBlockSelection moved = ColumnBlock(3, 1, 9, 3);
    edit = UnindentBlock(lines, moved, 4, LF);
    ASSERT_TRUE(edit);
    ApplyBlockEdit(lines, *edit, LF);
    EXPECT_EQ(lines.Lines(), QStringList({"abcd", "ab", "abcdef"}));
    EXPECT_EQ(edit->Selection, ColumnBlock(3, 1, 5, 3));
}

TEST(RedundantSpaces, OneLineInEveryCombination)
{
    const struct {
        const char *line;
        bool begin, end, inside;
        const char *expected;
    } cases[] = {
        // Inside keeps the blanks at both ends (as spaces) and leaves one space between words.
        {"    a   b  ", false, false, true, "    a b  "},
        {"\t a  \tb  c\t", false, false, true, "  a \tb c "},
        {"  a  b  ", true, false, false, "a  b  "},
        {"  a  b \t", false, true, false, "  a  b"},
        {" \t a   b  ", true, true, true, "a b"},
        {"   ", false, false, true, "   "},
        {"   ", true, false, false, ""},
        {"", true, true, true, ""},
    };
    for (const auto &c : cases) {
        TSpaceDeletion where;
        where.BeginOfLines = c.begin;
        where.EndOfLines = c.end;
        where.InsideLines = c.inside;
        EXPECT_EQ(DeleteRedundantSpacesInLine(QString::fromUtf8(c.line), where), QString::fromUtf8(c.expected))
            << '"' << c.line << '"' << c.begin << c.end << c.inside;
    }
}

TEST(RedundantSpaces, WidensToWholeLinesAndKeepsTheEndOfText)
{
    TSpaceDeletion inside;
    inside.InsideLines = true;
    const Case cases[] = {
        // The lines the selection touches, all of them; the others stay.
        {"a  b\nc  [d\ne  f]\ng  h", "a  b\n[c d\ne f\n]g  h"},
        // A selection ending at column 1 takes that line too.
        {"a  b\n[c  d\n]e  f\ng  h", "a  b\n[c d\ne f\n]g  h"},
        // The last line of a text without a final break gets none.
        {"x  y\n  a   [b]", "x  y\n[  a b]"},
        {"x  y\n[  a   b\n]", "x  y\n[  a b\n]"},
        // Nothing selected: the whole text, without a question.
        {"a  b|\nc  d\n", "[a b\nc d\n]"},
        {"[a b]", "unchanged"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [&](const ITextLines &l, const TBlockSelection &s) {
                          return DeleteRedundantSpaces(l, s, inside, LF);
                      }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(RedundantSpaces, JoinsWithTheDocumentsLineBreak)
{
    TStringLines lines(QStringList{"a  b", "c  d", "e"});
    TSpaceDeletion inside;
    inside.InsideLines = true;
    const QString crlf = QStringLiteral("\r\n");
    TBlockSelection sel;
    sel.Begin = {1, 1};
    sel.End = {2, 2};
    const auto edit = DeleteRedundantSpaces(lines, sel, inside, crlf);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Text, QStringLiteral("a b\r\nc d\r\n"));
    EXPECT_EQ(edit->To, (TBufferCoord{1, 3}));
    // The whole text, which has no final break, gets none.
    const auto whole = DeleteRedundantSpaces(lines, TBlockSelection(), inside, crlf);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Text, QStringLiteral("a b\r\nc d\r\ne"));
}

TEST(LinePrefix, NumbersInTheFourAlignments)
{
    const struct {
        qint64 start;
        int count;
        bool zeros, right, space;
        QStringList expected;
    } cases[] = {
        {1, 9, false, true, true, {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 "}},
        {1, 10, false, true, true, {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 8 ", " 9 ", "10 "}},
        {8, 5, true, false, true, {"08 ", "09 ", "10 ", "11 ", "12 "}},
        {8, 5, true, true, false, {"08", "09", "10", "11", "12"}},
        {9, 2, false, false, true, {"9  ", "10 "}},
        {0, 1, false, false, false, {"0"}},
        {999999999, 2, false, true, false, {" 999999999", "1000000000"}},
    };
    for (const auto &c : cases) {
        TLinePrefixOptions o;
        o.Kind = TPrefixKind::Numbers;
        o.StartValue = c.start;
        o.LeadingZeros = c.zeros;
        o.AlignToRight = c.right;
        o.SpaceAfterNumber = c.space;
        EXPECT_EQ(LineNumbers(o, c.count), c.expected) << c.start << ' ' << c.count;
    }
}

TEST(LinePrefix, PrefixOfEachChoice)
{
    TLinePrefixOptions o;
    o.Kind = TPrefixKind::IndentChar;
    EXPECT_EQ(LinePrefix(o), QStringLiteral("\u2022 "));
    o.IndentChar = TIndentChar::Quote;
    o.SpaceAfterChar = false;
    EXPECT_EQ(LinePrefix(o), QStringLiteral(">"));
    o.Kind = TPrefixKind::Text;
    o.Text = QStringLiteral("// ");
    EXPECT_EQ(LinePrefix(o), QStringLiteral("// "));
    o.Kind = TPrefixKind::Numbers;
    EXPECT_EQ(LinePrefix(o), QString());
}

TEST(LinePrefix, InsertsBeforeEverySelectedLine)
{
    TLinePrefixOptions text;
    text.Text = QStringLiteral("> ");
    TLinePrefixOptions numbers;
    numbers.Kind = TPrefixKind::Numbers;
    TLinePrefixOptions emptyText; // an empty text numbers the lines
    const struct {
        const char *input;
        const TLinePrefixOptions &options;
        const char *expected;
    } cases[] = {
        {"a\nb[c\nd]e\nf", text, "a\n[> bc\n> de\n]f"},
        // Ending at column 1: that line is not taken.
        {"a\n[b\nc\n]d", text, "a\n[> b\n> c\n]d"},
        // Inside the last line: the whole line, which then ends with a break.
        {"a\nb[c]d", text, "a\n[> bcd\n]"},
        // Nothing selected: the whole text; a final break starts no extra line.
        {"a|\nb\n", numbers, "[1 a\n2 b\n]"},
        {"a|\n\nb", emptyText, "[1 a\n2 \n3 b\n]"},
        {"|", text, "unchanged"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [&](const ITextLines &l, const TBlockSelection &s) {
                          return InsertToBeginOfLines(l, s, c.options, LF);
                      }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

TEST(LinePrefix, HistoryKeepsTheLatestTextFirstAndOnce)
{
    QStringList history{"a", "b", "c"};
    AddToHistory(history, QStringLiteral("b"));
    EXPECT_EQ(history, QStringList({"b", "a", "c"}));
    AddToHistory(history, QString());
    EXPECT_EQ(history, QStringList({"b", "a", "c"}));
    AddToHistory(history, QStringLiteral("B"));
    EXPECT_EQ(history, QStringList({"B", "b", "a", "c"}));
}

TEST(InsertText, ReplacesTheSelectionAndLeavesTheCaretAfterIt)
{
    const Case cases[] = {
        {"ab[cd\nx]ef", "abNEW |ef"},
        {"ab|ef", "abNEW |ef"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Outcome(QString::fromUtf8(c.input),
                      [](const ITextLines &l, const TBlockSelection &s) {
                          return std::optional(InsertTextAtSelection(l, s, QStringLiteral("NEW "), LF));
                      }),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
    // A column block goes; the text lands at its top left corner.
    TStringLines lines(QStringList{"abcd", "a", "abcd"});
    const auto edit = InsertTextAtSelection(lines, ColumnBlock(2, 1, 4, 3), QStringLiteral("X"), LF);
    ApplyBlockEdit(lines, edit, LF);
    EXPECT_EQ(lines.Lines(), QStringList({"aXd", "a", "ad"}));
    EXPECT_EQ(edit.Selection, TBlockSelection::Caret({3, 1}));
}

TEST(InsertText, TextsOfTheInsertCommands)
{
    EXPECT_TRUE(CurrentDateText().endsWith(u' '));
    EXPECT_TRUE(CurrentTimeText().endsWith(u' '));
    const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));
    const QString a = NewGUIDText();
    EXPECT_TRUE(guid.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGUIDText());
}

TEST(BlockText, NoLinesAtAllIsNotAFault)
{
    const TStringLines none{QStringList()};
    TBlockSelection sel;
    sel.End = {3, 2};
    TSpaceDeletion all{true, true, true};
    TLinePrefixOptions numbers;
    numbers.Kind = TPrefixKind::Numbers;
    EXPECT_FALSE(ChangeCase(none, sel, TCaseChange::Upper, LF));
    EXPECT_FALSE(IndentBlock(none, sel, 2, LF));
    EXPECT_FALSE(UnindentBlock(none, sel, 2, LF));
    EXPECT_FALSE(DeleteRedundantSpaces(none, sel, all, LF));
    EXPECT_FALSE(InsertToBeginOfLines(none, sel, numbers, LF));
    EXPECT_EQ(TextBetween(none, {1, 1}, {2, 2}, LF), QString());
    TStringLines target{QStringList()};
    ApplyBlockEdit(target, InsertTextAtSelection(none, sel, QStringLiteral("x"), LF), LF);
    EXPECT_EQ(target.Lines(), QStringList{QStringLiteral("x")});
}

/*
 * Tests for the editor control and its word navigation. Word motion is checked as pure functions
 * over a line source built from a string list. All other tests drive a fresh TEnhancedSynEdit per
 * test through its line list, selection, undo, commands, key events, hooks, search and gutter, and
 * then read back the text, caret and flags. Lines().Text() always ends every line with CR LF
 * whatever the break style, so most expectations are written in that form.
 */
#include "core/uErrors.h"
#include "editor/uEditFromGlobal.h"
#include "editor/uEnhancedSynEdit.h"
#include "editor/uWordNavigation.h"
#include "resources/uMessages.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>

namespace {

// Builds a line source whose accessor takes 1-based line numbers and reads them from a copy of the
// list held by the lambda, so it expects numbers from 1 up to the count it reports.
TLineSource sourceOf(const QStringList &lines)
{
    return {int(lines.size()), [lines](int line) { return lines[line - 1]; }};
}

TWordChars wordChars()
{
    TWordChars w = TWordChars::LettersAndDigits();
    w |= TWordChars::CzechLetters();
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Word navigation

struct WordCase {
    // Each case holds a start position and the expected results of word right and word left.
    const char *name;
    QStringList lines;
    TBufferCoord from;
    TBufferCoord right;
    TBufferCoord left;
};

// Coordinates are {column, line}, both 1-based; for example {5, 1} is the a of alpha, since "int "
// takes columns 1 to 4.
TEST(WordNavigation, TableOfCases)
{
    const QStringList text = {
        QStringLiteral("int alpha = beta;"), // 1
        QString(),                           // 2
        QStringLiteral("  ;;; ** ()"),       // 3 punctuation only
        QString(),                           // 4
        QStringLiteral("  gamma(delta)"),    // 5
        QString(),                           // 6
        QStringLiteral("řeka žluťoučký kůň"), // 7 Czech letters are word characters
    };
    const WordCase cases[] = {
        {"from a word start to the next word", text, {5, 1}, {13, 1}, {1, 1}},
        {"inside a word", text, {7, 1}, {13, 1}, {5, 1}},
        {"from the space before a word", text, {4, 1}, {5, 1}, {1, 1}},
        {"inside the last word skips empty and punctuation lines", text, {14, 1}, {3, 5}, {13, 1}},
        {"at the end of a line", text, {18, 1}, {3, 5}, {13, 1}},
        {"column 1 of a line under an empty line stops there (left)", text, {1, 3}, {3, 5}, {1, 2}},
        {"punctuation only line: word left goes up to the word start", text, {12, 3}, {3, 5}, {13, 1}},
        {"into a word after a bracket", text, {8, 5}, {9, 5}, {3, 5}},
        {"Czech letters inside words", text, {2, 7}, {6, 7}, {1, 7}},
        {"across accented words", text, {8, 7}, {16, 7}, {6, 7}},
        {"inside the last word of the text goes to its end", text, {17, 7}, {19, 7}, {16, 7}},
        {"line out of range changes nothing", text, {3, 9}, {3, 9}, {3, 9}},
    };
    const TWordChars w = wordChars();
    // Every case runs both directions on the same text, and the case name is printed on failure.
    for (const WordCase &c : cases) {
        const TLineSource src = sourceOf(c.lines);
        EXPECT_EQ(NextWordPos(src, w, c.from), c.right) << c.name;
        EXPECT_EQ(PrevWordPos(src, w, c.from), c.left) << c.name;
    }
}

TEST(WordNavigation, LeftSkipsEmptyLinesInsideTheWordStartStep)
{
    // From the start of a line's first word, word left finds no word before it, moves up past the
    // empty lines and lands at the start of the last word above.
    const QStringList lines = {QStringLiteral("one two"), QString(), QString(), QStringLiteral("  three")};
    EXPECT_EQ(PrevWordPos(sourceOf(lines), wordChars(), {3, 4}), (TBufferCoord{5, 1}));
    // Only empty lines above: the first line's column 1.
    const QStringList empty = {QString(), QString(), QStringLiteral("  x")};
    EXPECT_EQ(PrevWordPos(sourceOf(empty), wordChars(), {3, 3}), (TBufferCoord{1, 1}));
}

TEST(WordNavigation, NextWordAtTheEndOfTextWithoutFurtherWords)
{
    const QStringList lines = {QStringLiteral("word"), QStringLiteral(" ;; ")};
    // No word follows: the end of the last line examined.
    EXPECT_EQ(NextWordPos(sourceOf(lines), wordChars(), {2, 1}), (TBufferCoord{5, 2}));
}

// ---------------------------------------------------------------------------------------------
// The line list

class SynEditTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with an empty control.
    TEnhancedSynEdit Edit;
};

TEST_F(SynEditTest, LinesGetPutAndWholeText)
{
    // The test works through a reference, so every change goes straight into the control's own
    // line list.
    TLines &lines = Edit.Lines();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.Text(), QString());

    // The input mixes CR LF, a lone CR and a lone LF, and all three count as line breaks.
    lines.SetText(QStringLiteral("first\r\nsecond\rthird\nfourth\n"));
    ASSERT_EQ(lines.Count(), 4) << "a break at the very end makes no empty last line";
    EXPECT_EQ(lines[0], QStringLiteral("first"));
    EXPECT_EQ(lines[1], QStringLiteral("second"));
    EXPECT_EQ(lines[3], QStringLiteral("fourth"));
    // Text() writes CR LF after every line, the last one included.
    EXPECT_EQ(lines.Text(), QStringLiteral("first\r\nsecond\r\nthird\r\nfourth\r\n"));

    lines.Put(1, QStringLiteral("2nd řádek"));
    EXPECT_EQ(lines[1], QStringLiteral("2nd řádek"));
    lines.Insert(0, QStringLiteral("zero"));
    lines.Add(QStringLiteral("last"));
    // After the insert and the add the list is zero, first, 2nd řádek, third, fourth, last, so
    // deleting index 2 removes the edited line.
    lines.Delete(2);
    EXPECT_EQ(lines.ToStringList(),
              (QStringList{QStringLiteral("zero"), QStringLiteral("first"), QStringLiteral("third"),
                           QStringLiteral("fourth"), QStringLiteral("last")}));
    // Index 4 is now "last", the final entry, which leaves four lines.
    lines.Delete(4);
    EXPECT_EQ(lines.Text(), QStringLiteral("zero\r\nfirst\r\nthird\r\nfourth\r\n"));

    // Out of range: an error, nothing changed.
    EXPECT_THROW(lines.Get(4), ETavlenError);
    EXPECT_THROW(lines.Put(-1, QStringLiteral("x")), ETavlenError);
    EXPECT_EQ(lines.Count(), 4);
}

TEST_F(SynEditTest, LoadingLinesLeavesAFreshDocument)
{
    // Typing first leaves undo history and a modified flag, which LoadLines must clear.
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'x'));
    Edit.Lines().SetLineBreakStyle(lbsUnix);
    Edit.Lines().LoadLines({QStringLiteral("a"), QString(), QStringLiteral("žc")});
    EXPECT_EQ(Edit.Lines().Count(), 3);
    EXPECT_FALSE(Edit.Modified());
    EXPECT_FALSE(Edit.CanUndo());
    // Under the Unix style the raw text joins lines with LF and has no break after the last line,
    // unlike Text().
    EXPECT_EQ(Edit.text().toUtf8(), QByteArray("a\n\nžc"));
    // JoinedText puts the given separator only between lines.
    EXPECT_EQ(Edit.Lines().JoinedText(QStringLiteral("\r")), QStringLiteral("a\r\ržc"));
    Edit.Lines().LoadLines({});
    EXPECT_EQ(Edit.Lines().Count(), 0);
    EXPECT_EQ(Edit.Lines().JoinedText(QStringLiteral("\n")), QString());
}

TEST_F(SynEditTest, LinesFollowTypingAndTheEditorsText)
{
    Edit.Lines().SetText(QStringLiteral("abc"));
    // Column 4 is just past "abc", so the break opens an empty second line and moves the caret
    // onto it.
    Edit.SetCaretXY({4, 1});
    Edit.ExecuteCommand(eccmd::ecLineBreak);
    // The line the user opened counts, as in the control.
    EXPECT_EQ(Edit.Lines().Count(), 2);
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("abc\r\n\r\n"));
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'x'));
    // The caret is on the new line, so the typed character lands there.
    EXPECT_EQ(Edit.Lines()[1], QStringLiteral("x"));
}

TEST_F(SynEditTest, LineBreakStyleConvertsTheTextsBreaks)
{
    TLines &lines = Edit.Lines();
    lines.SetText(QStringLiteral("a\nb\nc"));
    struct {
        int style;
        const char *raw;
    } cases[] = {{lbsUnix, "a\nb\nc"}, {lbsMacintosh, "a\rb\rc"}, {lbsWindows, "a\r\nb\r\nc"}};
    // Changing the style rewrites only the raw text; the line count and the CR LF form of Text()
    // stay the same.
    for (const auto &c : cases) {
        lines.SetLineBreakStyle(c.style);
        EXPECT_EQ(lines.LineBreakStyle(), c.style);
        EXPECT_EQ(Edit.text().toUtf8(), QByteArray(c.raw)) << c.style;
        EXPECT_EQ(lines.Count(), 3);
        EXPECT_EQ(lines.Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
    }
    // New breaks follow the style.
    lines.SetLineBreakStyle(lbsUnix);
    // A line added afterwards is joined with the style in force at that moment.
    lines.Add(QStringLiteral("d"));
    EXPECT_EQ(Edit.text().toUtf8(), QByteArray("a\nb\nc\nd"));
}

TEST_F(SynEditTest, ParserStatePerLine)
{
    Edit.Lines().SetText(QStringLiteral("a\nb\nc"));
    // A value stored for one line reads back unchanged, and a line never set reads 0.
    Edit.Lines().SetRange(1, 0x35);
    EXPECT_EQ(Edit.Lines().GetRange(1), 0x35);
    EXPECT_EQ(Edit.Lines().GetRange(2), 0);
}

// ---------------------------------------------------------------------------------------------
// Positions, selection, undo

TEST_F(SynEditTest, CaretColumnsAreCharactersAndMayPassTheLineEnd)
{
    // FixedEditorOptions are set here because the later insertion past the line end depends on the
    // virtual space this test checks.
    Edit.SetOptions(FixedEditorOptions);
    Edit.Lines().SetText(QStringLiteral("žluť\tx\nab"));
    // Columns count characters, so the tab at column 5 takes one column and x sits at column 6.
    Edit.SetCaretXY({6, 1});
    EXPECT_EQ(Edit.CaretXY(), (TBufferCoord{6, 1}));
    EXPECT_EQ(Edit.WordAtCursor(), QStringLiteral("x"));
    // Past the end of a short line (virtual space).
    Edit.SetCaretXY({5, 2});
    EXPECT_EQ(Edit.CaretXY(), (TBufferCoord{5, 2}));
    // Column 5 on the two-character line "ab" lies past its end, so the insertion pads columns 3
    // and 4 with spaces before the c.
    Edit.SetSelTextExternal(QStringLiteral("c"));
    EXPECT_EQ(Edit.Lines()[1], QStringLiteral("ab  c"));
}

TEST_F(SynEditTest, SelectionAndOneStepReplacement)
{
    Edit.Lines().SetText(QStringLiteral("one two\nthree four\nfive"));
    // Clearing the flag first lets the test see Undo bring the document back to unmodified.
    Edit.SetModified(false);
    Edit.SetBlockBegin({5, 1});
    Edit.SetBlockEnd({6, 2});
    EXPECT_TRUE(Edit.SelAvail());
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{5, 1}));
    EXPECT_EQ(Edit.BlockEnd(), (TBufferCoord{6, 2}));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("two\r\nthree"));
    // SelStart and SelEnd are 0-based character offsets into the CR LF text: "one " gives 4, and 7
    // for "one two" plus 2 for CR LF plus 5 for "three" gives 14.
    EXPECT_EQ(Edit.SelStart(), 4);
    EXPECT_EQ(Edit.SelEnd(), 14) << "a CR LF counts two characters";

    // The replacement contains breaks, so it splits the text into new lines, yet it still makes a
    // single undo step.
    Edit.SetSelTextExternal(QStringLiteral("2\r\n3\r\n"));
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("one 2\r\n3\r\n four\r\nfive\r\n"));
    EXPECT_TRUE(Edit.Modified());
    Edit.Undo();
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("one two\r\nthree four\r\nfive\r\n")) << "one undo step";
    EXPECT_FALSE(Edit.Modified());
}

TEST_F(SynEditTest, LineModeSelectsWholeLines)
{
    Edit.Lines().SetText(QStringLiteral("aa\nbb\ncc"));
    Edit.SetSelectionMode(smLine);
    // In line mode the given columns are ignored: the block grows to whole lines and ends at
    // column 1 of the line after the last selected one.
    Edit.SetBlockBegin({2, 1});
    Edit.SetBlockEnd({1, 2});
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{1, 1}));
    EXPECT_EQ(Edit.BlockEnd(), (TBufferCoord{1, 3}));
    EXPECT_EQ(Edit.SelText(), QStringLiteral("aa\r\nbb\r\n"));
}

TEST_F(SynEditTest, ColumnBlockSelectionAndReplacement)
{
    Edit.SetOptions(FixedEditorOptions);
    Edit.Lines().SetText(QStringLiteral("abcdef\nab\nabcdef"));
    Edit.SetSelectionMode(smColumn);
    EXPECT_EQ(Edit.SelectionMode(), smColumn);
    Edit.SetCaretXY({2, 1});
    Edit.SetBlockEnd({4, 3});
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{2, 1}));
    EXPECT_EQ(Edit.BlockEnd(), (TBufferCoord{4, 3}));
    // The short middle line "ab" gives only its b, because the block's right edge lies past its
    // end.
    EXPECT_EQ(Edit.SelText(), QStringLiteral("bc\r\nb\r\nbc"));
    // Each replacement line goes into the block on the matching text line.
    Edit.SetSelTextExternal(QStringLiteral("X\r\nY\r\nZ"));
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("aXdef\r\naY\r\naZdef\r\n"));
    Edit.Undo();
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("abcdef\r\nab\r\nabcdef\r\n"));
}

TEST_F(SynEditTest, UpdateNestingAndTheTooManyEndsError)
{
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                Edit.EndUpdateEx();
            } catch (const ETavlenError &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), Msg(msg::TooMuchEndUpdate));
                throw;
            }
        },
        ETavlenError);
    // Updates nest: the viewport stays disabled until each BeginUpdateEx has its own EndUpdateEx.
    Edit.BeginUpdateEx();
    Edit.BeginUpdateEx();
    EXPECT_FALSE(Edit.viewport()->updatesEnabled());
    Edit.EndUpdateEx();
    EXPECT_FALSE(Edit.viewport()->updatesEnabled()) << "still one update open";
    Edit.BeginUpdateEx();
    // AdjustBeginEndUpdate drops any open updates, sets the count to zero and re-enables painting,
    // so one more end call is an error again.
    Edit.AdjustBeginEndUpdate();
    EXPECT_EQ(Edit.UpdateExCount(), 0);
    EXPECT_TRUE(Edit.viewport()->updatesEnabled());
    EXPECT_THROW(Edit.EndUpdateEx(), ETavlenError);
}

TEST_F(SynEditTest, UndoBlockGroupsCommands)
{
    // Everything typed between BeginUndoBlock and EndUndoBlock forms one undo step.
    Edit.BeginUndoBlock();
    for (QChar c : QStringLiteral("abc")) Edit.ExecuteCommand(eccmd::ecChar, c);
    Edit.ExecuteCommand(eccmd::ecLineBreak);
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'd'));
    Edit.EndUndoBlock();
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("abc\r\nd\r\n"));
    EXPECT_TRUE(Edit.CanUndo());
    Edit.Undo();
    // A single undo takes away all five commands and leaves an empty list with no lines.
    EXPECT_EQ(Edit.Lines().Count(), 0);
    EXPECT_TRUE(Edit.CanRedo());
}

// ---------------------------------------------------------------------------------------------
// Commands, handlers, keys, bookmarks, status

TEST_F(SynEditTest, CommandHandlerSeesAndCanSkipCommands)
{
    // Each record is a command number and whether the call came after the command ran.
    QVector<std::pair<int, bool>> seen;
    QObject owner;
    Edit.AddCommandHandler(&owner, [&](TEnhancedSynEdit &, bool after, bool &handled, int &command,
                                                       QChar &ch, void *) {
        seen.push_back({command, after});
        // Setting handled in the before call stops the command, so the '#' never reaches the text.
        if (!after && command == eccmd::ecChar && ch == u'#') handled = true;
    });
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'a'));
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'#'));
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("a\r\n"));
    // Four calls: one before and one after for 'a', and the same pair for the skipped '#'.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], std::make_pair(eccmd::ecChar, false));
    EXPECT_EQ(seen[1], std::make_pair(eccmd::ecChar, true));
    // Registering for the same owner replaces the handler.
    int calls = 0;
    // The new handler replaces the old one because the owner is the same, so ecRight reaches only
    // the counter, twice.
    Edit.AddCommandHandler(&owner, [&](TEnhancedSynEdit &, bool, bool &, int &, QChar &, void *) { ++calls; });
    Edit.ExecuteCommand(eccmd::ecRight);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(SynEditTest, HooksGoWithTheObjectThatSetThem)
{
    Edit.Lines().SetText(QStringLiteral("cat cat"));
    int commands = 0, asked = 0, colored = 0, menus = 0;
    // The owner lives on the heap so the test can destroy it partway through and check that every
    // hook is dropped with it.
    auto owner = std::make_unique<QObject>();
    Edit.AddCommandHandler(owner.get(), [&](TEnhancedSynEdit &, bool, bool &, int &, QChar &, void *) { ++commands; });
    Edit.SetReplaceTextProvider(owner.get(), [&](TEnhancedSynEdit &, const QString &, const QString &, int, int,
                                                 int &action) {
        ++asked;
        // Answering raReplace for each match makes both hits of "cat" be replaced.
        action = raReplace;
    });
    Edit.SetSpecialLineColorsProvider(owner.get(), [&](TEnhancedSynEdit &, int, QColor &, QColor &) {
        ++colored;
        return false;
    });
    Edit.SetContextMenuProvider(owner.get(), [&](TEnhancedSynEdit &, const QPoint &) { ++menus; });
    Edit.ExecuteCommand(eccmd::ecRight);
    EXPECT_EQ(commands, 2);
    const int options = ssoReplace | ssoReplaceAll | ssoEntireScope | ssoPrompt;
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), options), 2);
    EXPECT_EQ(asked, 2);
    // Repainting asks the line-colour provider, and false means no special colours.
    Edit.Invalidate();
    EXPECT_GT(colored, 0);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&Edit, &menu);
    EXPECT_EQ(menus, 1);

    // Once the owner is gone nothing reaches what it captured, and the control does without.
    owner.reset();
    commands = asked = colored = menus = 0;
    Edit.ExecuteCommand(eccmd::ecLeft);
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("dog"), QStringLiteral("cat"), options), 2)
        << "without anybody to ask, every match is replaced";
    Edit.Invalidate();
    EXPECT_EQ(commands + asked + colored + menus, 0);
}

TEST_F(SynEditTest, TypedKeysRunAsCommandsAndBindingsCanBeRemoved)
{
    int chars = 0;
    QObject owner;
    Edit.AddCommandHandler(&owner, [&](TEnhancedSynEdit &, bool after, bool &, int &command, QChar &,
                                                        void *) { chars += after && command == eccmd::ecChar; });
    // Typed keys run as ecChar commands, so the handler counts one after-call per character.
    QTest::keyClicks(&Edit, QStringLiteral("ab"));
    EXPECT_EQ(chars, 2);
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("ab"));

    // Ctrl+Shift+I indents the block until its binding is removed.
    const int i = Edit.Keystrokes().FindCommand(eccmd::ecBlockIndent);
    ASSERT_GE(i, 0);
    QTest::keyClick(&Edit, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Edit.Lines()[0], QStringLiteral("ab"));
    Edit.Undo();
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("ab"));
    // Clearing the shortcut leaves the entry in place but unbound, so the same keys no longer
    // indent.
    Edit.Keystrokes()[i].ShortCut = QKeySequence();
    QTest::keyClick(&Edit, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("ab"));
    // Removing one binding leaves the other commands' entries in the list.
    EXPECT_EQ(Edit.Keystrokes().FindCommand(eccmd::ecContextHelp) >= 0, true);

    // The Linefeed key, as xdotool types a line break, breaks the line like Return.
    Edit.SetCaretXY({3, 1});
    // The event has no key code, only "\n" as its text, and the control treats it as a line break.
    QKeyEvent linefeed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\n"));
    QApplication::sendEvent(&Edit, &linefeed);
    QTest::keyClicks(&Edit, QStringLiteral("c"));
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("ab"));
    EXPECT_EQ(Edit.Lines()[1], QStringLiteral("c"));
    // Ctrl+J carries the same text but is a key of its own, not a line break.
    QKeyEvent ctrlJ(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
    QApplication::sendEvent(&Edit, &ctrlJ);
    EXPECT_EQ(Edit.Lines().Count(), 2);
}

TEST_F(SynEditTest, BookmarksSetJumpAndFollowTheText)
{
    Edit.Lines().SetText(QStringLiteral("l1\nl2\nl3\nl4"));
    int placed = 0, cleared = 0;
    // The signal counters show that placing and clearing each fire exactly once.
    QObject::connect(&Edit, &TEnhancedSynEdit::BookmarkPlaced, [&](const TSynEditMark &) { ++placed; });
    QObject::connect(&Edit, &TEnhancedSynEdit::BookmarkCleared, [&](const TSynEditMark &) { ++cleared; });
    Edit.SetCaretXY({2, 3});
    QTest::keyClick(&Edit, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Edit.IsBookmark(3));
    EXPECT_EQ(placed, 1);
    // Lines inserted above move the bookmark with its line.
    Edit.Lines().Insert(0, QStringLiteral("new"));
    Edit.SetCaretXY({1, 1});
    QTest::keyClick(&Edit, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Edit.CaretXY(), (TBufferCoord{2, 4}));
    const QVector<TSynEditMark> marks = Edit.Marks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].Line, 4);
    EXPECT_EQ(marks[0].BookmarkNumber, 3);
    EXPECT_TRUE(marks[0].IsBookmark);
    // Setting it again on its own line clears it.
    Edit.ExecuteCommand(eccmd::ecSetMarker0 + 3);
    EXPECT_FALSE(Edit.IsBookmark(3));
    EXPECT_EQ(cleared, 1);
}

TEST_F(SynEditTest, StatusChangesCarryTheirFlags)
{
    Edit.Lines().SetText(QStringLiteral("abc\ndef"));
    Edit.SetModified(false);
    int changes = 0;
    // Flags from all signals are ORed together and reset before each step, so every check sees
    // only what that one step raised.
    QObject::connect(&Edit, &TEnhancedSynEdit::StatusChanged, [&](int c) { changes |= c; });
    Edit.SetCaretXY({2, 2});
    EXPECT_TRUE(changes & scCaretX);
    EXPECT_TRUE(changes & scCaretY);
    changes = 0;
    Edit.ExecuteCommand(eccmd::ecChar, QChar(u'x'));
    EXPECT_TRUE(changes & scModified);
    changes = 0;
    Edit.SetReadOnly(true);
    // The read-only check compares the masked value with scReadOnly itself, not just with any
    // non-zero result.
    EXPECT_EQ(changes & scReadOnly, scReadOnly);
    changes = 0;
    Edit.SetSelectionMode(smColumn);
    EXPECT_TRUE(changes & scSelection);
    changes = 0;
    Edit.SetInsertMode(false);
    EXPECT_TRUE(changes & scInsertMode);
}

TEST_F(SynEditTest, GutterDrawsLeadingZerosAndZeroStartAsText)
{
    Edit.Lines().SetText(QStringLiteral("a\nb\nc"));
    // The gutter is copied by value, so changes take effect only when handed back through
    // SetGutter.
    TSynGutter g = Edit.Gutter();
    g.LeadingZeros = true;
    g.DigitCount = 3;
    Edit.SetGutter(g);
    // With three digits and leading zeros, the first line shows "001".
    EXPECT_EQ(Edit.MarginText(0), QStringLiteral("001"));
    g.ZeroStart = true;
    g.LeadingZeros = false;
    Edit.SetGutter(g);
    // ZeroStart numbers lines from 0, so index 1 shows "1".
    EXPECT_EQ(Edit.MarginText(1), QStringLiteral("1"));
    // With a character width of 8, the gutter is wider than its three digits alone.
    EXPECT_GT(Edit.RealGutterWidth(8), 3 * 8);
    g.Visible = false;
    Edit.SetGutter(g);
    // An invisible gutter takes no width at all.
    EXPECT_EQ(Edit.RealGutterWidth(8), 0);
}

TEST(EditorSettings, ApplyFixedAndUserOptionsAndColours)
{
    TEnhancedSynEdit edit;
    // The settings are global, so the test saves them and restores them at the end; because every
    // check is an EXPECT, the restore always runs.
    TEditorRecord saved = EditorSettings();
    EditorSettings().Options.SmartTabs = false;
    EditorSettings().SpecialChars = true;
    EditorSettings().TabWidth = 200;
    EditorSettings().Gutter.Color = 0x0000FF00; // green
    SetEditFromGlobal(&edit);
    EXPECT_EQ(edit.Options() & FixedEditorOptions, FixedEditorOptions);
    EXPECT_FALSE(edit.Options() & eoSmartTabs);
    EXPECT_TRUE(edit.Options() & eoShowSpecialChars);
    // A tab width of 200 in the settings is expected to arrive as 80.
    EXPECT_EQ(edit.TabWidth(), 80);
    EXPECT_EQ(edit.Gutter().Color, QColor(0, 255, 0));
    EXPECT_EQ(edit.RightEdge(), 80);
    EditorSettings() = saved;
}

TEST(SynEditAccessibility, OffersItsTextToAssistiveTools)
{
    // A screen reader reads the edit control's text; the edit component costs nothing for it while
    // no assistive tool is active.
    TEnhancedSynEdit edit;
    edit.Lines().SetText(QString::fromUtf8("\xC5\xBE\xC3\xA1\nb"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_TRUE(iface);
    QAccessibleTextInterface *text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    // The count of five includes both characters of the CR LF break.
    EXPECT_EQ(text->characterCount(), 5); // ž, á, CR, LF, b
    EXPECT_EQ(text->text(0, 2), QString::fromUtf8("\xC5\xBE\xC3\xA1"));
}

TEST_F(SynEditTest, ShiftMovesInColumnModeSelectAColumnBlock)
{
    Edit.SetOptions(FixedEditorOptions);
    Edit.Lines().SetText(QStringLiteral("abcdef\nabcdef\nabcdef"));
    Edit.SetSelectionMode(smColumn);
    Edit.SetCaretXY({2, 1});
    QTest::keyClick(&Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Edit.SelText(), QStringLiteral("bc\r\nbc"));
    // A plain move ends the block but not the mode.
    QTest::keyClick(&Edit, Qt::Key_Up);
    EXPECT_FALSE(Edit.SelAvail());
    EXPECT_EQ(Edit.SelectionMode(), smColumn);
    // The new block again spans two lines, so its text holds one CR LF.
    QTest::keyClick(&Edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&Edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Edit.BlockEnd().Line - Edit.BlockBegin().Line, 1);
    EXPECT_EQ(Edit.SelText().count(QStringLiteral("\r\n")), 1);
}

TEST_F(SynEditTest, SearchAndReplace)
{
    Edit.Lines().SetText(QStringLiteral("cat catalog Cat\nthe cat sat"));
    Edit.SetCaretXY({1, 1});
    // Found: the hit is selected and the search goes on from there.
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QString(), ssoWholeWord), 1);
    EXPECT_EQ(Edit.SelText(), QStringLiteral("cat"));
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{1, 1}));
    // Each call searches on from the current selection and does not wrap, so the fourth call finds
    // nothing and returns 0.
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QString(), ssoWholeWord), 1);
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{13, 1})) << "Cat, ignoring case; catalog is no whole word";
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QString(), ssoWholeWord | ssoMatchCase), 1);
    EXPECT_EQ(Edit.BlockBegin(), (TBufferCoord{5, 2}));
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QString(), ssoWholeWord | ssoMatchCase), 0);

    // Replace all in one undo step, asking for each hit: the second is skipped.
    int asked = 0;
    // Without ssoWholeWord there are four hits, "catalog" included; the raSkip answer falls on
    // that second hit, so three are replaced, "Cat" among them since case is ignored.
    QVector<int> answers = {raReplace, raSkip, raReplace, raReplace};
    QObject owner;
    // The provider takes its answers from the list in order, and asked counts the prompts.
    Edit.SetReplaceTextProvider(&owner, [&](TEnhancedSynEdit &, const QString &, const QString &, int, int,
                                            int &action) { action = answers[asked++]; });
    const int options = ssoReplace | ssoReplaceAll | ssoEntireScope | ssoPrompt;
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), options), 3);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("dog catalog dog\r\nthe dog sat\r\n"));
    Edit.Undo();
    EXPECT_EQ(Edit.Lines().Text(), QStringLiteral("cat catalog Cat\r\nthe cat sat\r\n"));
    // "All" stops the questions; "Cancel" stops the command.
    asked = 0;
    answers = {raReplaceAll};
    // raReplaceAll on the first prompt stops further questions and replaces all four hits.
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), options), 4);
    EXPECT_EQ(asked, 1);
    Edit.Undo();
    asked = 0;
    // raCancel on the first prompt ends the command with nothing replaced.
    answers = {raCancel};
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), options), 0);
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("cat catalog Cat"));

    // Regular expressions with groups; a bad one is an error.
    TSynSearchEngine engine{true};
    Edit.SetSearchEngine(&engine);
    Edit.Lines().SetText(QStringLiteral("a1 b22"));
    EXPECT_EQ(Edit.SearchReplace(QStringLiteral("([a-z])(\\d+)"), QStringLiteral("\\2\\1"),
                                 ssoReplace | ssoReplaceAll | ssoEntireScope),
              2);
    EXPECT_EQ(Edit.Lines()[0], QStringLiteral("1a 22b"));
    // The unclosed "([" is not a valid pattern, and the search reports it by throwing
    // ETavlenError.
    EXPECT_THROW(Edit.SearchReplace(QStringLiteral("(["), QString(), ssoEntireScope), ETavlenError);
}

TEST_F(SynEditTest, WithoutDragAndDropAPressInsideTheSelectionStartsANewOne)
{
    Edit.resize(400, 200);
    // The widget is shown and sized so that the QScintilla position-to-pixel messages give real
    // coordinates.
    Edit.show();
    Edit.Lines().SetText(QStringLiteral("hello world"));
    auto pointOf = [&](int column) {
        const long pos = Edit.PositionOf({column, 1});
        // Adding 2 to y puts the press inside the line rather than on its top edge.
        return QPoint(int(Edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                      int(Edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)) + 2);
    };
    for (bool dragDrop : {false, true}) {
        // The loop runs each pass with the same selection of columns 1 to 5 and a press at column
        // 3 inside it, and only the option changes.
        Edit.SetOptions(FixedEditorOptions | (dragDrop ? TSynEditorOptions(eoDragDropEditing) : TSynEditorOptions(0)));
        Edit.SetBlockBegin({1, 1});
        Edit.SetBlockEnd({6, 1});
        QTest::mousePress(Edit.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(3));
        // Without drag-and-drop the press starts a new, empty selection, while with it the
        // selection is kept.
        EXPECT_EQ(Edit.SelAvail(), dragDrop) << dragDrop;
        QTest::mouseRelease(Edit.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(3));
    }
}

TEST_F(SynEditTest, CommandsByNumber)
{
    Edit.SetOptions(FixedEditorOptions | eoAutoIndent);
    // A tab width of 2 sets the step that block indent and unindent add or remove.
    Edit.SetTabWidth(2);
    struct Case {
        const char *name;
        int command;
        QChar ch;
        TBufferCoord caret;
        QString text;     // expected Lines.Text()
        TBufferCoord after;
    };
    const QString start = QStringLiteral("f(a[1])\r\n  x\r\n");
    const Case cases[] = {
        {"caret left", eccmd::ecLeft, {}, {3, 1}, start, {2, 1}},
        {"caret right", eccmd::ecRight, {}, {3, 1}, start, {4, 1}},
        {"matching bracket", eccmd::ecMatchBracket, {}, {2, 1}, start, {7, 1}},
        {"line break keeps the indent", eccmd::ecLineBreak, {}, {4, 2}, QStringLiteral("f(a[1])\r\n  x\r\n  \r\n"), {3, 3}},
        {"typed character", eccmd::ecChar, QChar(u'y'), {4, 2}, QStringLiteral("f(a[1])\r\n  xy\r\n"), {5, 2}},
        {"block indent", eccmd::ecBlockIndent, {}, {1, 1}, QStringLiteral("  f(a[1])\r\n  x\r\n"), {3, 1}},
        {"block unindent", eccmd::ecBlockUnindent, {}, {3, 2}, QStringLiteral("f(a[1])\r\nx\r\n"), {1, 2}},
    };
    for (const Case &c : cases) {
        // Every case starts again from the same text, so one case cannot affect the next.
        Edit.Lines().SetText(start);
        Edit.SetCaretXY(c.caret);
        Edit.ExecuteCommand(c.command, c.ch);
        EXPECT_EQ(Edit.Lines().Text(), c.text) << c.name;
        EXPECT_EQ(Edit.CaretXY(), c.after) << c.name;
    }
    const struct {
        int command;
        int mode;
    } modes[] = {{eccmd::ecColumnSelect, smColumn}, {eccmd::ecLineSelect, smLine}, {eccmd::ecNormalSelect, smNormal}};
    // These commands change only the selection mode, so no text needs to be set up.
    for (const auto &m : modes) {
        Edit.ExecuteCommand(m.command);
        EXPECT_EQ(Edit.SelectionMode(), m.mode) << m.command;
    }
}

// Line sorting: the orders and keys, the stable order of equal keys, Czech collation, the whole
// lines a selection takes, and the command on a document.
#include "app/uDocuments.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"
#include "texttools/uSortLines.h"
#include "texttools/ui/ufrmSort.h"
#include "texttools/ui/ufrmSortCommand.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QLocale Czech(QLocale::Czech, QLocale::CzechRepublic);

TSortingRecord simple(int order, bool caseSens)
{
    TSortingRecord s;
    s.SimpleOrder = order;
    s.SimpleCaseSens = caseSens;
    return s;
}

TSortingRecord extended(int begin, int end, int order = 0, bool caseSens = false)
{
    TSortingRecord s;
    s.SimpleSort = false;
    s.PrimaryBeginColumn = begin;
    s.PrimaryEndColumn = end;
    s.PrimaryOrder = order;
    s.PrimaryCaseSens = caseSens;
    return s;
}

} // namespace

TEST(SortLines, OrdersAndKeys)
{
    TSortingRecord secondary = extended(1, 1);
    secondary.ExtendedUseSecondaryOrder = true;
    secondary.SecondaryBeginColumn = 3;
    secondary.SecondaryEndColumn = 4;
    secondary.SecondaryOrder = 1;
    const struct {
        const char *name;
        QStringList lines;
        TSortingRecord settings;
        QStringList expected;
    } cases[] = {
        {"ascending", {"b", "a", "c"}, simple(0, false), {"a", "b", "c"}},
        {"descending", {"b", "a", "c"}, simple(1, false), {"c", "b", "a"}},
        {"without regard to case equal lines keep their order", {"b", "B", "a", "b"}, simple(0, false),
         {"a", "b", "B", "b"}},
        {"descending keeps equal lines in order too", {"x", "X", "y"}, simple(1, false), {"y", "x", "X"}},
        {"columns, short lines first", {"abzz", "ab", "abaa", "", "abm"}, extended(3, 4), {"ab", "", "abaa", "abm", "abzz"}},
        {"column keys equal without case keep order", {"ABx", "abY", "Abz"}, extended(1, 2), {"ABx", "abY", "Abz"}},
        {"end before begin counts its absolute length", {"xyb", "xya"}, extended(3, 1), {"xya", "xyb"}},
        {"a secondary key breaks ties", {"a 1", "b 3", "a 2"}, secondary, {"a 2", "a 1", "b 3"}},
        {"Czech collation", {"chata", "hrad", "cibule", "čaj"}, simple(0, false), {"cibule", "čaj", "hrad", "chata"}},
    };
    for (const auto &c : cases) EXPECT_EQ(SortLines(c.lines, c.settings, Czech), c.expected) << c.name;
}

TEST(SortLines, TextKeepsTheDocumentsLineBreakAndEndsWithOne)
{
    EXPECT_EQ(Sort(QStringLiteral("b\na\nc"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\r\na\r\n"), simple(0, false), QStringLiteral("\r\n"), Czech),
              QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\ra"), simple(0, false), QStringLiteral("\r"), Czech), QStringLiteral("a\rb\r"));
}

TEST(SortLines, WholeLinesOfASelection)
{
    const struct {
        const char *name;
        TBufferCoord begin, end;
        TBufferCoord from, to;
    } cases[] = {
        {"an end inside a line takes the line", {3, 2}, {2, 4}, {1, 2}, {1, 5}},
        {"an end at column 1 leaves its line out", {1, 2}, {1, 4}, {1, 2}, {1, 4}},
        {"an end inside the last line takes all of it", {2, 3}, {2, 6}, {1, 3}, {8, 6}},
    };
    for (const auto &c : cases) {
        const TLineRange r = WholeLines(c.begin, c.end, 6, 7);
        EXPECT_EQ(r.From, c.from) << c.name;
        EXPECT_EQ(r.To, c.to) << c.name;
    }
}

class SortCommand : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_settings = Settings();
        MainWindowFixture::SetUp();
        Command = Window->findChild<TSortCommand *>();
        ASSERT_NE(Command, nullptr);
        Edit = Window->Documents()->ActiveEditor();
        Command->AskSort = [this](TSortingRecord &s) {
            s = Answer;
            return true;
        };
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Settings() = m_settings;
    }
    void Run() { Window->Actions()[QStringLiteral("actSort")].Execute(); }

    TSortCommand *Command = nullptr;
    TEnhancedSynEdit *Edit = nullptr;
    TSortingRecord Answer;

private:
    TSettings m_settings;
};

TEST_F(SortCommand, SortsTheWholeLinesOfTheSelectionAsOneUndoStep)
{
    Edit->Lines().SetLineBreakStyle(lbsUnix);
    Edit->Lines().SetText(QStringLiteral("zeta\nd\nb\nc\na\nomega"));
    const QByteArray before = Edit->Utf8Text();
    // From inside line 2 to column 1 of line 5: lines 2 to 4.
    Edit->SetCaretXY({1, 2});
    Edit->SetBlockEnd({1, 5});
    Answer = simple(1, false);
    Run();
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("zeta\nd\nc\nb\na\nomega")) << "LF stays LF";
    EXPECT_EQ(Settings().Sorting.SimpleOrder, 1);
    Edit->Undo();
    EXPECT_EQ(Edit->Utf8Text(), before);
    // An end in the middle of the last line takes all of it.
    Edit->SetCaretXY({2, 5});
    Edit->SetBlockEnd({3, 6});
    Answer = simple(0, false);
    Run();
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("zeta\nd\nb\nc\na\nomega\n"));
}

TEST_F(SortCommand, WithoutASelectionAsksFirst)
{
    Edit->Lines().SetText(QStringLiteral("b\na"));
    Prompts->AnswerQuestion(mrNo);
    Run();
    EXPECT_EQ(Prompts->Questions(), QStringList{Msg(msg::AskSortWholeText)});
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("b"));
    Prompts->AnswerQuestion(mrYes);
    Run();
    EXPECT_EQ(Edit->Text(), QStringLiteral("a\r\nb\r\n\r\n"));
}

TEST_F(SortCommand, TheDialogOnASelection)
{
    Command->AskSort = nullptr;
    Edit->Lines().SetText(QStringLiteral("x3b\nx1a\nx2c"));
    Edit->SetCaretXY({1, 1});
    Edit->SetBlockEnd({2, 3});
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TfrmSort *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The end column cannot fall below the begin column + 1.
        dialog->pcSort->setCurrentIndex(1);
        dialog->Primary.BeginColumn->setValue(3);
        EXPECT_EQ(dialog->Primary.EndColumn->value(), 4);
        dialog->btnOK->click();
    });
    Run();
    EXPECT_EQ(Edit->Text(), QStringLiteral("x1a\r\nx3b\r\nx2c\r\n\r\n"));
    EXPECT_FALSE(Settings().Sorting.SimpleSort);
}

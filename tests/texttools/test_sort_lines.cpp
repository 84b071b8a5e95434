// Line sorting: the orders and keys, the stable order of equal keys, Czech collation, the whole
// lines a selection takes, and the command on a document.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"
#include "texttools/uSortLines.h"
#include "texttools/ui/ufrmSort.h"
#include "texttools/ui/ufrmSortCommand.h"

#include <QApplication>
#include <QCollator>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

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

// The sorted text has exactly the lines the text had: it ends with a break when the text did, and
// only then.
TEST(SortLines, TextKeepsTheDocumentsLineBreakAndItsLines)
{
    EXPECT_EQ(Sort(QStringLiteral("b\na\n"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("a\nb\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\na\nc"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(Sort(QStringLiteral("b\r\na\r\n"), simple(0, false), QStringLiteral("\r\n"), Czech),
              QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\ra"), simple(0, false), QStringLiteral("\r"), Czech), QStringLiteral("a\rb"));
    // Empty lines are lines like any other, and a last one stays.
    EXPECT_EQ(Sort(QStringLiteral("b\n\na\n"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("\na\nb\n"));
    EXPECT_EQ(Sort(QStringLiteral("b\na\n\n"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("\na\nb\n"));
    EXPECT_EQ(Sort(QString(), simple(0, false), QStringLiteral("\n"), Czech), QString());
    EXPECT_EQ(Sort(QStringLiteral("\n"), simple(0, false), QStringLiteral("\n"), Czech), QStringLiteral("\n"));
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

// Keys are compared sixteen bytes at a time; lines that agree further, or that differ only by
// NUL bytes at the end, must still come out in byte order, and the bytes are moved as they are.
TEST(SortLines, LongKeysNulBytesAndBytesThatAreNotUtf8)
{
    const QByteArray common(40, 'k');
    const QByteArray lines[] = {common + "b", common + "a", common, QByteArray("a\0b", 3), QByteArray("a\0", 2), "a",
                                "\xff\xfez", "\xff\xfe", common + "a"};
    QByteArray text;
    for (const QByteArray &l : lines) text += l + '\n';
    const QByteArray ascending = QByteArray("a\n") + QByteArray("a\0\n", 3) + QByteArray("a\0b\n", 4) + common + "\n" +
                                 common + "a\n" + common + "a\n" + common + "b\n" + "\xff\xfe\n\xff\xfez\n";
    EXPECT_EQ(SortUtf8(text, simple(0, true), "\n", QLocale::c()), ascending);
    // Descending keeps equal lines in their order too.
    const QByteArray descending = QByteArray("\xff\xfez\n\xff\xfe\n") + common + "b\n" + common + "a\n" + common + "a\n" +
                                  common + "\n" + QByteArray("a\0b\n", 4) + QByteArray("a\0\n", 3) + "a\n";
    EXPECT_EQ(SortUtf8(text, simple(1, false), "\n", QLocale::c()), descending);
}

namespace {

// The order a plain stable sort by the collator's sort keys gives: what the sort must match. (In
// the C locale they order by code point, where the collator's compare() goes by UTF-16 unit.)
QStringList collatedOrder(const QStringList &lines, const TSortingRecord &s, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    auto key = [&](const QString &line, int begin, int end, bool caseSens) {
        const QString k = s.SimpleSort ? line : line.mid(begin - 1, std::abs(end - begin + 1));
        return caseSens ? k : locale.toUpper(k);
    };
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
        auto sortKey = [&](const QString &line) {
            return s.SimpleSort ? collator.sortKey(key(line, 1, 1, s.SimpleCaseSens))
                                : collator.sortKey(key(line, s.PrimaryBeginColumn, s.PrimaryEndColumn, s.PrimaryCaseSens));
        };
        int c = sortKey(a).compare(sortKey(b));
        if ((s.SimpleSort ? s.SimpleOrder : s.PrimaryOrder) == 1) c = -c;
        return c < 0;
    });
    return sorted;
}

// Lines that differ in case, accents, characters beyond U+FFFF and the private use area, with
// many equal keys; a fixed seed.
QStringList awkwardLines(int count, const QString &prefix = {})
{
    const QStringList parts = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("č"), QStringLiteral("Č"),
                               QStringLiteral("z"), QStringLiteral("\U0001F600"), QStringLiteral("\uE000"),
                               QStringLiteral("\uFFFD"), QStringLiteral(" "), QStringLiteral("ß"), QStringLiteral("1")};
    QStringList lines;
    quint32 seed = 12345;
    auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < count; ++i) {
        // Some lines share a long prefix: their keys tie for more than sixteen bytes.
        QString line = next(2) ? prefix : QString();
        const quint32 length = next(5);
        for (quint32 k = 0; k < length; ++k) line += parts[qsizetype(next(quint32(parts.size())))];
        lines << line;
    }
    // A text's empty last line is no line: the text ends with a break.
    if (lines.last().isEmpty()) lines.last() = QStringLiteral("z");
    return lines;
}

} // namespace

// Comparing the keys' bytes in the C locale, collation keys elsewhere, and long lists sorted in two
// halves and merged: the order is the collator's, and equal keys keep their order.
TEST(SortLines, SameOrderAsAStableSortWithTheCollator)
{
    const QLocale c = QLocale::c();
    const struct {
        const char *name;
        int count;
        TSortingRecord settings;
        QLocale locale;
        QString prefix;
    } cases[] = {
        {"C locale, with case", 300, simple(0, true), c, {}},
        {"C locale, without case, descending", 300, simple(1, false), c, {}},
        {"C locale, columns", 300, extended(2, 3, 0, true), c, {}},
        {"C locale, long list in two halves", 60000, simple(0, false), c, {}},
        {"C locale, long list descending", 60000, simple(1, true), c, {}},
        {"C locale, long shared prefixes without case", 60000, simple(0, false), c, QStringLiteral("žluťoučký kůň úpěl ďábelské")},
        {"C locale, long shared prefixes descending", 3000, simple(1, true), c, QStringLiteral("prefix of more than sixteen bytes ")},
        {"Czech, long list in two halves", 30000, simple(0, false), Czech, {}},
        {"Czech, columns descending", 300, extended(1, 2, 1, false), Czech, {}},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        const QStringList lines = awkwardLines(t.count, t.prefix);
        const QStringList expected = collatedOrder(lines, t.settings, t.locale);
        EXPECT_TRUE(SortLines(lines, t.settings, t.locale) == expected);
        EXPECT_EQ(Sort(lines.join(u'\n') + u'\n', t.settings, QStringLiteral("\r\n"), t.locale),
                  expected.join(QStringLiteral("\r\n")) + "\r\n");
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
        Edit = Documents()->ActiveEditor();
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
    // An end in the middle of the last line takes all of it, and adds no line after it.
    Edit->SetCaretXY({2, 4});
    Edit->SetBlockEnd({3, 6});
    Answer = simple(0, false);
    Run();
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("zeta\nd\nb\na\nc\nomega"));
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 4}));
    EXPECT_EQ(Edit->BlockEnd(), (TBufferCoord{6, 6}));
}

// A file that ends with a line break, sorted whole and saved, has exactly its lines again: the
// sort adds no empty last line, whether the whole text is asked for or selected.
TEST_F(SortCommand, ASortedFileKeepsItsLinesAndItsFinalBreak)
{
    const struct {
        const char *name;
        QByteArray file, expected;
        bool selectAll;
    } cases[] = {
        {"lf.txt", "b\na\n", "a\nb\n", false},
        {"crlf.txt", "b\r\na\r\n", "a\r\nb\r\n", false},
        {"selected.txt", "b\na\n", "a\nb\n", true},
        {"no-final-break.txt", "b\na", "a\nb", false},
        {"empty-lines.txt", "b\n\na\n", "\na\nb\n", true},
    };
    Answer = simple(0, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        Dir.Write(name, c.file);
        ASSERT_TRUE(Files()->OpenOrSwitchFile(Dir.File(name)));
        TEnhancedSynEdit *edit = Documents()->ActiveEditor();
        const int lines = edit->Lines().Count();
        if (c.selectAll)
            edit->SelectAll();
        else
            Prompts->AnswerQuestion(mrYes);
        Run();
        EXPECT_EQ(edit->Lines().Count(), lines);
        ASSERT_TRUE(Files()->SaveFile(false, edit));
        EXPECT_EQ(Dir.Read(name), c.expected);
    }
}

TEST_F(SortCommand, BytesThatAreNotUtf8ComeThroughUnchanged)
{
    Edit->LoadUtf8Text("b\xff\na\xe9t\n", lbsUnix);
    Prompts->AnswerQuestion(mrYes);
    Answer = simple(0, true);
    Run();
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("a\xe9t\nb\xff\n"));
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
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("a\nb"));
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
    EXPECT_EQ(Edit->Utf8Text(), QByteArray("x1a\nx3b\nx2c"));
    EXPECT_FALSE(Settings().Sorting.SimpleSort);
}

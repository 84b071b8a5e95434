// Template processing without an editor: the variables, the date-time patterns in a pinned
// locale and clock, the word before the caret and the layout of the inserted text.
#include "templates/uTemplateCompletion.h"
#include "templates/uTemplateVariables.h"

#include <gtest/gtest.h>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// Tuesday, 5 March 2024, 14:07:09.045
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9, 45));

TTemplateValues Values()
{
    TTemplateValues v;
    v.Input = QStringLiteral("IN");
    for (int i = 0; i < 10; ++i) v.Inputs[size_t(i)] = QStringLiteral("in%1").arg(i + 1);
    v.FileName = QStringLiteral("/home/user/src/main.cpp");
    v.Block = QStringLiteral("echo %PATH% %date%");
    v.Variables = QStringList{QStringLiteral("date=dddd, d. mm. yyyy"), QStringLiteral("time=hh:nn.ss"),
                              QStringLiteral("www=")};
    v.Variables << QStringLiteral("email=me@example.org") << QStringLiteral("=nameless")
                << QStringLiteral("date=never used") << QStringLiteral("where=%fullfilename% %TAVLEN_TPL_VAR%");
    v.Now = kNow;
    v.Locale = kEnglish;
    v.Guid = QStringLiteral("{12345678-ABCD-EF01-2345-6789ABCDEF01}");
    return v;
}

} // namespace

TEST(TemplateVariables, EveryMarkerInAnyCase)
{
    qputenv("TAVLEN_TPL_VAR", "from-env");
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"%input%|%INPUT%|%Input%", "IN|IN|IN"},
        {"%input1% %INPUT5% %input10%", "in1 in5 in10"},
        {"%date%", "Tuesday, 5. 03. 2024"},
        {"%DATE% %Date%", "Tuesday, 5. 03. 2024 Tuesday, 5. 03. 2024"},
        {"%time%", "14:07.09"},
        {"%fullfilename%", "/home/user/src/main.cpp"},
        {"%FileName%", "main.cpp"},
        {"%guid%=%GUID%", "{12345678-ABCD-EF01-2345-6789ABCDEF01}={12345678-ABCD-EF01-2345-6789ABCDEF01}"},
        {"%email%", "me@example.org"},
        {"[%www%]", "[]"},                               // an empty value removes the marker
        {"100%% sure", "100%% sure"},                     // a variable without a name is skipped
        {"%where%", "%fullfilename% from-env"},           // built-ins are done, the environment is not
        {"%tavlen_tpl_var%", "from-env"},
        {"%block%", "echo %PATH% %date%"},                // the selection is inserted as it stands
        {"%unknown%", "%unknown%"},
    };
    const TTemplateValues v = Values();
    for (const auto &c : cases)
        EXPECT_EQ(ProcessVariables(QString::fromLatin1(c.text), v), QString::fromLatin1(c.expected)) << c.text;

    // An input that holds a marker is replaced by the later steps.
    TTemplateValues w = Values();
    w.Input = QStringLiteral("%date%");
    EXPECT_EQ(ProcessVariables(QStringLiteral("%input%"), w), "Tuesday, 5. 03. 2024");
    // No file: empty names.
    w.FileName.clear();
    EXPECT_EQ(ProcessVariables(QStringLiteral("[%filename%][%fullfilename%]"), w), "[][]");
    qunsetenv("TAVLEN_TPL_VAR");
}

TEST(TemplateVariables, VariableLookupAndDefaults)
{
    const QStringList defaults = DefaultTemplateVariables();
    EXPECT_EQ(defaults, QStringList({"date=dddd, d. mm. yyyy", "time=hh:nn.ss", "email=", "www=", "firstname=",
                                     "surname="}));
    EXPECT_EQ(TemplateVariableValue(defaults, QStringLiteral("DATE")), "dddd, d. mm. yyyy");
    EXPECT_EQ(TemplateVariableValue({"a=1=2"}, QStringLiteral("a")), "1=2");
    EXPECT_EQ(TemplateVariableValue(defaults, QStringLiteral("none")), "");
}

TEST(TemplateVariables, DateTimePatterns)
{
    const QDateTime midnight(QDate(2024, 12, 25), QTime(0, 0, 0));
    const QDateTime morning(QDate(2024, 1, 9), QTime(9, 5, 3, 7));
    const struct {
        const char *pattern;
        QDateTime at;
        const char *expected;
    } cases[] = {
        {"d dd ddd dddd", kNow, "5 05 Tue Tuesday"},
        {"m mm mmm mmmm", kNow, "3 03 Mar March"},
        {"yy yyyy", kNow, "24 2024"},
        {"h hh n nn s ss", morning, "9 09 5 05 3 03"},
        {"hh:mm", kNow, "14:07"},        // m right after an hour means minutes
        {"h mm", kNow, "14 07"},
        {"mm hh", kNow, "03 14"},
        {"z zzz", morning, "7 007"},
        {"hh:nn am/pm", kNow, "02:07 pm"},
        {"h:nn AM/PM", morning, "9:05 AM"},
        {"h a/p", kNow, "2 p"},
        {"h ampm", kNow, "2 PM"},
        {"hh", kNow, "14"},
        {"DD.MM.YYYY HH:NN:SS", kNow, "05.03.2024 14:07:09"},
        {"'dd' \"mm\" d", kNow, "dd mm 5"},
        {"d/m/yyyy", kNow, "5/3/2024"},
        {"ddddd", kNow, "3/5/24"},
        {"c", midnight, "12/25/24"},
        {"", midnight, "12/25/24"},
        {"t", kNow, "2:07 PM"},
        {"tt", kNow, "2:07:09 PM"},
        {"c", kNow, "3/5/24 2:07:09 PM"},
        {"week #x!", kNow, "week #x!"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromLatin1(c.pattern), c.at, kEnglish), QString::fromLatin1(c.expected))
            << c.pattern;
}

TEST(TemplateCompletion, WordBeforeTheCaret)
{
    const TCharTest word = [](QChar c) { return c.isLetter(); };
    const TCharTest ident = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const struct {
        const char *line;
        int caretX;
        const char *expected;
    } cases[] = {
        {"    if", 7, "if"},
        {"x = for_2", 10, "for_2"},
        {"", 1, ""},
        {"abc def", 2, ""},      // a word character at the caret: inside a word
        {"abc ", 5, ""},
        {"abc", 4, "abc"},
        {"abc", 5, ""},          // more than one column beyond the end
        {"a(b", 3, ""},
        {"fore)", 5, "fore"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TemplateWordAt(QString::fromLatin1(c.line), c.caretX, word, ident), QString::fromLatin1(c.expected))
            << c.line << " @" << c.caretX;
}

TEST(TemplateCompletion, LayoutIndentationAndCaret)
{
    const struct {
        const char *what, *text;
        int column, line;
        const char *before;
        bool insert;
        const char *expected;
        int caretLine, caretColumn; // 0: no caret target
    } cases[] = {
        {"worked example", "\n    if (|) {\n    }\n", 5, 3, "    ", true, "if () {\n    }", 3, 9},
        {"tab indentation", "if (x) {\n    |\n}", 3, 1, "\t\t", true, "if (x) {\n\t\t    \n\t\t}", 2, 7},
        {"not whitespace before", "a\nb", 4, 1, "x =", true, "a\n   b", 0, 0},
        {"second bar stays", "a | b | c", 1, 1, "", true, "a  b | c", 1, 3},
        {"bar on a later line", "one\ntw|o\n|three", 1, 2, "", true, "one\ntwo\n|three", 3, 3},
        {"no bar", "x\ny\n", 2, 1, " ", true, "x\n y", 0, 0},
        {"blank lines only", "\n   \n\t\n", 1, 1, "", false, "", 0, 0},
        {"empty", "", 1, 1, "", false, "", 0, 0},
        {"CR LF and CR", "a\r\nb\rc", 1, 1, "", true, "a\nb\nc", 0, 0},
        {"one trailing blank line dropped", "a\n  \n\n", 1, 1, "", true, "a\n  ", 0, 0},
        {"lines without the indent keep theirs", "  a\n b\n  c", 1, 1, "", true, "a\n b\nc", 0, 0},
    };
    for (const auto &c : cases) {
        const TCompletion r = PrepareCompletion(QString::fromLatin1(c.text), c.column, c.line, QString::fromLatin1(c.before));
        EXPECT_EQ(r.Insert, c.insert) << c.what;
        EXPECT_EQ(r.Text, QString::fromLatin1(c.expected)) << c.what;
        EXPECT_EQ(r.HasCaret, c.caretLine != 0) << c.what;
        if (c.caretLine) {
            EXPECT_EQ(r.CaretLine, c.caretLine) << c.what;
            EXPECT_EQ(r.CaretColumn, c.caretColumn) << c.what;
        }
    }
}

// The engine: keyword tables, ranges across lines, SQL dialects and the multi-language highlighters.
#include "highlighters/uSynHighlighter.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
TSynCustomHighlighter *hl(const char *name)
{
    return dmHighlighters()->FindComponent(QLatin1String(name));
}

// The attribute name of the run that covers the first occurrence of Word in the line.
QString attributeOf(const TSynCustomHighlighter *h, const QString &line, const QString &word, int range = 0,
                    int *endRange = nullptr)
{
    TSynTokenList tokens;
    const int end = h->TokenizeLine(line, range, tokens);
    if (endRange) *endRange = end;
    const qsizetype at = line.indexOf(word);
    if (at < 0) return QStringLiteral("<not in line>");
    for (const TSynToken &t : tokens)
        if (at >= t.Start && at < t.Start + t.Length) {
            // The whole word must lie in the run.
            if (at + word.size() > t.Start + t.Length) return QStringLiteral("<split>");
            return h->StyleAttribute(t.Attribute).Name;
        }
    return QStringLiteral("<no run>");
}

int rangeAfter(const TSynCustomHighlighter *h, const QStringList &lines)
{
    int range = 0;
    for (const QString &l : lines) {
        TSynTokenList tokens;
        range = h->TokenizeLine(l, range, tokens);
    }
    return range;
}
} // namespace

TEST(Engine, KeywordTableFollowsTheLanguagesCase)
{
    TKeywordTable ci(false), cs(true);
    ci.Add(QStringLiteral("begin end"), 3);
    cs.Add(QStringLiteral("int"), 4);
    EXPECT_EQ(ci.Find(u"BEGIN"), 3);
    EXPECT_EQ(ci.Find(u"Begin"), 3);
    EXPECT_EQ(ci.Find(u"beginx"), -1);
    EXPECT_EQ(cs.Find(u"int"), 4);
    EXPECT_EQ(cs.Find(u"Int"), -1);
    // Many words: the table grows and still finds each.
    TKeywordTable big;
    QStringList words;
    for (int i = 0; i < 500; ++i) words << QStringLiteral("w%1").arg(i);
    big.Add(words.join(u' '), 7);
    for (const QString &w : words) ASSERT_EQ(big.Find(w), 7);
    EXPECT_EQ(big.Find(u"w500"), -1);
}

TEST(Engine, TokensFollowTheLanguageRules)
{
    struct Case {
        const char *component, *line, *word, *attribute;
    };
    const Case cases[] = {
        {"SynPasSyn", "BEGIN x := 1 END", "BEGIN", "Reserved word"},
        {"SynPasSyn", "x := $1F;", "$1F", "Number"},
        {"SynPasSyn", "s := #13#10;", "#13#10", "String"},
        {"SynPasSyn", "{$IFDEF X} y", "{$IFDEF X}", "Directive"},
        {"SynPasSyn", "for i := 1..10 do", "1", "Number"},
        {"SynCppSyn", "Int x; int y;", "Int", "Identifier"},
        {"SynCppSyn", "   #  include <x>", "include", "Preprocessor"},
        {"SynCppSyn", "s = \"a\\\"b\"; c", "c", "Identifier"},
        {"SynCppSyn", "x = 1.5e-3f;", "1.5e-3f", "Number"},
        {"SynVBSyn", "x = 1 Rem comment", "comment", "Comment"},
        {"SynVBSyn", "s = \"a\"\"b\" & c", "c", "Identifier"},
        {"SynPythonSyn", "def f(): pass", "def", "Reserved word"},
        {"SynFoxproSyn", "* whole line", "whole", "Comment"},
        {"SynFoxproSyn", "x = 2 * 3", "3", "Number"},
        {"SynBatSyn", "echo %PATH% %1 %~dp0", "%PATH%", "Variable"},
        {"SynBatSyn", "echo %PATH% %1 %~dp0", "%~dp0", "Variable"},
        {"SynBatSyn", "REM note", "note", "Comment"},
        {"SynBatSyn", "goto end", "end", "Label"},
        {"SynIniSyn", "[Section]", "[Section]", "Section"},
        {"SynIniSyn", "Key=12", "12", "Number"},
        {"SynFortranSyn", "      IF (I .EQ. 5) GOTO 10", ".EQ.", "Reserved word"},
        {"SynFortranSyn", "   10 CONTINUE", "10", "Label"},
        {"SynFortranSyn", "c comment in column one", "comment", "Comment"},
        {"SynTeXSyn", "a \\% b % c", "\\%", "Control sequence"},
        {"SynTeXSyn", "a \\% b % c", "% c", "Comment"},
        {"SynXMLSyn", "<a b=\"c\">&amp;</a>", "&amp;", "Entity reference"},
        {"SynHTMLSyn", "<table border=1>", "table", "Reserved word"},
        {"SynHTMLSyn", "<blink2 x=1>", "blink2", "Unknown word"},
        {"SynPerlSyn", "my $x = $y / 2; # c", "/", "Symbol"},
        {"SynPerlSyn", "split /,/, $s;", "/,/", "String"},
        {"SynPerlSyn", "$h{key} = @list;", "@list", "Variable"},
        {"SynAWKSyn", "print $1, NR", "NR", "System variable"},
        {"SynInnoSyn", "DestDir: \"{app}\"", "DestDir", "Parameter"},
        {"SynCssSyn", "a { color: red; }", "color", "Property"},
        {"SynJScriptSyn", "var r = /a[/]b\\//g, x = 1;", "/a[/]b\\//g", "String"},
        {"SynJScriptSyn", "return /x/.test(s);", "/x/", "String"},
        {"SynJScriptSyn", "var d = a / b / c;", "/ b", "<split>"},
        {"SynJScriptSyn", "var d = (a) / 2; // c", "(a) / 2", "<split>"},
        {"SynCppSyn", "auto p = u8R\"(x)\"; y", "u8R\"(x)\"", "String"},
        {"SynCppSyn", "R\"(x)\" + Ry", "Ry", "Identifier"},
        {"SynCssSyn", "a { color: red; }", "red", "Value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(attributeOf(hl(c.component), QString::fromUtf8(c.line), QString::fromUtf8(c.word)).toStdString(),
                  c.attribute)
            << c.component << ": " << c.line;
}

TEST(Engine, RangesCarryConstructsAcrossLines)
{
    struct Case {
        const char *component;
        QStringList lines;
        const char *lastWord, *attribute;
    };
    const Case cases[] = {
        {"SynPasSyn", {"{ open", "still"}, "still", "Comment"},
        {"SynPasSyn", {"{ open", "} x"}, "x", "Identifier"},
        {"SynCppSyn", {"#define A \\", "  B"}, "B", "Preprocessor"},
        {"SynCppSyn", {"#define A", "  B"}, "B", "Identifier"},
        {"SynCppSyn", {"#define A 1 /* one", "it's two */ x"}, "it's", "Comment"},
        {"SynCppSyn", {"#define A 1 /* one", "it's two */ x"}, "x", "Identifier"},
        {"SynCppSyn", {"#define A \\", "  B /* open", "still */"}, "still", "Comment"},
        {"SynPerlSyn", {"$x //= 5;", "my $y = 'a';"}, "'a'", "String"},
        {"SynPerlSyn", {"print STDERR <<EOT;", "it's", "EOT", "x"}, "x", "Identifier"},
        {"SynCppSyn", {"/* a", "b */ int"}, "int", "Reserved word"},
        {"SynPythonSyn", {"s = '''a", "b''' + c"}, "c", "Identifier"},
        {"SynPythonSyn", {"s = 'a", "b'"}, "b", "Identifier"}, // single quotes end with the line
        {"SynProgressSyn", {"/* a /* b */", "still */ x"}, "x", "Identifier"},
        {"SynPHPSyn", {"echo <<<EOT", "text $a", "EOT;", "$b"}, "$b", "Variable"},
        {"SynPHPSyn", {"echo <<<EOT", "EOTX still", "x"}, "x", "String"},
        {"SynPerlSyn", {"print <<END;", "body", "END", "$x"}, "$x", "Variable"},
        {"SynPerlSyn", {"print <<~END;", "  body", "  END", "$x"}, "$x", "Variable"},
        {"SynPerlSyn", {"=pod", "text", "=cut", "my"}, "my", "Reserved word"},
        {"SynPerlSyn", {"$s = q{a {b}", "c} . $d"}, "$d", "Variable"},
        {"SynHTMLSyn", {"<a title=\"x", "y\" href=z>"}, "href", "Identifier"},
        {"SynXMLSyn", {"<![CDATA[ a", "<b> ]]> <c>"}, "<b>", "CDATA section"},
        {"SynTeXSyn", {"$$", "x", "$$ y"}, "y", "Text"},
        {"SynInnoSyn", {"[Code]", "begin"}, "begin", "Reserved word"},
        {"SynInnoSyn", {"[Code]", "[Files]", "begin"}, "begin", "Identifier"},
        {"SynCssSyn", {"a {", "  color: red;"}, "color", "Property"},
        {"SynCppSyn", {"auto s = R\"x(a \" // b", ")\" still", "\")x\"; int"}, "int", "Reserved word"},
        {"SynCppSyn", {"auto s = R\"x(a", ")\" still"}, "still", "String"},
    };
    for (const Case &c : cases) {
        const TSynCustomHighlighter *h = hl(c.component);
        const int range = rangeAfter(h, c.lines.mid(0, c.lines.size() - 1));
        EXPECT_EQ(attributeOf(h, c.lines.last(), QString::fromUtf8(c.lastWord), range).toStdString(), c.attribute)
            << c.component << ": " << c.lines.join(u'|').toStdString();
    }
}

TEST(Engine, SQLDialectChangesKeywordsAndQuoting)
{
    auto *sql = dmHighlighters()->SynSQLSyn();
    QSignalSpy changed(sql, &TSynCustomHighlighter::TokensChanged);
    const int previous = sql->SQLDialect();
    sql->SetSQLDialect(sqlStandard);
    EXPECT_EQ(attributeOf(sql, QStringLiteral("SELECT a LIMIT 1"), QStringLiteral("LIMIT")), QStringLiteral("Identifier"));
    EXPECT_EQ(attributeOf(sql, QStringLiteral("x # y"), QStringLiteral("y")), QStringLiteral("Identifier"));
    sql->SetSQLDialect(sqlMySQL);
    EXPECT_EQ(attributeOf(sql, QStringLiteral("SELECT a LIMIT 1"), QStringLiteral("LIMIT")), QStringLiteral("Reserved word"));
    EXPECT_EQ(attributeOf(sql, QStringLiteral("x # y"), QStringLiteral("y")), QStringLiteral("Comment"));
    EXPECT_EQ(attributeOf(sql, QStringLiteral("'a\\'b' c"), QStringLiteral("c")), QStringLiteral("Identifier"));
    sql->SetSQLDialect(sqlMSSQL2K);
    EXPECT_EQ(attributeOf(sql, QStringLiteral("select [my col], @v"), QStringLiteral("[my col]")),
              QStringLiteral("Delimited identifier"));
    EXPECT_EQ(attributeOf(sql, QStringLiteral("select [my col], @v"), QStringLiteral("@v")), QStringLiteral("Variable"));
    sql->SetSQLDialect(sqlOracle);
    EXPECT_EQ(attributeOf(sql, QStringLiteral("x := NVL(a, 0)"), QStringLiteral("NVL")), QStringLiteral("Function"));
    sql->SetSQLDialect(42); // out of range: standard
    EXPECT_EQ(sql->SQLDialect(), int(sqlStandard));
    EXPECT_GE(changed.count(), 4);
    sql->SetSQLDialect(previous);
}

TEST(Engine, MultiHighlighterSwitchesSchemesAndEncodesTheScheme)
{
    TSynMultiSyn *multi = dmHighlighters()->SynMultiHTMLSyn();
    ASSERT_EQ(multi->Schemes().size(), 8);
    // The PHP scheme (index 1) is open at the end of the line: low four bits = 1 + 2.
    int range = 0;
    EXPECT_EQ(attributeOf(multi, QStringLiteral("<p><?php $a = 1;"), QStringLiteral("$a"), 0, &range),
              QStringLiteral("Variable"));
    EXPECT_EQ(range & 0xF, 3);
    EXPECT_EQ(multi->HighlighterOfRange(range), hl("SynPHPSyn"));
    EXPECT_EQ(attributeOf(multi, QStringLiteral("echo $b; ?> <table>"), QStringLiteral("table"), range, &range),
              QStringLiteral("Reserved word"));
    EXPECT_EQ(multi->HighlighterOfRange(range), hl("SynHTMLSyn"));
    // The HTML attribute value interrupted by PHP goes on after it.
    EXPECT_EQ(attributeOf(multi, QStringLiteral("<a href=\"<?= $u ?>/x.html\" id=k>"), QStringLiteral("/x.html"), 0),
              QStringLiteral("Value"));
    EXPECT_EQ(attributeOf(multi, QStringLiteral("<a href=\"<?= $u ?>/x.html\" id=k>"), QStringLiteral("id"), 0),
              QStringLiteral("Identifier"));
    // Script tags, ignoring case; runat=server is Visual Basic, other scripts JScript.
    EXPECT_EQ(attributeOf(multi, QStringLiteral("<ScRiPt>var x;</SCRIPT>"), QStringLiteral("var")),
              QStringLiteral("Reserved word"));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<script runat=\"server\">")})), hl("SynVBSyn"));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<script type=\"x\">")})), hl("SynJScriptSyn"));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<% Dim a")})), hl("SynVBSyn"));
    // Style sheets are CSS, in a scheme of their own after the others (index 7: low bits 9).
    const int style = rangeAfter(multi, {QStringLiteral("<STYLE type=\"text/css\">")});
    EXPECT_EQ(style & 0xF, 9);
    EXPECT_EQ(multi->HighlighterOfRange(style), hl("SynCssSyn"));
    EXPECT_EQ(attributeOf(multi, QStringLiteral("p { color: red }"), QStringLiteral("color"), style),
              attributeOf(hl("SynCssSyn"), QStringLiteral("p { color: red }"), QStringLiteral("color")));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<style>p {}</style> <b>")})),
              hl("SynHTMLSyn"));
    // A comment that spans lines inside the embedded language keeps its range.
    const int open = rangeAfter(multi, {QStringLiteral("<?php /* a")});
    EXPECT_EQ(attributeOf(multi, QStringLiteral("still */ $x"), QStringLiteral("still"), open), QStringLiteral("Comment"));
    EXPECT_EQ(attributeOf(multi, QStringLiteral("still */ $x"), QStringLiteral("$x"), open), QStringLiteral("Variable"));
}

TEST(Engine, MultiPHPCombinationAndPlaceholders)
{
    TSynMultiSyn *multi = dmHighlighters()->SynMultiPHPSyn();
    EXPECT_EQ(multi->FirstSchemeHighlighter(), hl("SynPHPSyn"));
    EXPECT_EQ(dmHighlighters()->SynMultiHTMLSyn()->FirstSchemeHighlighter(), hl("SynHTMLSyn"));
    // The placeholder schemes carry the expression that never matches.
    EXPECT_EQ(multi->Schemes()[1].StartExpr.pattern(), QRegularExpression::escape(TSynMultiSyn::NeverMatching()));
    EXPECT_EQ(dmHighlighters()->SynMultiHTMLSyn()->Schemes()[0].EndExpr.pattern(),
              QRegularExpression::escape(TSynMultiSyn::NeverMatching()));
    EXPECT_EQ(TSynMultiSyn::NeverMatching().toUtf8(), QByteArray("\x01\x03\x16"));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<SCRIPT language=x>")})), hl("SynJScriptSyn"));
    EXPECT_EQ(multi->HighlighterOfRange(rangeAfter(multi, {QStringLiteral("<p>plain")})), hl("SynHTMLSyn"));
}

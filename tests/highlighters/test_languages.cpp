// Golden style tests: every language styles its sample file as recorded in the expected file
// beside it. Set TAVLEN_UPDATE_GOLDEN=1 to rewrite the expected files (then read them by eye).
#include "GoldenSupport.h"
#include "highlighters/uSynLanguages.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"
#include "highlighters/uSynMultiSyn.h"
#include "support/TempProgramDir.h"

#include <QFile>

#include <cctype>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {
struct Sample {
    const char *component;
    const char *file;
};
const Sample samples[] = {
    {"SynPasSyn", "pascal.pas"},     {"SynDfmSyn", "form.dfm"},       {"SynCppSyn", "sample.cpp"},
    {"SynCSiemensSyn", "siemens.c"}, {"SynCSSyn", "sample.cs"},       {"SynAsmSyn", "x86.asm"},
    {"SynAsm51Syn", "sample.a51"},   {"SynVBSyn", "module.bas"},      {"SynJavaSyn", "Sample.java"},
    {"SynPHPSyn", "page.php"},       {"SynPerlSyn", "script.pl"},     {"SynPythonSyn", "sample.py"},
    {"SynJScriptSyn", "sample.js"},  {"SynVBScriptSyn", "sample.vbs"}, {"SynSQLSyn", "sample.sql"},
    {"SynHTMLSyn", "page.html"},     {"SynCssSyn", "style.css"},      {"SynBatSyn", "build.bat"},
    {"SynIniSyn", "settings.ini"},   {"SynTeXSyn", "doc.tex"},        {"SynXMLSyn", "data.xml"},
    {"SynProgressSyn", "sample.p"},  {"SynFoxproSyn", "sample.prg"},  {"SynInnoSyn", "setup.iss"},
    {"SynFortranSyn", "sample.for"}, {"SynAWKSyn", "sample.awk"},     {"SynIdlSyn", "sample.idl"},
    {"SynMultiHTMLSyn", "index.html"}, {"SynMultiPHPSyn", "index.html"},
    // Faults found on real sources, each in its smallest form.
    {"SynPerlSyn", "quoting.pl"},    {"SynCppSyn", "directives.cpp"}, {"SynAWKSyn", "regex.awk"},
    {"SynMultiHTMLSyn", "style.html"},
};

QString sampleText(const char *file)
{
    return QString::fromUtf8(ReadTestData(QStringLiteral("highlighters/samples/") + QLatin1String(file)));
}

TSynCustomHighlighter *component(const char *name)
{
    return dmHighlighters()->FindComponent(QLatin1String(name));
}

class LanguageSample : public ::testing::TestWithParam<Sample> {};
} // namespace

TEST_P(LanguageSample, StylesAsRecorded)
{
    const Sample s = GetParam();
    TSynCustomHighlighter *h = component(s.component);
    ASSERT_NE(h, nullptr);
    const QString text = sampleText(s.file);
    ASSERT_FALSE(text.isEmpty());
    const QString actual = DumpRuns(*h, text);
    const QString expectedName = QStringLiteral("highlighters/samples/%1.%2.expected")
                                     .arg(QLatin1String(s.file), QLatin1String(s.component));
    if (qEnvironmentVariableIsSet("TAVLEN_UPDATE_GOLDEN")) {
        QFile f(TestDataPath(expectedName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    EXPECT_EQ(actual.toStdString(), ReadTestData(expectedName).toStdString());
}

TEST_P(LanguageSample, LineByLineEqualsWholeTextAndLineBreaksDoNotMatter)
{
    const Sample s = GetParam();
    TSynCustomHighlighter *h = component(s.component);
    const QString lf = sampleText(s.file);
    const auto whole = h->TokenizeText(lf);
    // Line by line, carrying the range, as an editor restyles.
    const QStringList lines = lf.split(u'\n');
    ASSERT_EQ(size_t(lines.size()), whole.size());
    int range = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TSynTokenList tokens;
        range = h->TokenizeLine(lines[i], range, tokens);
        ASSERT_EQ(tokens.size(), whole[size_t(i)].size()) << "line " << i + 1;
        int covered = 0;
        for (size_t k = 0; k < tokens.size(); ++k) {
            EXPECT_EQ(tokens[k].Start, whole[size_t(i)][k].Start);
            EXPECT_EQ(tokens[k].Length, whole[size_t(i)][k].Length);
            EXPECT_EQ(tokens[k].Attribute, whole[size_t(i)][k].Attribute);
            // Runs cover the line in order, without gaps.
            EXPECT_EQ(tokens[k].Start, covered) << "line " << i + 1;
            covered += tokens[k].Length;
        }
        EXPECT_EQ(covered, lines[i].size()) << "line " << i + 1;
    }
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(DumpRuns(*h, crlf).toStdString(), DumpRuns(*h, lf).toStdString());
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageSample, ::testing::ValuesIn(samples), [](const auto &test) {
    // The component and the sample's name: a component may have several samples.
    std::string name = std::string(test.param.component) + '_' + test.param.file;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(Languages, EveryRegistryComponentHasASample)
{
    QStringList covered;
    for (const Sample &s : samples) covered << QLatin1String(s.component);
    for (const QString &name : HighlighterComponentNames()) EXPECT_TRUE(covered.contains(name)) << name.toStdString();
}

TEST(Languages, RandomInputNeverBreaksATokenizer)
{
    // Random characters (with plenty of delimiters) through every language, line by line with the
    // ranges carried: every run stays inside its line and the runs cover it.
    QRandomGenerator rng(20260101);
    const QString alphabet = QStringLiteral("<>?%$@#'\"`\\/*{}[]()=:;.,!&~-+_ \t\x01\x03\x16" "abcXYZ019eEhH<?php?>");
    QStringList names = HighlighterComponentNames();
    names << QStringLiteral("SynMultiHTMLSyn") << QStringLiteral("SynMultiPHPSyn");
    // SQL once per dialect.
    for (int d = 1; d < 8; ++d) names << QStringLiteral("SynSQLSyn");
    int dialect = 0;
    for (const QString &name : names) {
        TSynCustomHighlighter *h = dmHighlighters()->FindComponent(name);
        if (auto *sql = qobject_cast<TSynSQLSyn *>(h)) sql->SetSQLDialect(dialect++);
        ASSERT_NE(h, nullptr);
        int range = 0;
        for (int line = 0; line < 400; ++line) {
            QString text;
            const int length = int(rng.bounded(120));
            for (int i = 0; i < length; ++i) {
                const quint32 pick = rng.bounded(10);
                if (pick == 0)
                    text += QChar(char16_t(rng.bounded(1, 0xFFFF))); // any code unit, lone surrogates too
                else
                    text += alphabet[qsizetype(rng.bounded(quint32(alphabet.size())))];
            }
            TSynTokenList tokens;
            range = h->TokenizeLine(text, range, tokens);
            int covered = 0;
            for (const TSynToken &t : tokens) {
                ASSERT_EQ(t.Start, covered) << name.toStdString();
                ASSERT_GT(t.Length, 0);
                ASSERT_GE(t.Attribute, 0);
                ASSERT_LT(t.Attribute, h->StyleCount());
                covered += t.Length;
            }
            ASSERT_EQ(covered, text.size()) << name.toStdString() << ": " << text.toStdString();
        }
    }
    dmHighlighters()->SynSQLSyn()->SetSQLDialect(sqlStandard);
}

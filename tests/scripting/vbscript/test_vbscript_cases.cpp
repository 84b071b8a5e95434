// The table-driven suite: every file under cases/ holds small VBScript cases with their expected
// results (see cases/README.txt for the format).
#include "VbTestSite.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Helpers every case can use: Show gives a value's type and text, P records a value's text.
const char *const kPrelude = R"VB(
Function Show(v)
  If IsArray(v) Then
    Show = "(" & Join(v, ",") & ")"
  ElseIf IsObject(v) Then
    Show = "Object:" & TypeName(v)
  ElseIf IsNull(v) Then
    Show = "Null"
  ElseIf IsEmpty(v) Then
    Show = "Empty"
  Else
    Show = TypeName(v) & ":" & CStr(v)
  End If
End Function
Sub P(v)
  If IsObject(v) Then
    T.Put "Object:" & TypeName(v)
  ElseIf IsArray(v) Then
    T.Put "(" & Join(v, ",") & ")"
  ElseIf IsNull(v) Then
    T.Put "Null"
  ElseIf IsEmpty(v) Then
    T.Put "Empty"
  Else
    T.Put CStr(v)
  End If
End Sub
)VB";

struct TCase {
    QString File;
    int Line = 0; // in the data file, from 1
    QString Code;
    QString Expected;
    bool Expression = false;
};

std::vector<TCase> LoadCases(const QString &file)
{
    const QString text = QString::fromUtf8(ReadTestData(QStringLiteral("scripting/vbscript/cases/") + file));
    const QStringList lines = text.split(u'\n');
    std::vector<TCase> cases;
    TCase block;
    bool inBlock = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        if (inBlock) {
            if (line.startsWith(QLatin1String("--> "))) {
                block.Expected = line.mid(4);
                cases.push_back(block);
                inBlock = false;
            } else {
                block.Code += line + QLatin1Char('\n');
            }
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(QLatin1String("==="))) {
            block = TCase{file, i + 1, QString(), QString(), false};
            inBlock = true;
            continue;
        }
        const qsizetype sep = line.lastIndexOf(QLatin1String(" => "));
        if (sep < 0) {
            ADD_FAILURE() << file.toStdString() << ":" << i + 1 << ": no ' => ' in an expression case";
            continue;
        }
        cases.push_back(TCase{file, i + 1, line.left(sep).trimmed(), line.mid(sep + 4).trimmed(), true});
    }
    if (inBlock) ADD_FAILURE() << file.toStdString() << ": the last block has no '--> ' line";
    return cases;
}

// Runs one case in a fresh engine and describes what happened the way the files write it.
QString RunCase(const TCase &c)
{
    TVbFixture f;
    if (!f.Engine->ParseScriptText(QString::fromLatin1(kPrelude))) return QStringLiteral("prelude failed");
    QString code = c.Code;
    if (c.Expression)
        code = QStringLiteral("On Error Resume Next\nT.Put Show(") + c.Code +
               QStringLiteral(")\nIf Err.Number <> 0 Then T.Put \"!\" & Err.Number\n");
    f.Engine->ParseScriptText(code);
    if (!c.Expression && f.Engine->HasFunction(QStringLiteral("Main"))) f.Engine->CallFunction(QStringLiteral("Main"));
    QStringList parts = f.T->Texts();
    for (const TScriptErrorRecord &e : f.Site.Errors)
        parts << QStringLiteral("!%1@%2:%3").arg(e.Description).arg(e.Line).arg(e.CharPos);
    return parts.join(u'|');
}

class VbCases : public ::testing::TestWithParam<const char *> {};

TEST_P(VbCases, ProduceTheExpectedResults)
{
    TTempProgramDir dir; // file cases work in a temporary folder
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.Path());
    struct TRestore {
        QString path;
        ~TRestore() { QDir::setCurrent(path); }
    } restore{previous};
    const std::vector<TCase> cases = LoadCases(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(cases.empty());
    for (const TCase &c : cases) {
        QString actual = RunCase(c);
        QString expected = c.Expected;
        // An error written without its position matches any position.
        if (!expected.contains(u'@')) actual.replace(QRegularExpression(QStringLiteral("@\\d+:\\d+")), QString());
        EXPECT_EQ(actual.toStdString(), expected.toStdString())
            << c.File.toStdString() << ":" << c.Line << "\n" << c.Code.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, VbCases,
                         ::testing::Values("operators.txt", "coercions.txt", "strings.txt", "conversions.txt",
                                           "dates.txt", "control_flow.txt", "procedures.txt", "classes.txt",
                                           "errors.txt", "objects.txt"),
                         [](const ::testing::TestParamInfo<const char *> &test) {
                             QString n = QString::fromLatin1(test.param);
                             n.chop(4);
                             return n.toStdString();
                         });

} // namespace

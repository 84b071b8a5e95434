// Export as HTML and RTF: golden files of a sample with every character the formats reserve, the
// text read back from both formats, the escaping, the colours of the highlighter, the file names
// and the atomic file write.
#include "core/uErrors.h"
#include "highlighters/uSynLanguages.h"
#include "printing/uExport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// TAVLEN_SOURCE_DIR must point at the source tree. If it is unset, the path starts at the
// filesystem root and the golden files are not found.
QString SourceDir() { return qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/tests/printing/golden/"); }

QByteArray ReadAll(const QString &name)
{
    QFile f(name);
    // On failure the test is marked failed and an empty array is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QStringList SampleLines()
{
    QString text = QString::fromUtf8(ReadAll(SourceDir() + QStringLiteral("sample.cpp")));
    // Only one trailing newline is removed, so the split gives no empty last line: "a\nb\n" gives
    // ["a", "b"].
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

TExportOptions Options()
{
    TExportOptions o;
    o.Title = QStringLiteral("Exported from Tavlen 4.7");
    return o;
}

// The text of an exported HTML page: the contents of <pre> without tags, entities decoded.
QString HtmlText(const QString &html)
{
    // +5 skips the five characters of "<pre>".
    const int start = int(html.indexOf(QLatin1String("<pre>"))) + 5;
    const int end = int(html.indexOf(QLatin1String("</pre>")));
    QString body = html.mid(start, end - start);
    // Highlighting spans are removed before entities are decoded, so a decoded < is never taken
    // for a tag.
    body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    body.replace(QLatin1String("&lt;"), QLatin1String("<"));
    body.replace(QLatin1String("&gt;"), QLatin1String(">"));
    body.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    body.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return body;
}

// A reader of the RTF the exporter writes: the text of the body, with \par, \tab, \uN? (the
// replacement character skipped), \'hh and the escaped \ { }; the header groups are skipped.
QString RtfText(const QByteArray &rtf)
{
    QString out;
    // The body begins on the line after the first \fs control word; everything before it,
    // including the font and colour tables, is skipped.
    const int bodyStart = int(rtf.indexOf("\\fs"));
    int i = int(rtf.indexOf('\n', bodyStart)) + 1;
    QVector<ushort> units;
    auto flush = [&] {
        for (ushort u : units) out += QChar(u);
        units.clear();
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        // Unescaped braces only delimit groups, and line breaks in the file are not text, since
        // \par carries them.
        if (c == '{' || c == '}' || c == '\n') { ++i; continue; }
        if (c != '\\') { flush(); out += QLatin1Char(c); ++i; continue; }
        const char n = rtf[i + 1];
        if (n == '\\' || n == '{' || n == '}') { flush(); out += QLatin1Char(n); i += 2; continue; }
        // Two hex digits after \' give one character.
        if (n == '\'') { flush(); out += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16)); i += 4; continue; }
        // A control word is letters, then an optional signed number, then one space that belongs
        // to the word: "\tab y" gives a tab and "y".
        int j = i + 1;
        while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        while (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) ++k;
        const QByteArray number = rtf.mid(j, k - j);
        if (k < rtf.size() && rtf[k] == ' ') ++k;
        if (word == "u") {
            units << ushort(qint16(number.toInt()));
            if (rtf[k] == '?') ++k;
        } else {
            // Other words such as \b, \i or colour words add no text; only \par and \tab become a
            // line break and a tab.
            flush();
            if (word == "par") out += u'\n';
            else if (word == "tab") out += u'\t';
        }
        i = k;
    }
    flush();
    while (out.endsWith(u'\n')) out.chop(1);
    return out;
}

} // namespace

TEST(Export, GoldenFilesOfTheTrickySample)
{
    // Set TAVLEN_UPDATE_GOLDEN=1 to write new golden files after a deliberate change of the output.
    const auto cpp = CreateHighlighter(QStringLiteral("SynCppSyn"));
    ASSERT_TRUE(cpp);
    const QStringList lines = SampleLines();
    const QByteArray html = ExportBytes(TExportFormat::Html, lines, cpp.get(), Options());
    const QByteArray rtf = ExportBytes(TExportFormat::Rtf, lines, cpp.get(), Options());
    // The files are written before the comparisons, so a run that updates them also passes.
    if (qEnvironmentVariableIsSet("TAVLEN_UPDATE_GOLDEN")) {
        for (auto [name, data] : {std::pair{"sample.html", html}, std::pair{"sample.rtf", rtf}}) {
            QFile f(SourceDir() + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
    }
    EXPECT_EQ(html, ReadAll(SourceDir() + QStringLiteral("sample.html")));
    EXPECT_EQ(rtf, ReadAll(SourceDir() + QStringLiteral("sample.rtf")));
}

TEST(Export, BothFormatsReadBackToTheOriginalText)
{
    const auto cpp = CreateHighlighter(QStringLiteral("SynCppSyn"));
    const QStringList lines = SampleLines();
    // The text is checked once with the C++ highlighter and once with none; both must read back
    // the same.
    for (const TSynCustomHighlighter *h : {static_cast<const TSynCustomHighlighter *>(cpp.get()),
                                           static_cast<const TSynCustomHighlighter *>(nullptr)}) {
        EXPECT_EQ(HtmlText(ExportToHTML(lines, h, Options())), lines.join(u'\n'));
        const QByteArray rtf = ExportToRTF(lines, h, Options());
        EXPECT_EQ(RtfText(rtf), lines.join(u'\n'));
        for (char c : rtf) EXPECT_LT(uchar(c), 0x80) << "RTF must be plain ASCII";
    }
}

TEST(Export, EscapesWhatTheFormatsReserve)
{
    struct Case {
        QString Text;
        QString Html;
        QByteArray Rtf;
    };
    const Case cases[] = {
        {QStringLiteral("a<b>&c"), QStringLiteral("a&lt;b&gt;&amp;c"), "a<b>&c"},
        {QStringLiteral("\\{x}"), QStringLiteral("\\{x}"), "\\\\\\{x\\}"},
        {QStringLiteral("č"), QStringLiteral("č"), "\\u269?"},
        {QString::fromUtf8("😀"), QString::fromUtf8("😀"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("\ty"), QStringLiteral("\ty"), "\\tab y"},
        {QStringLiteral("\"q\""), QStringLiteral("&quot;q&quot;"), "\"q\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EscapeHtml(c.Text), c.Html) << c.Text.toStdString();
        EXPECT_EQ(EscapeRtf(c.Text), c.Rtf) << c.Text.toStdString();
    }
    // The title is escaped too.
    TExportOptions o;
    o.Title = QStringLiteral("</title><script>");
    // The page title goes through the same escaping, so markup in it stays text.
    EXPECT_TRUE(ExportToHTML({QStringLiteral("x")}, nullptr, o).contains(QLatin1String("&lt;/title&gt;&lt;script&gt;")));
}

TEST(Export, CarriesTheHighlighterColoursAndStyles)
{
    const auto cpp = CreateHighlighter(QStringLiteral("SynCppSyn"));
    const int keyword = cpp->AttributeIndex(QStringLiteral("Reserved word"));
    ASSERT_GE(keyword, 0);
    // The colour is given as BGR, so 0x0000FF is red. It is expected as #ff0000 in the CSS and as
    // \red255\green0\blue0 in the RTF colour table, and the style flags 1 and 2 give bold and
    // italic.
    cpp->SetAttribute(keyword, 0x0000FF /* red as BGR */, 0x1FFFFFFF, 1 | 2);
    const QString html = ExportToHTML({QStringLiteral("return 0;")}, cpp.get(), Options());
    // Each attribute gets a CSS class named s followed by its index.
    EXPECT_TRUE(html.contains(QStringLiteral(".s%1 { color: #ff0000; font-weight: bold; font-style: italic; }").arg(keyword)))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"s%1\">return</span>").arg(keyword)));
    const QByteArray rtf = ExportToRTF({QStringLiteral("return 0;")}, cpp.get(), Options());
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;")) << rtf.toStdString();
    // In the token's RTF group, the bold and italic words come before the text.
    EXPECT_TRUE(rtf.contains("\\b\\i return}")) << rtf.toStdString();
}

TEST(Export, PlainTextAndTabsLookAsInTheEditor)
{
    // A dark editor with tabs of 4 columns: the page and the document take its colours and tabs.
    TExportOptions o = Options();
    o.Background = QStringLiteral("#202020");
    o.Foreground = QStringLiteral("#e0e0e0");
    o.TabWidth = 4;
    const QString html = ExportToHTML({QStringLiteral("\tx")}, nullptr, o);
    // The page body takes the editor's background and foreground colours.
    EXPECT_TRUE(html.contains(QLatin1String("body { background-color: #202020; color: #e0e0e0; }"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("tab-size: 4;"))) << html.toStdString();
    const QByteArray rtf = ExportToRTF({QStringLiteral("\tx")}, nullptr, o);
    // The default text colour is the table's first entry; a tab stop every 4 columns of 10 pt.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red224\\green224\\blue224;")) << rtf.toStdString();
    // The tab width goes into the document's \deftab.
    EXPECT_TRUE(rtf.contains("\\deftab480\\f0")) << rtf.toStdString();
    // The leading tab reads back as a tab, not as spaces.
    EXPECT_EQ(RtfText(rtf), QStringLiteral("\tx"));
}

TEST(Export, FileNamesGetTheFormatsExtension)
{
    // An extension is added only when the name has none. .htm counts as HTML and is kept, and a
    // dot in a folder name does not count.
    EXPECT_EQ(ExportFileName(QStringLiteral("/tmp/out"), TExportFormat::Html), QStringLiteral("/tmp/out.html"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/tmp/out"), TExportFormat::Rtf), QStringLiteral("/tmp/out.rtf"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/tmp/out.htm"), TExportFormat::Html), QStringLiteral("/tmp/out.htm"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/tmp/a.b/out"), TExportFormat::Rtf), QStringLiteral("/tmp/a.b/out.rtf"));
}

TEST(Export, AFileThatCannotBeWrittenIsAnError)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.html"));
    ExportToFile(name, TExportFormat::Html, {QStringLiteral("first")}, nullptr, Options());
    // The written file holds the exported text.
    EXPECT_TRUE(ReadAll(name).contains("first"));
    // Writing into a folder that does not exist throws ETavlenError.
    EXPECT_THROW(ExportToFile(dir.filePath(QStringLiteral("missing/out.html")), TExportFormat::Html,
                              {QStringLiteral("x")}, nullptr, Options()),
                 ETavlenError);
}

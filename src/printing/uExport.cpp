// The HTML and RTF writers over the highlighter's tokens.
#include "printing/uExport.h"

#include "core/uSafeFile.h"
#include "highlighters/uSynHighlighter.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {

// The colour value that ExportColorName turns into an empty name, so the run or option keeps its
// default colour.
constexpr int NoColor = 0x1FFFFFFF;

// The look of one run: resolved colours (empty: default) and style bits.
struct TRunLook {
    QString Fore;
    QString Back;
    quint8 Style = 0;
};

TRunLook LookOf(const TSynCustomHighlighter *highlighter, int style)
{
    TRunLook look;
    // A null highlighter or a style index outside its attribute list gives the empty look, which
    // both writers treat as plain text.
    if (!highlighter || style < 0 || style >= highlighter->StyleCount()) return look;
    const TSynHighlighterAttribute &a = highlighter->StyleAttribute(style);
    look.Fore = ExportColorName(a.Foreground);
    look.Back = ExportColorName(a.Background);
    look.Style = a.Style;
    return look;
}

// Calls onRun(lineIndex, text, style) for every run of every line (style -1 for plain text) and
// EndLine(lineIndex) after each line.
template <class Emit, class EndLine>
void ForEachRun(const QStringList &lines, const TSynCustomHighlighter *highlighter, Emit onRun, EndLine endLine)
{
    // The value TokenizeLine returns for one line is passed in for the next, so tokenizer state
    // carries across lines; the first line starts from 0.
    int range = 0;
    TSynTokenList tokens;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (highlighter) {
            tokens.clear();
            range = highlighter->TokenizeLine(line, range, tokens);
            int covered = 0;
            for (const TSynToken &t : tokens) {
                // Text between the end of the previous token and the next token's start goes out
                // as plain text (style -1).
                if (t.Start > covered) onRun(QStringView(line).mid(covered, t.Start - covered), -1);
                // Start and length are clamped to the line, so a token reaching past its end
                // yields an empty or shortened run; the writers skip empty ones.
                const int start = qBound(0, t.Start, int(line.size()));
                const int len = qBound(0, t.Length, int(line.size()) - start);
                onRun(QStringView(line).mid(start, len), t.Attribute);
                covered = start + len;
            }
            if (covered < line.size()) onRun(QStringView(line).mid(covered), -1);
        } else if (!line.isEmpty()) {
            onRun(QStringView(line), -1);
        }
        // endLine runs for every line, empty ones included, so line breaks are written even when a
        // line emitted no run.
        endLine(i);
    }
}

QString CssOf(const TRunLook &look)
{
    QString css;
    if (!look.Fore.isEmpty()) css += QStringLiteral("color: %1; ").arg(look.Fore);
    if (!look.Back.isEmpty()) css += QStringLiteral("background-color: %1; ").arg(look.Back);
    if (look.Style & fs::Bold) css += QStringLiteral("font-weight: bold; ");
    if (look.Style & fs::Italic) css += QStringLiteral("font-style: italic; ");
    if (look.Style & (fs::Underline | fs::StrikeOut)) {
        css += QStringLiteral("text-decoration:");
        if (look.Style & fs::Underline) css += QStringLiteral(" underline");
        if (look.Style & fs::StrikeOut) css += QStringLiteral(" line-through");
        css += QStringLiteral("; ");
    }
    // trimmed drops the trailing space; bold underlined text gives "font-weight: bold;
    // text-decoration: underline;".
    return css.trimmed();
}

} // namespace

QString HtmlExportFilter() { return QStringLiteral("HTML Documents (*.htm;*.html)|*.htm;*.html"); }
QString RtfExportFilter() { return QStringLiteral("Rich Text Format (*.rtf)|*.rtf"); }

QString ExportDefaultExtension(TExportFormat format)
{
    return format == TExportFormat::Html ? QStringLiteral(".html") : QStringLiteral(".rtf");
}

QString ExportFileName(const QString &fileName, TExportFormat format)
{
    // An empty name or one with an extension comes back unchanged: "notes.txt" stays as it is,
    // while "report" and "report." both become "report.html" for HTML, the trailing dot chopped
    // first.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    QString name = fileName;
    if (name.endsWith(u'.')) name.chop(1);
    return name + ExportDefaultExtension(format);
}

QString ExportColorName(int color)
{
    if (color == NoColor) return {};
    const quint32 v = quint32(color);
    // Values with the top bit set are taken as system colours, their low byte choosing the entry
    // below; all others are read as RGB.
    if (v & 0x80000000u) {
        switch (v & 0xFF) {
        case 8: case 18: case 23: return QStringLiteral("#000000"); // texts
        case 13: return QStringLiteral("#3399ff");                   // highlight
        case 15: return QStringLiteral("#f0f0f0");                   // button face
        case 16: case 17: return QStringLiteral("#a0a0a0");          // shadow, grey text
        default: return QStringLiteral("#ffffff");                   // window and the rest
        }
    }
    // The low byte is red, then green, then blue, each as two hex digits: 0x00FF8000 gives
    // "#0080ff".
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QString EscapeHtml(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    // Each character is mapped once, so "a<b" becomes "a&lt;b" and an existing "&lt;" becomes
    // "&amp;lt;".
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray EscapeRtf(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u < 0x20 || u == 0x7F) {
            // Control characters other than tab become a two-digit hex escape, 0x0A giving \'0a.
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            // RTF's \u takes a signed 16-bit number; "?" is what a reader without Unicode shows.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

QString ExportToHTML(const QStringList &lines, const TSynCustomHighlighter *highlighter, const TExportOptions &options)
{
    // One class per style used, numbered by the style, so the body stays small.
    QMap<int, QString> classes;
    QString body;
    ForEachRun(
        lines, highlighter,
        [&](QStringView text, int style) {
            // Empty runs, such as clamped tokens, write nothing, so no empty span appears.
            if (text.isEmpty()) return;
            const QString css = style < 0 ? QString() : CssOf(LookOf(highlighter, style));
            // A style with no colour and no font style needs no span and is written as plain
            // escaped text.
            if (css.isEmpty()) {
                body += EscapeHtml(text);
                return;
            }
            // Inserting the same style again keeps one class; QMap lists the classes in ascending
            // style order in the style sheet.
            classes.insert(style, css);
            body += QStringLiteral("<span class=\"s%1\">").arg(style) + EscapeHtml(text) + QLatin1String("</span>");
        },
        [&](int index) {
            // The break goes only between lines, so the last line gets none.
            if (index + 1 < lines.size()) body += u'\n';
        });

    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += EscapeHtml(options.Title);
    html += QLatin1String("</title>\n<style>\n");
    html += QStringLiteral("body { background-color: %1; color: %2; }\n"
                           "pre { font-family: \"%3\", monospace; font-size: %4pt; tab-size: %5; }\n")
                .arg(EscapeHtml(options.Background), EscapeHtml(options.Foreground), EscapeHtml(options.FontName))
                .arg(options.FontSize)
                .arg(std::max(1, options.TabWidth));
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        html += QStringLiteral(".s%1 { %2 }\n").arg(it.key()).arg(it.value());
    html += QLatin1String("</style>\n</head>\n<body>\n<pre>");
    html += body;
    html += QLatin1String("</pre>\n</body>\n</html>\n");
    return html;
}

QByteArray ExportToRTF(const QStringList &lines, const TSynCustomHighlighter *highlighter, const TExportOptions &options)
{
    // The colour table: index 1 is the default text colour; each colour gets an index once.
    QStringList colors{options.Foreground.isEmpty() ? QStringLiteral("#000000") : options.Foreground};
    // Index 0 of the RTF colour table is the empty entry written by "\colortbl;", so list position
    // i is table index i+1; the foreground is always 1 and a repeated colour reuses its first
    // index.
    auto colorIndex = [&](const QString &name) {
        int i = int(colors.indexOf(name));
        if (i < 0) {
            colors << name;
            i = int(colors.size()) - 1;
        }
        return i + 1;
    };
    QByteArray body;
    ForEachRun(
        lines, highlighter,
        [&](QStringView text, int style) {
            if (text.isEmpty()) return;
            const TRunLook look = style < 0 ? TRunLook{} : LookOf(highlighter, style);
            // A run without its own foreground uses \cf1, the default text colour; each run is its
            // own group, so its settings end with it.
            QByteArray on = "\\cf" + QByteArray::number(look.Fore.isEmpty() ? 1 : colorIndex(look.Fore));
            if (!look.Back.isEmpty()) on += "\\chcbpat" + QByteArray::number(colorIndex(look.Back));
            if (look.Style & fs::Bold) on += "\\b";
            if (look.Style & fs::Italic) on += "\\i";
            if (look.Style & fs::Underline) on += "\\ul";
            if (look.Style & fs::StrikeOut) on += "\\strike";
            body += '{' + on + ' ' + EscapeRtf(text) + '}';
        },
        [&](int index) {
            if (index + 1 < lines.size()) body += "\\par\n";
        });

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 "
                     + EscapeRtf(options.FontName) + ";}}\n{\\colortbl;";
    for (const QString &c : colors) {
        // Each entry is read as "#rrggbb": the '#' is dropped and each pair parsed as hex,
        // "#3399ff" giving \red51\green153\blue255.
        const QString hex = c.mid(1);
        rtf += "\\red" + QByteArray::number(hex.mid(0, 2).toInt(nullptr, 16)) + "\\green"
               + QByteArray::number(hex.mid(2, 2).toInt(nullptr, 16)) + "\\blue"
               + QByteArray::number(hex.mid(4, 2).toInt(nullptr, 16)) + ';';
    }
    rtf += "}\n{\\info{\\title " + EscapeRtf(options.Title) + "}}\n";
    // Tab stops every TabWidth columns: a column of a monospace font is 0.6 of its size, in twips.
    const int tabTwips = std::max(1, options.TabWidth) * options.FontSize * 12;
    // \fs counts half points, so 10 points is written \fs20.
    rtf += "\\deftab" + QByteArray::number(tabTwips) + "\\f0\\fs" + QByteArray::number(options.FontSize * 2) + '\n';
    rtf += body;
    // The body has no \par after its last line, so this one ends it before the document group
    // closes.
    rtf += "\\par\n}\n";
    return rtf;
}

QByteArray ExportBytes(TExportFormat format, const QStringList &lines, const TSynCustomHighlighter *highlighter,
                       const TExportOptions &options)
{
    // HTML is built as a QString and encoded as UTF-8 here; the RTF writer already returns bytes.
    return format == TExportFormat::Html ? ExportToHTML(lines, highlighter, options).toUtf8()
                                         : ExportToRTF(lines, highlighter, options);
}

void ExportToFile(const QString &fileName, TExportFormat format, const QStringList &lines,
                  const TSynCustomHighlighter *highlighter, const TExportOptions &options)
{
    WriteFileBytes(fileName, ExportBytes(format, lines, highlighter, options));
}

#pragma once
// Export of a document as HTML or RTF. The text is styled by the document's own highlighter, the
// same tokenizer that colours the edit control, so the exported colours and font styles are the
// editor's. Both writers escape what their format reserves: HTML writes & < > as entities and
// stays UTF-8; RTF escapes \ { } and writes every character outside ASCII as \uN? (UTF-16 code
// units, so characters beyond the basic plane become two of them).
#include <QByteArray>
#include <QString>
#include <QStringList>

class TSynCustomHighlighter;

enum class TExportFormat { Html, Rtf };

struct TExportOptions {
    QString Title;                               // the HTML title and the RTF \title
    QString FontName = QStringLiteral("Courier New");
    int FontSize = 10;                           // points
    // The editor's look that the highlighter leaves to it: the colours of plain text ("#rrggbb")
    // and the columns of a tab, so a tab lines up as it does in the edit control.
    QString Background = QStringLiteral("#ffffff");
    QString Foreground = QStringLiteral("#000000");
    int TabWidth = 8;
};

// The dialog filters of the two exporters, in the program's "Name|*.ext" form.
QString HtmlExportFilter();
QString RtfExportFilter();
// The extension an exported file gets when its name has none (".html" or ".rtf").
QString ExportDefaultExtension(TExportFormat format);
// The name with the format's extension appended when the name has no extension of its own.
QString ExportFileName(const QString &fileName, TExportFormat format);

// The whole text (its lines without line breaks) in one format. A null highlighter exports plain
// text in the default colours.
QString ExportToHTML(const QStringList &lines, const TSynCustomHighlighter *highlighter, const TExportOptions &options);
// RTF is pure ASCII.
QByteArray ExportToRTF(const QStringList &lines, const TSynCustomHighlighter *highlighter, const TExportOptions &options);
// The bytes of a file in the format (HTML as UTF-8).
QByteArray ExportBytes(TExportFormat format, const QStringList &lines, const TSynCustomHighlighter *highlighter,
                       const TExportOptions &options);
// Writes the export to a file in one atomic write; throws ETavlenError when it cannot.
void ExportToFile(const QString &fileName, TExportFormat format, const QStringList &lines,
                  const TSynCustomHighlighter *highlighter, const TExportOptions &options);

// A colour of the settings as "#rrggbb"; empty for "no colour". The system colours map to the
// usual light theme (window white, text black) because an exported file has no palette.
QString ExportColorName(int color);
// Escapes text for HTML (& < > and, for attribute values, ").
QString EscapeHtml(QStringView text);
// Escapes text for RTF: \ { } escaped, tab as \tab, non-ASCII as \uN?.
QByteArray EscapeRtf(QStringView text);

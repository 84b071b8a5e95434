// Printing and export in the main window: a document printed to PDF (checked with pdfinfo and
// pdftotext) with its header and footer on every page, printing a selection, the preview's page
// moves, export through the File menu's command and the clipboard's formats.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "printing/ui/uPrintCommands.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "printing/ui/uPrintJob.h"
#include "printing/ui/ufrmPrintPreview.h"
#include "settings/uPrintSettings.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

#include "support/WhenModal.h"

namespace {

// Waits up to 60 s and returns only standard output. A timeout fails the test but still returns
// whatever was read.
QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString &pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 when pdfinfo prints no page count, e.g. for a missing file or one that is not a PDF.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const QString &pdf, int page)
{
    // -layout keeps line positions; -f and -l both name the same page so only that page is
    // extracted, and "-" sends the text to standard output.
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")});
}

// Numbered lines whose tokens never contain one another ("L007X").
QString NumberedLines(int count)
{
    QStringList lines;
    // Numbers are zero-padded to three digits: 7 gives "L007X int x = 7;", so "L001X" cannot match
    // inside "L010X" or "L100X".
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("L%1X int x = %1;").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(u'\n');
}

class PrintCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Highlighters are freed before the window is set up, so each test starts with fresh ones.
        FreeHighlighters();
        MainWindowFixture::SetUp();
        Docs = Documents();
        Commands = MainWindowFixture::PrintCommands();
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->Close(Docs->Document(0));
        MainWindowFixture::TearDown();
        // The window is destroyed before the highlighters are freed.
        Window.reset();
        FreeHighlighters();
    }
    // A document of the file's name holding the text (set after opening, whatever the file
    // encoding mode reads).
    TEnhancedSynEdit *Open(const QString &name, const QString &text)
    {
        // The file is created empty only so that it exists to be opened. The text is set
        // afterwards, so the content does not depend on how the file is read.
        Dir.Write(name, QByteArray());
        // nullptr when the file cannot be opened; callers assert on the result.
        if (!Files()->OpenOrSwitchFile(Dir.File(name))) return nullptr;
        TEnhancedSynEdit *edit = Docs->ActiveEditor();
        edit->setText(text);
        return edit;
    }
    // A document of exactly three pages: lines are added until the page layout gives three.
    TEnhancedSynEdit *OpenThreePages()
    {
        // From 100 lines in steps of 5, each count is laid out with the current print settings
        // until one gives exactly three pages.
        int lines = 100;
        for (;; lines += 5) {
            TPrintSource source;
            source.Text = NumberedLines(lines);
            TPrintJob job(source, PrintSettings());
            const int pages = job.CountPages();
            if (pages == 3) break;
            // A step of 5 lines may jump from two pages to four. That, or passing 2000 lines,
            // fails the test.
            if (pages > 3 || lines > 2000) {
                ADD_FAILURE() << "no line count gives three pages";
                return nullptr;
            }
        }
        return Open(QStringLiteral("three.cpp"), NumberedLines(lines));
    }
    QString PrintToPdf(const QString &name, bool selectionOnly, int *pages = nullptr)
    {
        TTavlenPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = Dir.File(name);
        printer.setOutputFileName(pdf);
        // PrintCurrent writes the PDF and, when pages is given, reports how many pages it printed.
        EXPECT_TRUE(Commands->PrintCurrent(printer, selectionOnly, pages));
        return pdf;
    }

    TDocuments *Docs = nullptr;
    TPrintCommands *Commands = nullptr;
};

} // namespace

TEST_F(PrintCommands, AThreePageDocumentPrintsThreePagesWithHeaderAndFooter)
{
    ASSERT_TRUE(OpenThreePages());
    int pages = 0;
    const QString pdf = PrintToPdf(QStringLiteral("out.pdf"), false, &pages);
    // The reported count and pdfinfo's count must both be three.
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfPageText(pdf, page);
        // The page number appears on every page in two forms, one from the header and one from the
        // footer.
        EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 of 3").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1/3").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Tavlen 4.7")));
        EXPECT_TRUE(text.contains(QStringLiteral("three.cpp")));
        EXPECT_TRUE(text.contains(QStringLiteral("Printed by")));
        EXPECT_TRUE(text.contains(QStringLiteral("Print Date:")));
        EXPECT_FALSE(text.contains(u'$')) << "every macro is expanded";
    }
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("L001X")));
    // The first line is printed on page 1 only.
    EXPECT_FALSE(PdfPageText(pdf, 2).contains(QStringLiteral("L001X")));
}

TEST_F(PrintCommands, PrintingASelectionPrintsOnlyThoseLines)
{
    TEnhancedSynEdit *edit = Open(QStringLiteral("sel.cpp"), NumberedLines(40));
    ASSERT_TRUE(edit);
    edit->SetBlockBegin({1, 5});
    edit->SetBlockEnd({1, 8}); // lines 5 to 7 whole
    ASSERT_TRUE(edit->SelAvail());
    const QString pdf = PrintToPdf(QStringLiteral("sel.pdf"), true);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfPageText(pdf, 1);
    // i is a single digit, so "L00%1X" matches the three-digit padding.
    for (int i = 5; i <= 7; ++i) EXPECT_TRUE(text.contains(QStringLiteral("L00%1X").arg(i))) << text.toStdString();
    // The lines next to the selection and lines far from it must not be printed.
    for (const char *absent : {"L004X", "L008X", "L001X", "L040X"}) EXPECT_FALSE(text.contains(QLatin1String(absent)));
    // Without the flag the whole document prints.
    EXPECT_TRUE(PdfPageText(PrintToPdf(QStringLiteral("all.pdf"), false), 1).contains(QStringLiteral("L001X")));
}

TEST_F(PrintCommands, ThePreviewPagesForwardAndBack)
{
    ASSERT_TRUE(OpenThreePages());
    QStringList seen;
    int count = 0;
    // Registers a callback that runs when the preview dialog opens modally. It must be in place
    // before the trigger, which does not return while the dialog is open.
    WhenModal<TTestPrintPreviewDlg>([&](TTestPrintPreviewDlg &dlg) {
        count = dlg.PageCount();
        seen << dlg.StatusText();
        dlg.NextPage();
        seen << dlg.StatusText();
        dlg.LastPage();
        seen << dlg.StatusText();
        dlg.NextPage(); // stays on the last page
        seen << dlg.StatusText();
        dlg.PriorPage();
        seen << dlg.StatusText();
        dlg.FirstPage();
        seen << dlg.StatusText();
        // Closing the dialog lets the trigger return.
        dlg.reject();
    });
    // Enabled states are refreshed before the command is checked and triggered.
    Window->Actions().UpdateAll();
    ASSERT_TRUE(Commands->actPrintPreview->isEnabled());
    Commands->actPrintPreview->trigger();
    EXPECT_EQ(count, 3);
    // The status text starts with a space. NextPage on the last page leaves it at 3, so 3 appears
    // twice.
    EXPECT_EQ(seen, (QStringList{QStringLiteral(" Page: 1"), QStringLiteral(" Page: 2"), QStringLiteral(" Page: 3"),
                                 QStringLiteral(" Page: 3"), QStringLiteral(" Page: 2"), QStringLiteral(" Page: 1")}));
}

TEST_F(PrintCommands, CommandsNeedADocument)
{
    // SetUp closed every document, so all four commands start disabled.
    Window->Actions().UpdateAll();
    for (TAction *a : {Commands->actPrint, Commands->actPrintPreview, Commands->actExport, Commands->actCopyAsHTML})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    ASSERT_TRUE(Open(QStringLiteral("a.txt"), QStringLiteral("x")));
    Window->Actions().UpdateAll();
    for (TAction *a : {Commands->actPrint, Commands->actPrintPreview, Commands->actExport, Commands->actCopyAsHTML})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(PrintCommands, ExportWritesTheChosenFormatWithItsExtension)
{
    ASSERT_TRUE(Open(QStringLiteral("e.cpp"), QStringLiteral("int a = 1 < 2 && 3 > 2; // {č}")));
    // The dialog's first filter (HTML) stays chosen: a name without extension becomes HTML, a
    // typed ".rtf" writes RTF.
    struct Case {
        const char *Answer;
        const char *Written;
        const char *Contains;
    };
    for (const Case &c : {Case{"out1", "out1.html", "{\xc4\x8d}</span>"}, Case{"out2.rtf", "out2.rtf", "\\{\\u269?\\}"},
                          Case{"kept.htm", "kept.htm", "<!DOCTYPE html>"}}) {
        Prompts->Answer(Dir.File(QLatin1String(c.Answer)));
        Window->Actions().UpdateAll();
        ASSERT_TRUE(Commands->actExport->Execute());
        QFile f(Dir.File(QLatin1String(c.Written)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Written;
        EXPECT_TRUE(f.readAll().contains(c.Contains)) << c.Written;
    }
}

TEST_F(PrintCommands, CopyAsHtmlAndRtfPutBothFormatsOnTheClipboard)
{
    ASSERT_TRUE(Open(QStringLiteral("c.cpp"), QStringLiteral("x < y; // č")));
    for (TAction *a : {Commands->actCopyAsHTML, Commands->actCopyAsRTF}) {
        // Clearing first stops data left by the previous command from passing the checks.
        QApplication::clipboard()->clear();
        Window->Actions().UpdateAll();
        ASSERT_TRUE(a->Execute());
        const QMimeData *data = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->html().contains(QStringLiteral("&lt;")));
        EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("\\u269?"));
        EXPECT_EQ(data->text(), QStringLiteral("x < y; // č"));
    }
}

#pragma once
// One print job: a text with its highlighter laid out on the pages of a printer (a real printer,
// a PDF file or the preview), with the header and footer of the print settings. The text is
// printed from a hidden edit control of its own, so line numbers, syntax colours and selection
// printing never touch the document's edit control. The page count the header and footer show
// comes from a dry run on a scratch PDF with the same page layout.
#include "printing/uPrintMacros.h"

#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QPageLayout>
#include <QString>

class TSynCustomHighlighter;

// A header or footer font of the print settings as a Qt font.
QFont PrintFontToQFont(const TPrintFont &font);

struct TPrintSource {
    QString Text;                                  // what to print (the document or its selection)
    TSynCustomHighlighter *Highlighter = nullptr;  // null: plain text
    QFont Font;                                    // the edit control's font
    QString Title;                                 // "$TITLE$"
    QString User;                                  // "$USER$" (empty: "[no user]")
    QString AppName;                               // "$APPNAME$"
};

class TPrintJob;

// The printer every job prints on (print dialog, PDF file, preview): it draws the running job's
// header and footer on each page.
class TTavlenPrinter : public QsciPrinter {
public:
    TTavlenPrinter();
    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;
    // The highest page number laid out since the job started.
    int Pages() const { return m_pages; }

private:
    friend class TPrintJob;
    TPrintJob *m_job = nullptr;
    int m_pages = 0;
};

class TPrintJob {
public:
    TPrintJob(const TPrintSource &source, const TPrintSettings &settings);
    ~TPrintJob();

    // Lays out the pages once without printing them: the page count.
    int CountPages();
    // Prints onto a printer (its page range is honoured). Returns false when the printer
    // cannot be painted on.
    bool Print(TTavlenPrinter &printer);
    // The page count found by the last CountPages or Print.
    int PageCount() const { return m_pageCount; }

    // The page area of a printer as the job uses it: the full page (the job draws its margins), the
    // wrap mode of the settings.
    static void PreparePrinter(QsciPrinter &printer, const TPrintSettings &settings);
    // Draws the header and footer of a page (or only measures them when not drawing) and narrows
    // the area to the text between them.
    void FormatPage(QPaintDevice &device, QPainter &painter, bool drawing, QRect &area, int page) const;

private:
    int Run(TTavlenPrinter &printer);
    TPrintSource m_source;
    TPrintSettings m_settings;
    int m_pageCount = 0;
    QString m_date;
    QString m_time;
    QPageLayout m_layout;
};

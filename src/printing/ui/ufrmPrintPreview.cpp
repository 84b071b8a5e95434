/*
 * Shows a print job in a preview dialog built on QPrintPreviewWidget, laid out for the given
 * printer. Each time the widget asks for pages, the job's Print runs again on that printer, which
 * also counts the pages again. Tool buttons move between pages, and a combo box picks fit page,
 * fit width or a fixed percentage. UpdateState refreshes the page label and the navigation buttons
 * after every move and every preview change. Print only emits PrintRequested, and Close rejects
 * the dialog.
 */
#include "printing/ui/ufrmPrintPreview.h"

#include "resources/uMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TTestPrintPreviewDlg::TTestPrintPreviewDlg(TPrintJob &job, TTavlenPrinter &printer, QWidget *parent)
    : QDialog(parent), m_job(job), m_printer(printer)
{
    setObjectName(QStringLiteral("TestPrintPreviewDlg"));
    setWindowTitle(Msg(msg::PreviewCaption));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    // Makes a tool button whose translated text serves as label and tooltip, with a standard style
    // icon and its click connected to the given slot.
    auto button = [&](const char *objectName, const char *text, QStyle::StandardPixmap icon, auto slot) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(objectName));
        b->setText(Msg(text));
        b->setToolTip(Msg(text));
        b->setIcon(style()->standardIcon(icon));
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    m_first = button("btnFirst", msg::PreviewFirst, QStyle::SP_MediaSkipBackward, [this] { FirstPage(); });
    m_prior = button("btnPrior", msg::PreviewPrior, QStyle::SP_MediaSeekBackward, [this] { PriorPage(); });
    m_next = button("btnNext", msg::PreviewNext, QStyle::SP_MediaSeekForward, [this] { NextPage(); });
    m_last = button("btnLast", msg::PreviewLast, QStyle::SP_MediaSkipForward, [this] { LastPage(); });
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->setToolTip(Msg(msg::PreviewZoom));
    // The item data chooses the zoom: 0 fits the page, -1 fits the width, and any other value is a
    // percentage.
    m_zoom->addItem(Msg(msg::PreviewFitPage), 0);
    m_zoom->addItem(Msg(msg::PreviewFitWidth), -1);
    for (int percent : {25, 50, 75, 100, 150, 200}) m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    bar->addWidget(m_zoom);
    bar->addSeparator();
    // A PDF printer without a name is shown as "PDF". The printer name fills both placeholders of
    // the hint, whose two parts are split at '|'. value() gives an empty string when a part is
    // missing.
    const QString printerName = m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.printerName().isEmpty()
                                    ? QStringLiteral("PDF")
                                    : m_printer.printerName();
    const QStringList hint = FormatMsg(msg::PreviewPrintHint, {printerName, printerName}).split(u'|');
    auto *print = button("btnPrint", msg::PreviewPrint, QStyle::SP_DialogSaveButton, [this] { Q_EMIT PrintRequested(); });
    print->setToolTip(hint.value(0));
    print->setStatusTip(hint.value(1));
    button("btnClose", msg::PreviewClose, QStyle::SP_DialogCloseButton, [this] { reject(); });
    layout->addWidget(bar);

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("PrintPreview"));
    // The widget renders onto m_printer, so the job prints there; Print also copies that printer's
    // page layout before it counts the pages.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *) { m_job.Print(m_printer); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TTestPrintPreviewDlg::UpdateState);
    layout->addWidget(m_preview, 1);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        const int z = m_zoom->currentData().toInt();
        // A custom zoom sets the mode first and then the factor, e.g. 150 gives 150 / 100 = 1.5.
        if (z == 0) m_preview->fitInView();
        else if (z < 0) m_preview->fitToWidth();
        else {
            m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
            m_preview->setZoomFactor(z / 100.0);
        }
    });
    auto *status = new QStatusBar(this);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("lblPage"));
    status->addWidget(m_status);
    layout->addWidget(status);
    // updatePreview asks for pages at once, so the page count and state are known before the
    // dialog shows.
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    m_preview->updatePreview();
    resize(800, 860);
}

int TTestPrintPreviewDlg::CurrentPage() const { return m_preview->currentPage(); }
int TTestPrintPreviewDlg::PageCount() const { return m_preview->pageCount(); }
void TTestPrintPreviewDlg::FirstPage() { m_preview->setCurrentPage(1); UpdateState(); }
// Prior and Next keep the page between 1 and PageCount, e.g. Prior on page 1 stays on page 1.
void TTestPrintPreviewDlg::PriorPage() { m_preview->setCurrentPage(qMax(1, CurrentPage() - 1)); UpdateState(); }
void TTestPrintPreviewDlg::NextPage() { m_preview->setCurrentPage(qMin(PageCount(), CurrentPage() + 1)); UpdateState(); }
void TTestPrintPreviewDlg::LastPage() { m_preview->setCurrentPage(PageCount()); UpdateState(); }
QString TTestPrintPreviewDlg::StatusText() const { return m_status->text(); }

// First and Prior are enabled only above page 1, and Next and Last only below the last page; with
// a single page all four are off.
void TTestPrintPreviewDlg::UpdateState()
{
    const int page = CurrentPage();
    m_status->setText(Msg(msg::PreviewPage) + QString::number(page));
    m_first->setEnabled(page > 1);
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < PageCount());
    m_last->setEnabled(page < PageCount());
}

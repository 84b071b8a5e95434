// The page layout of a print job: margins, header, footer and the text area between them.
#include "printing/ui/uPrintJob.h"

#include "core/uUtils.h"
#include "highlighters/ui/uSynScintillaLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

QFont PrintFontToQFont(const TPrintFont &f)
{
    QFont font(f.Name);
    font.setPointSize(qMax(1, f.Size));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

namespace {

// The hidden edit control that holds the text as it is printed.
std::unique_ptr<QsciScintilla> MakePrintEditor(const TPrintSource &source, const TPrintSettings &settings)
{
    auto edit = std::make_unique<QsciScintilla>();
    edit->setUtf8(true);
    edit->setFont(source.Font);
    if (settings.Highlight && source.Highlighter)
        AttachHighlighterToEditor(edit.get(), source.Highlighter);
    edit->setText(source.Text);
    const bool numbers = settings.LineNumbers;
    edit->setMarginLineNumbers(0, numbers);
    edit->setMarginWidth(0, numbers ? QStringLiteral("0%1").arg(edit->lines()) : QString());
    edit->setMarginWidth(1, 0);
    edit->setMarginWidth(2, 0);
    edit->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                        settings.Colors ? QsciScintillaBase::SC_PRINT_COLOURONWHITE
                                        : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
    return edit;
}

} // namespace

TTavlenPrinter::TTavlenPrinter() : QsciPrinter(QPrinter::HighResolution) {}

void TTavlenPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr)
{
    m_pages = qMax(m_pages, pagenr);
    if (m_job) m_job->FormatPage(*this, painter, drawing, area, pagenr);
}

void TPrintJob::FormatPage(QPaintDevice &device, QPainter &painter, bool drawing, QRect &area, int page) const
{
    const TPrintMargins &m = m_settings.Margins;
    const double dpmmX = device.logicalDpiX() / 25.4;
    const double dpmmY = device.logicalDpiY() / 25.4;
    auto mmX = [&](double v) { return int(MarginToMillimetres(v, m.UnitSystem) * dpmmX); };
    auto mmY = [&](double v) { return int(MarginToMillimetres(v, m.UnitSystem) * dpmmY); };
    const bool even = page % 2 == 0;
    int left = mmX(m.Left) + mmX(m.Gutter);
    int right = mmX(m.Right);
    if (m.MirrorMargins && even) std::swap(left, right);
    const QRect page_(0, 0, device.width(), device.height());
    QRect text(page_.left() + left, page_.top() + mmY(m.Top), 0, 0);
    text.setRight(page_.right() - right);
    text.setBottom(page_.bottom() - mmY(m.Bottom));

    TPrintMacroValues values;
    values.PageNumber = page;
    values.PageCount = m_pageCount;
    values.Title = m_source.Title;
    values.User = m_source.User;
    values.AppName = m_source.AppName;
    values.Date = m_date;
    values.Time = m_time;

    const int gap = mmY(m.HFInternalMargin);
    const int indentL = mmX(m.LeftHFTextIndent);
    const int indentR = mmX(m.RightHFTextIndent);
    auto block = [&](const THeaderFooter &hf, bool header) {
        const QVector<THeaderFooterLine> lines = HeaderFooterLines(hf);
        if (lines.isEmpty()) return;
        int height = 0;
        QVector<int> heights;
        for (const THeaderFooterLine &line : lines) {
            int h = 0;
            for (const THeaderFooterItem &item : line.Items)
                h = qMax(h, QFontMetrics(PrintFontToQFont(item.Font), &device).height());
            heights << h;
            height += h;
        }
        QRect box(text.left(), 0, text.width(), height + 2 * gap);
        if (header) {
            box.moveTop(mmY(m.Header));
            if (text.top() < box.bottom() + gap) text.setTop(box.bottom() + gap);
        } else {
            box.moveBottom(page_.bottom() - mmY(m.Footer));
            if (text.bottom() > box.top() - gap) text.setBottom(box.top() - gap);
        }
        if (!drawing) return;
        painter.save();
        if (hf.FrameTypesShaded) painter.fillRect(box, TColorToQColor(hf.ShadedColor));
        QPen pen(TColorToQColor(hf.LineColor));
        pen.setWidth(qMax(1, int(dpmmY * 0.2)));
        painter.setPen(pen);
        if (hf.FrameTypesBox) painter.drawRect(box);
        else if (hf.FrameTypesLine) {
            const int y = header ? box.bottom() : box.top();
            painter.drawLine(box.left(), y, box.right(), y);
        }
        int y = box.top() + gap;
        const bool mirror = hf.MirrorPosition && even;
        for (int i = 0; i < lines.size(); ++i) {
            const QRect row(box.left() + indentL, y, box.width() - indentL - indentR, heights[i]);
            for (const THeaderFooterItem &item : lines[i].Items) {
                int al = item.Alignment;
                if (mirror && al != 2) al = al == 0 ? 1 : 0;
                const Qt::Alignment flag = al == 0 ? Qt::AlignLeft : al == 1 ? Qt::AlignRight : Qt::AlignHCenter;
                painter.setFont(PrintFontToQFont(item.Font));
                painter.setPen(TColorToQColor(item.Font.Color));
                painter.drawText(row, int(flag | Qt::AlignVCenter), ExpandPrintMacros(item.Text, values));
            }
            y += heights[i];
        }
        painter.restore();
    };
    block(m_settings.Header, true);
    block(m_settings.Footer, false);
    area = text;
}

TPrintJob::TPrintJob(const TPrintSource &source, const TPrintSettings &settings)
    : m_source(source), m_settings(settings)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc = DateTimeLocale();
    m_date = loc.toString(now.date(), QLocale::ShortFormat);
    m_time = loc.toString(now.time(), TimeFormatWithoutZone(loc, QLocale::LongFormat));
}

TPrintJob::~TPrintJob() = default;

void TPrintJob::PreparePrinter(QsciPrinter &printer, const TPrintSettings &settings)
{
    printer.setFullPage(true);
    printer.setWrapMode(settings.Wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

int TPrintJob::Run(TTavlenPrinter &printer)
{
    PreparePrinter(printer, m_settings);
    const auto edit = MakePrintEditor(m_source, m_settings);
    printer.m_job = this;
    printer.m_pages = 0;
    const int ok = printer.printRange(edit.get());
    printer.m_job = nullptr;
    return ok;
}

int TPrintJob::CountPages()
{
    // The scratch printer takes the target's page layout; it lays out every page without drawing
    // one (its page range starts far beyond the text).
    QTemporaryDir dir;
    TTavlenPrinter counter;
    counter.setOutputFormat(QPrinter::PdfFormat);
    counter.setOutputFileName(dir.path() + QStringLiteral("/count.pdf"));
    if (m_layout.isValid()) counter.setPageLayout(m_layout);
    counter.setFromTo(1000000, 1000000);
    Run(counter);
    m_pageCount = qMax(1, counter.Pages());
    return m_pageCount;
}

bool TPrintJob::Print(TTavlenPrinter &printer)
{
    m_layout = printer.pageLayout();
    CountPages();
    return Run(printer) != 0;
}

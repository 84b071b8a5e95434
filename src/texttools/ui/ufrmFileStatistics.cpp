/*
 * Dialog with an eight-row table of captions and values. ShowStatistics fills the name, size and
 * line rows at once from MeasureText, marks rows 4 to 7 as counting and starts a new TCharCount.
 * The counter's Begin signal sets a busy cursor, and its Done signal passes the counts to
 * ShowCounts. m_counting and m_busyCursor are shared state; StopCounting runs before each new
 * count, on close and in the destructor, clears both flags and drops the counter, so a late result
 * is ignored.
 */
#include "texttools/ui/ufrmFileStatistics.h"

#include "resources/uMessages.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QString FormatStatisticsNumber(qint64 value)
{
    // Uses the system locale's digit grouping; for example, 1234567 becomes "1,234,567" under an
    // English locale.
    return QLocale::system().toString(value);
}

TfrmFileStatistics::TfrmFileStatistics(QWidget *owner) : TfrmAncestor(QStringLiteral("frmFileStatistics"), owner)
{
    auto *layout = new QVBoxLayout(this);
    // Row 0 is the header, 1 the file name, 2 the size, 3 the lines, and 4 to 7 the character
    // counts; SetValue and Value use these indexes.
    sgStatistics = new QTableWidget(8, 2, this);
    sgStatistics->setObjectName(QStringLiteral("sgStatistics"));
    sgStatistics->horizontalHeader()->hide();
    sgStatistics->verticalHeader()->hide();
    sgStatistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgStatistics->setSelectionMode(QAbstractItemView::SingleSelection);
    sgStatistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgStatistics->horizontalHeader()->setStretchLastSection(true);
    sgStatistics->setColumnWidth(0, 150);
    layout->addWidget(sgStatistics);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(this);
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(340, 300);

    DoCreate([this] {
        setWindowTitle(Msg(msg::StatCaption));
        btnOK->setText(Msg(msg::ButtonOK));
        const char *captions[] = {msg::StatHeadCaption, msg::StatFileName, msg::StatSize, msg::StatLines,
                                  msg::StatCharsWithoutSpaces, msg::StatCharsWithSpaces, msg::StatSpaces, msg::StatPCData};
        for (int r = 0; r < 8; ++r) {
            sgStatistics->setItem(r, 0, new QTableWidgetItem(Msg(captions[r])));
            // Each value cell gets an empty item so that SetValue and Value can reach item(row, 1)
            // without a null check.
            sgStatistics->setItem(r, 1, new QTableWidgetItem);
        }
        SetValue(0, Msg(msg::StatHeadValue));
    });
}

TfrmFileStatistics::~TfrmFileStatistics()
{
    StopCounting();
}

void TfrmFileStatistics::SetValue(int row, const QString &text)
{
    sgStatistics->item(row, 1)->setText(text);
}

QString TfrmFileStatistics::Value(int row) const
{
    return sgStatistics->item(row, 1)->text();
}

void TfrmFileStatistics::ShowStatistics(const QString &fileName, const QByteArray &utf8)
{
    const TTextSize size = MeasureText(utf8);
    // Only the name is shown; the directory part of the path is dropped.
    SetValue(1, QFileInfo(fileName).fileName());
    SetValue(2, FormatStatisticsNumber(size.Size));
    SetValue(3, FormatStatisticsNumber(size.Lines));
    for (int r = 4; r < 8; ++r) SetValue(r, Msg(msg::StatCounting));

    // Stops any count still running from an earlier call before its counter is replaced.
    StopCounting();
    m_counter = std::make_unique<TCharCount>();
    // Queued to this dialog: a result that arrives after the dialog is gone is dropped with it.
    connect(m_counter.get(), &TCharCount::Begin, this, [this] {
        // Begin can arrive after the count has finished or been stopped; the guard avoids a busy
        // cursor that nothing would restore, and a second override that would need two restores.
        if (!m_counting || m_busyCursor) return;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    });
    connect(m_counter.get(), &TCharCount::Done, this, [this](const TCharCounts &counts) { ShowCounts(counts); });
    // The flag is set before SetText starts the work, so the Done for this count passes the check
    // in ShowCounts.
    m_counting = true;
    m_counter->SetText(utf8);
}

void TfrmFileStatistics::ShowCounts(const TCharCounts &counts)
{
    // Counts that arrive after StopCounting, or a second Done, are dropped here.
    if (!m_counting) return;
    m_counting = false;
    SetValue(4, FormatStatisticsNumber(counts.CharsWithoutSpaces));
    SetValue(5, FormatStatisticsNumber(counts.CharsWithSpaces()));
    SetValue(6, FormatStatisticsNumber(counts.Spaces));
    SetValue(7, FormatStatisticsNumber(counts.PCData));
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    Q_EMIT CountShown();
}

void TfrmFileStatistics::StopCounting()
{
    m_counting = false;
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    // The counter looks at its stop flag every block, so the wait in its destructor is short.
    if (m_counter) m_counter->Stop();
    // Destroying the counter also removes its connections to this dialog.
    m_counter.reset();
}

void TfrmFileStatistics::done(int result)
{
    // Closing during a count restores the cursor and stops the worker before the dialog finishes.
    StopCounting();
    TfrmAncestor::done(result);
}

/*
 * Implements the plug-in result tab: a stacked widget holds the text log, the summary grid and the
 * data grid, and shows one at a time. SetDataSource binds a model to the data grid and shows it,
 * or shows the log again when the model is null. Summary rows are added by AddResultSetDesc, read
 * back as text through gridCells, and sorted by reading every cell, sorting the copies with
 * SortGridRows and writing the texts back into the existing items. An event filter on the data
 * grid takes Ctrl with the keypad plus key to refit the column widths.
 */
#include "plugins/ui/uDatabaseTabSheet.h"

#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

void TNullAwareDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant v = index.data(Qt::DisplayRole);
    // An invalid or null value has its text replaced by the null marker and drawn in the disabled
    // colours, for unselected and selected rows alike; HasDisplay is set so the marker is drawn
    // even when the base class found no text to show.
    if (!v.isValid() || v.isNull()) {
        option->text = Msg(msg::NullValue);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
        option->palette.setColor(QPalette::HighlightedText,
                                 option->palette.color(QPalette::Disabled, QPalette::HighlightedText));
        option->features |= QStyleOptionViewItem::HasDisplay;
    } else if (v.metaType().id() == QMetaType::QByteArray) {
        // Byte arrays are shown through FieldText instead of the base class's own text.
        option->text = FieldText(v);
    }
}

TfDatabaseEnhancedTabSheet::TfDatabaseEnhancedTabSheet(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_lines = new QPlainTextEdit(m_stack);
    m_lines->setObjectName(QStringLiteral("seLines"));
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    m_grid = new QTableWidget(1, 4, m_stack);
    m_grid->setObjectName(QStringLiteral("sgGrid"));
    m_grid->setHorizontalHeaderLabels({Msg(msg::SummaryRowNo), Msg(msg::SummaryName), Msg(msg::SummaryType),
                                       Msg(msg::SummaryLength)});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Pixel widths of the four columns, in header order.
    const int widths[] = {35, 143, 94, 64};
    for (int c = 0; c < 4; ++c) m_grid->setColumnWidth(c, widths[c]);
    m_grid->setRowCount(0);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the sorted column again reverses the order; any other column starts ascending.
        // The starting column is 1, so a first click on the name column sorts it descending.
        const bool descending = column == m_sortColumn ? !m_sortDescending : false;
        try {
            SortByColumn(column, descending);
        } catch (const std::exception &e) {
            // Exceptions become the SortFailed signal instead of leaving the slot.
            Q_EMIT SortFailed(QString::fromUtf8(e.what()));
        }
    });

    m_dbGrid = new QTableView(m_stack);
    m_dbGrid->setObjectName(QStringLiteral("dbgSelect"));
    m_dbGrid->setItemDelegate(new TNullAwareDelegate(m_dbGrid));
    m_dbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font: a 15-pixel line gives 19-pixel rows.
    m_dbGrid->verticalHeader()->setDefaultSectionSize(m_dbGrid->fontMetrics().height() + 4);
    m_dbGrid->installEventFilter(this);

    m_stack->addWidget(m_lines);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_dbGrid);
    // The log is shown first, until a data source is set.
    SwitchToMemo();
}

void TfDatabaseEnhancedTabSheet::SwitchToMemo() { m_stack->setCurrentWidget(m_lines); }
void TfDatabaseEnhancedTabSheet::SwitchToGrid() { m_stack->setCurrentWidget(m_grid); }
void TfDatabaseEnhancedTabSheet::SwitchToDBGrid() { m_stack->setCurrentWidget(m_dbGrid); }
QWidget *TfDatabaseEnhancedTabSheet::CurrentView() const { return m_stack->currentWidget(); }

void TfDatabaseEnhancedTabSheet::ClearLog()
{
    m_lines->clear();
}

void TfDatabaseEnhancedTabSheet::AppendLog(const QString &text)
{
    QString t = text;
    // CRLF is replaced before lone CR, so one CRLF gives a single break: "a\r\nb\rc" becomes three
    // lines. An empty text splits into one empty string, so it appends one empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : t.split(QLatin1Char('\n'))) m_lines->appendPlainText(line);
}

QString TfDatabaseEnhancedTabSheet::LogText() const
{
    return m_lines->toPlainText();
}

void TfDatabaseEnhancedTabSheet::AddResultSetDesc(const QString &name, const QString &type, qint32 length, bool first)
{
    // first empties the grid; row numbers come from positions, so the third row added gets "3".
    if (first) m_grid->setRowCount(0);
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    const QStringList cells{QString::number(row + 1), name, type, QString::number(length)};
    for (int c = 0; c < 4; ++c) m_grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

namespace {

QVector<QStringList> gridCells(const QTableWidget *grid, int top, int left, int bottom, int right, bool header)
{
    QVector<QStringList> cells;
    if (header) {
        QStringList h;
        // Bounds are inclusive; this reads a header item for each column, and a missing cell item
        // reads as an empty string.
        for (int c = left; c <= right; ++c) h << grid->horizontalHeaderItem(c)->text();
        cells << h;
    }
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = left; c <= right; ++c) row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        cells << row;
    }
    return cells;
}

} // namespace

QVector<QStringList> TfDatabaseEnhancedTabSheet::WholeGridCells() const
{
    // With no rows, bottom is -1, so only the header row comes back.
    return gridCells(m_grid, 0, 0, m_grid->rowCount() - 1, m_grid->columnCount() - 1, true);
}

QVector<QStringList> TfDatabaseEnhancedTabSheet::SelectedGridCells() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    // Only the first selected range is used; with no selection the result is empty.
    if (ranges.isEmpty()) return {};
    const QTableWidgetSelectionRange &r = ranges.first();
    return gridCells(m_grid, r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn(), false);
}

void TfDatabaseEnhancedTabSheet::SortByColumn(int column, bool descending)
{
    QVector<QStringList> rows = gridCells(m_grid, 0, 0, m_grid->rowCount() - 1, m_grid->columnCount() - 1, false);
    const TSortDataType type = (column == 0 || column == 3) ? TSortDataType::dtIntNumber : TSortDataType::dtString;
    // If SortGridRows throws, the lines after it do not run, so the grid's texts and the
    // remembered column and direction stay as they were.
    SortGridRows(rows, column, type, descending, false);
    m_sortColumn = column;
    m_sortDescending = descending;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) m_grid->item(r, c)->setText(rows[r][c]);
}

void TfDatabaseEnhancedTabSheet::SetDataSource(QAbstractItemModel *model)
{
    // m_model is a QPointer, so it reads null once the model is destroyed and UpdateColumnWidths
    // then does nothing.
    m_model = model;
    m_dbGrid->setModel(model);
    if (model) {
        SwitchToDBGrid();
        // Interactive lets the user drag widths after they are fitted.
        m_dbGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        UpdateColumnWidths();
    } else {
        SwitchToMemo();
    }
}

void TfDatabaseEnhancedTabSheet::UpdateColumnWidths()
{
    if (!m_model) return;
    // The view measures the titles and the rows near the visible ones (with the null marker as
    // the delegate draws it); a very wide value gets at most the grid's width less 20.
    m_dbGrid->resizeColumnsToContents();
    // The limit is at least 40: a 300-pixel viewport gives 280, a 50-pixel one gives 40.
    const int limit = qMax(40, m_dbGrid->viewport()->width() - 20);
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_dbGrid->columnWidth(c) > limit) m_dbGrid->setColumnWidth(c, limit);
}

bool TfDatabaseEnhancedTabSheet::IsUnExpandKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl must be the only modifier besides the keypad flag, so Ctrl+Shift with keypad plus does
    // not count.
    return event->key() == Qt::Key_Plus && (mods & Qt::KeypadModifier) &&
           (mods & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool TfDatabaseEnhancedTabSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Both ShortcutOverride and KeyPress are taken for this key; widths are refitted only on
    // KeyPress, so one keystroke fits them once.
    if (watched == m_dbGrid && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (IsUnExpandKey(key)) {
            // The grid keeps the key from the window's shortcuts (Ctrl++ zooms elsewhere).
            key->accept();
            if (event->type() == QEvent::KeyPress) UpdateColumnWidths();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Keeps one tree row per bookmark, in step with m_editors, a parallel list of guarded control
 * pointers: row i belongs to m_editors[i]. Place appends a row and its pointer together, and
 * Clear, Forget and Follow remove them together, so the two lists always have the same length.
 * Follow, run by a double click or Enter, emits Activated only if the control still holds that
 * bookmark. Column widths travel as four-element arrays, and ColumnWidthsChanged follows user
 * resizing of a header section.
 */
#include "tools/ui/uBookmarkList.h"

#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {
// The column order of every row; ColNumber also carries the bookmark number as an int under
// Qt::UserRole.
enum { ColFileName, ColLineColumn, ColNumber, ColFullName };
}

TBookmarkList::TBookmarkList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvBookmarks"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderLabels({Msg(msg::BookmarkColFileName), Msg(msg::BookmarkColLineColumn), Msg(msg::BookmarkColNumber),
                     Msg(msg::BookmarkColFullName)});
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { Follow(indexOfTopLevelItem(item)); });
    connect(header(), &QHeaderView::sectionResized, this, &TBookmarkList::ColumnWidthsChanged);
}

// Matches both control and number, so the same number in two documents gives two separate rows.
QTreeWidgetItem *TBookmarkList::find(const TEnhancedSynEdit *edit, int number) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (m_editors[i] == edit && RowNumber(i) == number) return topLevelItem(i);
    return nullptr;
}

void TBookmarkList::Place(TEnhancedSynEdit *edit, int number, int line, int column, const QString &caption,
                          const QString &fileName)
{
    if (!edit) return;
    // Clearing first means that placing an existing number moves its row to the end rather than
    // duplicating it.
    Clear(edit, number);
    auto *item = new QTreeWidgetItem({caption, FormatMsg(msg::BookmarkLineColumn, {line, column}),
                                      QString::number(number), fileName});
    item->setData(ColNumber, Qt::UserRole, number);
    addTopLevelItem(item);
    m_editors << QPointer<TEnhancedSynEdit>(edit);
}

void TBookmarkList::Clear(TEnhancedSynEdit *edit, int number)
{
    if (QTreeWidgetItem *item = find(edit, number)) {
        // The pointer is removed at the item's index before the item is deleted, while
        // indexOfTopLevelItem can still find it.
        m_editors.removeAt(indexOfTopLevelItem(item));
        delete item;
    }
}

void TBookmarkList::Forget(TEnhancedSynEdit *edit)
{
    // Walks backwards so that a removal does not shift rows still to be checked; rows whose
    // control was already destroyed are dropped as well.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (m_editors[i] == edit || m_editors[i].isNull()) {
            m_editors.removeAt(i);
            delete topLevelItem(i);
        }
}

void TBookmarkList::Rename(TEnhancedSynEdit *edit, const QString &caption, const QString &fileName)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (m_editors[i] == edit) {
            topLevelItem(i)->setText(ColFileName, caption);
            topLevelItem(i)->setText(ColFullName, fileName);
        }
}

QStringList TBookmarkList::RowTexts(int row) const
{
    QStringList out;
    if (QTreeWidgetItem *item = topLevelItem(row))
        for (int c = 0; c < columnCount(); ++c) out << item->text(c);
    return out;
}

TEnhancedSynEdit *TBookmarkList::RowEditor(int row) const
{
    // A row out of range gives null, and so does a row whose control has been destroyed.
    return row >= 0 && row < m_editors.size() ? m_editors[row].data() : nullptr;
}

int TBookmarkList::RowNumber(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    // Gives -1 for a row that does not exist.
    return item ? item->data(ColNumber, Qt::UserRole).toInt() : -1;
}

bool TBookmarkList::Follow(int row)
{
    if (row < 0 || row >= topLevelItemCount()) return false;
    TEnhancedSynEdit *edit = m_editors[row].data();
    const int number = RowNumber(row);
    // A stale row is removed here and false returned, e.g. when bookmark 3 was cleared in the
    // control without Clear being called for it.
    if (!edit || !edit->IsBookmark(number)) {
        m_editors.removeAt(row);
        delete topLevelItem(row);
        return false;
    }
    Q_EMIT Activated(edit, number);
    return true;
}

void TBookmarkList::keyPressEvent(QKeyEvent *event)
{
    // Only Enter or Return with a current item is taken; every other key keeps the tree's usual
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Follow(indexOfTopLevelItem(currentItem()));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

std::array<int, 4> TBookmarkList::ColumnWidths() const
{
    std::array<int, 4> widths{};
    for (int c = 0; c < 4; ++c) widths[size_t(c)] = columnWidth(c);
    return widths;
}

void TBookmarkList::SetColumnWidths(const std::array<int, 4> &widths)
{
    // Blocking the header's signals keeps these programmatic resizes from emitting
    // ColumnWidthsChanged. A width of zero or less leaves its column as it is.
    const QSignalBlocker quiet(header());
    for (int c = 0; c < 4; ++c)
        if (widths[size_t(c)] > 0) setColumnWidth(c, widths[size_t(c)]);
}

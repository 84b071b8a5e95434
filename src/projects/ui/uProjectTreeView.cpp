/*
 * Keeps each tree node's kind, editor and mark as a TNodeRecord in the item's UserRole data, and
 * builds the other operations on reading and rewriting that record. File nodes are created
 * together with one path child, and kind changes, path lookup and bolding of the default file all
 * go through the file node and that child. Sorting takes a level's nodes out and puts them back in
 * the order SortTreeItems returns, keeping their expansion and the current item. Drags are
 * accepted only from this view, checked against AcceptsDrop on every move and again on drop, and a
 * drop only emits NodeDropped, leaving any change to its receiver.
 */
#include "projects/ui/uProjectTreeView.h"

#include "core/uSameFile.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QStyle>
#include <QTreeWidgetItemIterator>

TProjectTreeView::TProjectTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvProjectTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging starts by itself; the drop is ours (a move by Qt would break the node kinds).
    setDragEnabled(true);
    setAcceptDrops(true);
    // The drop target is the node under the cursor (see acceptable), so no between-rows indicator
    // is drawn.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // Right-click menus are left to whoever handles customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

TNodeRecord TProjectTreeView::Record(const QTreeWidgetItem *node)
{
    // A null node, or one never given a record, yields a default record whose Kind is 0, which
    // every switch below treats as no kind.
    return node ? node->data(0, Qt::UserRole).value<TNodeRecord>() : TNodeRecord();
}

void TProjectTreeView::SetRecord(QTreeWidgetItem *node, const TNodeRecord &record)
{
    node->setData(0, Qt::UserRole, QVariant::fromValue(record));
}

int TProjectTreeView::Kind(const QTreeWidgetItem *node)
{
    return Record(node).Kind;
}

QObject *TProjectTreeView::Editor(const QTreeWidgetItem *node)
{
    // Editor is a QPointer, so this becomes null once the edit control is destroyed, with no
    // clean-up needed in the tree.
    return Record(node).Editor.data();
}

void TProjectTreeView::SetEditor(QTreeWidgetItem *node, QObject *editor)
{
    // The record is stored by value in the item, so it is read, changed and written back to carry
    // Kind and Marked over.
    TNodeRecord r = Record(node);
    r.Editor = editor;
    SetRecord(node, r);
}

QIcon TProjectTreeView::KindIcon(int kind) const
{
    QStyle *s = style();
    switch (kind) {
    case nkProjectRoot: return s->standardIcon(QStyle::SP_DirHomeIcon);
    case nkOtherRoot: return s->standardIcon(QStyle::SP_DirIcon);
    case nkProjectFile: return s->standardIcon(QStyle::SP_FileIcon);
    case nkOtherFile: return s->standardIcon(QStyle::SP_FileLinkIcon);
    // Path nodes (4 and 5) and records with no kind fall here.
    default: return s->standardIcon(QStyle::SP_DirLinkIcon);
    }
}

void TProjectTreeView::SetFileKind(QTreeWidgetItem *fileNode, bool projectFile)
{
    TNodeRecord r = Record(fileNode);
    r.Kind = projectFile ? nkProjectFile : nkOtherFile;
    SetRecord(fileNode, r);
    fileNode->setIcon(0, KindIcon(r.Kind));
    // Every child of a file node is taken to be its path node, so each one follows the file to the
    // matching path kind.
    for (int i = 0; i < fileNode->childCount(); ++i) {
        QTreeWidgetItem *child = fileNode->child(i);
        TNodeRecord c = Record(child);
        c.Kind = projectFile ? nkProjectPath : nkOtherPath;
        SetRecord(child, c);
        child->setIcon(0, KindIcon(c.Kind));
    }
}

QTreeWidgetItem *TProjectTreeView::FileNodeOf(QTreeWidgetItem *node)
{
    switch (Kind(node)) {
    case nkOtherFile:
    case nkProjectFile: return node;
    case nkOtherPath:
    case nkProjectPath: return node->parent();
    default: return nullptr;
    }
}

QString TProjectTreeView::PathOf(const QTreeWidgetItem *node)
{
    switch (Kind(node)) {
    case nkOtherFile:
    // A file node without its path child gives an empty path rather than failing.
    case nkProjectFile: return node->childCount() > 0 ? node->child(0)->text(0) : QString();
    case nkOtherPath:
    case nkProjectPath: return node->text(0);
    default: return {};
    }
}

QList<QTreeWidgetItem *> TProjectTreeView::AllNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    // The iterator needs a non-const tree but only reads it here; a root holding one file yields
    // root, file, path.
    for (QTreeWidgetItemIterator it(const_cast<TProjectTreeView *>(this)); *it; ++it) nodes << *it;
    return nodes;
}

QTreeWidgetItem *TProjectTreeView::CreateChildNode(QTreeWidgetItem *parent, const QString &text, int kind,
                                                   QObject *editor)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setIcon(0, KindIcon(kind));
    // New nodes start unmarked.
    SetRecord(node, TNodeRecord{kind, editor, false});
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    // A root that gets its first child opens.
    if (parent && (Kind(parent) == nkProjectRoot || Kind(parent) == nkOtherRoot) && parent->childCount() == 1)
        parent->setExpanded(true);
    return node;
}

QTreeWidgetItem *TProjectTreeView::CreateFileNode(QTreeWidgetItem *parent, const QString &text, const QString &path,
                                                  bool projectFile, QObject *editor)
{
    QTreeWidgetItem *node = CreateChildNode(parent, text, projectFile ? nkProjectFile : nkOtherFile, editor);
    CreateChildNode(node, path, projectFile ? nkProjectPath : nkOtherPath, nullptr);
    // Bolding runs only after the path child exists, because PathOf reads the file's path from
    // that child.
    applyBold(node);
    return node;
}

void TProjectTreeView::SetSortOrder(TTreeSortKey key, bool descending)
{
    m_sortKey = key;
    m_descending = descending;
}

void TProjectTreeView::SortChildren(QTreeWidgetItem *parent)
{
    // A null Parent means the top level; with fewer than two nodes there is nothing to reorder.
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (count < 2) return;
    QVector<TTreeSortItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *node = parent ? parent->child(i) : topLevelItem(i);
        const int kind = Kind(node);
        const bool file = kind == nkOtherFile || kind == nkProjectFile;
        // Only file nodes carry a path for the sort key to use; every other node gives an empty
        // one.
        items.append(TTreeSortItem{node->text(0), file ? PathOf(node) : QString(), file});
    }
    // Order holds original indices in their new sequence, used below as positions in taken.
    const QVector<int> order = SortTreeItems(items, m_sortKey, m_descending);
    // Taking the nodes out keeps their children and records; the expansion is put back.
    QTreeWidgetItem *current = currentItem();
    QList<QTreeWidgetItem *> taken;
    QList<bool> expanded;
    // Taking from the end keeps the lower indices valid, and prepend puts each node at its
    // original index: with three nodes, i runs 2, 1, 0 and taken ends as [n0, n1, n2].
    for (int i = count - 1; i >= 0; --i) {
        QTreeWidgetItem *node = parent ? parent->child(i) : topLevelItem(i);
        expanded.prepend(node->isExpanded());
        taken.prepend(parent ? parent->takeChild(i) : takeTopLevelItem(i));
    }
    for (int index : order) {
        if (parent)
            parent->addChild(taken[index]);
        else
            addTopLevelItem(taken[index]);
        // Expansion is restored once the node is in the tree again, from the state saved before it
        // was taken out.
        taken[index]->setExpanded(expanded[index]);
    }
    // The node saved as current is the same object, only moved, so it can be made current again.
    if (current) setCurrentItem(current);
}

void TProjectTreeView::SetDefaultFile(const QString &fileName)
{
    m_defaultFile = fileName;
    // Every node is re-bolded, so the old default file loses its bold.
    RefreshBold();
}

void TProjectTreeView::applyBold(QTreeWidgetItem *node)
{
    const int kind = Kind(node);
    // Roots and nodes without a record keep their font.
    if (kind == nkProjectRoot || kind == nkOtherRoot || kind == 0) return;
    const QString path = PathOf(node);
    // With no default file nothing is bold; otherwise an exact text match is tried before SameFile
    // compares the two paths.
    const bool bold = !m_defaultFile.isEmpty() && (path == m_defaultFile || SameFile(path, m_defaultFile));
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
    // A path child has the same path as its file, so both end up with the same weight.
    for (int i = 0; i < node->childCount(); ++i) applyBold(node->child(i));
}

void TProjectTreeView::RefreshBold()
{
    for (QTreeWidgetItem *node : AllNodes()) applyBold(node);
}

bool TProjectTreeView::AcceptsDrop(int draggedKind, int targetKind)
{
    switch (draggedKind) {
    case nkOtherFile:
    // Nodes cross only between the two sides: an other node may go onto the project root, a
    // project file or a project path, and a project node onto any other-side node; same-side drops
    // are refused.
    case nkOtherPath: return targetKind == nkProjectRoot || targetKind == nkProjectFile || targetKind == nkProjectPath;
    case nkProjectFile:
    case nkProjectPath: return targetKind == nkOtherFile || targetKind == nkOtherPath || targetKind == nkOtherRoot;
    default: return false;
    }
}

bool TProjectTreeView::acceptable(QDropEvent *event) const
{
    // Drags from other widgets are never accepted; the dragged node is taken to be the current
    // item.
    if (event->source() != this) return false;
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *dragged = currentItem();
    return target && dragged && AcceptsDrop(Kind(dragged), Kind(target));
}

void TProjectTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag from this view is accepted on entry so that dragMoveEvent runs; the per-position
    // check happens there.
    if (event->source() == this) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TProjectTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptable(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TProjectTreeView::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *dragged = currentItem();
    // Copy, so that the view never removes the dragged rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The receiver decides what the drop does; the tree itself changes nothing.
    Q_EMIT NodeDropped(dragged, target);
}

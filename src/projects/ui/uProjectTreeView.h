#pragma once
// The project tree of the left panel. Every node carries its record in Qt::UserRole: its kind, the
// edit control of its open document and a mark used while deleting. A file node (other file or
// project file) has exactly one child, its path node, whose text is the file's identity.
//
// The tree sorts itself by name, extension or date (TTreeSortKey), draws the nodes of the default
// file in bold, expands a root when it gets its first child, and handles drag and drop itself:
// a node dropped on the other root is reported (NodeDropped); nothing is ever moved by Qt.
#include "projects/uProjectTreeSort.h"

#include <QMetaType>
#include <QPointer>
#include <QTreeWidget>

enum TNodeKind {
    nkProjectRoot = 1,
    nkOtherFile = 2,
    nkProjectFile = 3,
    nkOtherPath = 4,
    nkProjectPath = 5,
    nkOtherRoot = 6,
};

struct TNodeRecord {
    int Kind = 0;
    QPointer<QObject> Editor; // the open document's edit control, or none
    bool Marked = false;
};
Q_DECLARE_METATYPE(TNodeRecord)

class TProjectTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TProjectTreeView(QWidget *parent = nullptr);

    // --- node records ---
    static TNodeRecord Record(const QTreeWidgetItem *node);
    static void SetRecord(QTreeWidgetItem *node, const TNodeRecord &record);
    static int Kind(const QTreeWidgetItem *node);
    static QObject *Editor(const QTreeWidgetItem *node);
    static void SetEditor(QTreeWidgetItem *node, QObject *editor);
    // Changes a file node's kind (2 or 3) and its path child's (4 or 5) with the icons.
    void SetFileKind(QTreeWidgetItem *fileNode, bool projectFile);
    // The file node a node stands for: a path node's parent, a file node itself, else null.
    static QTreeWidgetItem *FileNodeOf(QTreeWidgetItem *node);
    // A file node's path (its child's text), a path node's own text, else empty.
    static QString PathOf(const QTreeWidgetItem *node);
    // Every node in tree order (depth first).
    QList<QTreeWidgetItem *> AllNodes() const;

    // Adds a node under Parent (top level without one) with a new record and its kind's icon.
    QTreeWidgetItem *CreateChildNode(QTreeWidgetItem *parent, const QString &text, int kind, QObject *editor);
    // A file node with its path child (a project file when ProjectFile).
    QTreeWidgetItem *CreateFileNode(QTreeWidgetItem *parent, const QString &text, const QString &path, bool projectFile,
                                    QObject *editor);
    QIcon KindIcon(int kind) const;

    // --- order ---
    void SetSortOrder(TTreeSortKey key, bool descending);
    TTreeSortKey SortKey() const { return m_sortKey; }
    bool Descending() const { return m_descending; }
    // Sorts the children of Parent (the top level without one).
    void SortChildren(QTreeWidgetItem *parent);

    // --- the default file, drawn in bold ---
    void SetDefaultFile(const QString &fileName);
    QString DefaultFile() const { return m_defaultFile; }
    // Gives every node its bold or normal label again.
    void RefreshBold();

    // --- drag and drop ---
    // Whether a node of DraggedKind may be dropped on a node of TargetKind.
    static bool AcceptsDrop(int draggedKind, int targetKind);

Q_SIGNALS:
    // A node was dropped on an accepted target.
    void NodeDropped(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptable(QDropEvent *event) const;
    void applyBold(QTreeWidgetItem *node);

    TTreeSortKey m_sortKey = TTreeSortKey::Name;
    bool m_descending = false;
    QString m_defaultFile;
};

#pragma once
// The "Computer" page of the left panel: a tree of the file system (folders and files with the
// desktop's icons) under a small tool bar that chooses its root, and a one-line label with the
// selected path, shortened in the middle. A double click opens a regular file; folders expand.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;
class QLabel;
class QMenu;
class QToolBar;
class QTreeView;
class TActionList;
class TAction;

class TfrmWorkspace : public QWidget {
    Q_OBJECT
public:
    // Creates the page's actions (category "ComputerTreeView") in Actions.
    TfrmWorkspace(TActionList &actions, QWidget *parent = nullptr);
    ~TfrmWorkspace() override;

    // Opens a file or switches to its document (the main window's).
    std::function<bool(const QString &)> OpenOrSwitchFile;
    // The open project's directory; empty without a project.
    std::function<QString()> ProjectDirectory;
    // The program's folder.
    QString TavlenDirectory;

    // The tree's root folder.
    QString RootPath() const;
    void SetRootPath(const QString &path);
    // The selected entry's path (empty when nothing is selected).
    QString SelectedPath() const;
    // Selects an entry under the root, expanding its folders.
    void SelectPath(const QString &path);
    // What a double click on an entry does: opens a regular file, expands or collapses a folder,
    // refuses anything else with a message.
    void OpenEntry(const QString &path);
    // Builds the drive menu anew (it is also built when it opens).
    void BuildDriveMenu();
    void Refresh();

    QTreeView *stvWorkspace;
    QLabel *lblDirectory;
    QToolBar *tbWorkspace;
    QMenu *pmDrives;
    QFileSystemModel *Model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateModel(const QString &root);
    void UpdateDirectoryLabel();

    std::unique_ptr<QAbstractFileIconProvider> m_icons; // shared by the models, outlives them
    QFileSystemModel *m_model = nullptr;
    QString m_root;
};

/*
 * Builds the "Computer" page: a tool bar of root-choosing actions, a path label and a read-only
 * tree over a QFileSystemModel. SetRootPath and CreateModel keep m_root, the model's root path and
 * the view's root index in step, and UpdateDirectoryLabel follows both the current index and the
 * widget's width. A double click sends entries that are not folders to OpenEntry, which checks the
 * entry's kind on disk and passes only regular files to OpenOrSwitchFile. Refresh replaces the
 * whole model, while the one icon provider in m_icons serves each model in turn.
 */
#include "workspace/ui/ufrmWorkspace.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "ui/uActionList.h"
#include "workspace/uWorkspace.h"

#include <QApplication>
#include <QCursor>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Icons chosen by the entry's kind alone, so that no FIFO or device is ever opened to look at
// its contents; regular files and folders get the desktop's icons.
class TWorkspaceIcons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        // Anything that is neither a folder nor a regular file, such as a socket or a broken link,
        // falls back to the generic file icon.
        if (info.isDir() || info.isFile()) return QFileIconProvider::icon(info);
        return QFileIconProvider::icon(QFileIconProvider::File);
    }
    using QFileIconProvider::icon;
};

} // namespace

TfrmWorkspace::TfrmWorkspace(TActionList &actions, QWidget *parent)
    : QWidget(parent), m_icons(std::make_unique<TWorkspaceIcons>())
{
    setObjectName(QStringLiteral("frmWorkspace"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    tbWorkspace = new QToolBar(this);
    tbWorkspace->setObjectName(QStringLiteral("tbWorkspace"));
    tbWorkspace->setIconSize(QSize(16, 16));
    tbWorkspace->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(tbWorkspace);
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    lblDirectory->setMinimumWidth(10);
    layout->addWidget(lblDirectory);
    stvWorkspace = new QTreeView(this);
    stvWorkspace->setObjectName(QStringLiteral("stvWorkspace"));
    stvWorkspace->setHeaderHidden(true);
    stvWorkspace->setUniformRowHeights(true);
    stvWorkspace->setSelectionMode(QAbstractItemView::SingleSelection);
    stvWorkspace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stvWorkspace->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(stvWorkspace, 1);
    // Right click selects the entry under the pointer.
    connect(stvWorkspace, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = stvWorkspace->indexAt(pos);
        if (index.isValid()) stvWorkspace->setCurrentIndex(index);
    });
    connect(stvWorkspace, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // Folders are left to the tree's own expanding; everything else goes to OpenEntry, which
        // classifies the path again.
        if (m_model && index.isValid() && !m_model->isDir(index)) OpenEntry(m_model->filePath(index));
    });

    const QString category = Msg(msg::CatComputerTreeView);
    const QStyle *st = style();
    // Registers the action under the page's category, gives it a standard style icon and puts it
    // on the tool bar; the returned reference lets callers chain their handlers.
    auto add = [&](const char *name, const char *caption, QStyle::StandardPixmap icon) -> TAction & {
        TAction &a = actions.Add(QLatin1String(name), Msg(caption), category);
        a.setIcon(st->standardIcon(icon));
        tbWorkspace->addAction(&a);
        return a;
    };
    add("actDesktop", msg::ActDesktop, QStyle::SP_DesktopIcon).OnExecute([this](TAction &) { SetRootPath(DesktopDirectory()); });
    add("actMyComputer", msg::ActMyComputer, QStyle::SP_ComputerIcon).OnExecute([this](TAction &) { SetRootPath(ComputerRoot()); });
    add("actHomeDirectory", msg::ActHomeDirectory, QStyle::SP_DirHomeIcon).OnExecute([this](TAction &) { SetRootPath(HomeDirectory()); });
    add("actProjectDirectory", msg::ActProjectDirectory, QStyle::SP_DirLinkIcon)
        .OnExecute([this](TAction &) {
            if (ProjectDirectory) SetRootPath(ProjectDirectory());
        })
        .OnUpdate([this](TAction &a) {
            // The provider is optional; the action is enabled only while it yields a non-empty
            // path that is a folder right now, so a project whose folder was deleted disables it.
            const QString dir = ProjectDirectory ? ProjectDirectory() : QString();
            a.setEnabled(!dir.isEmpty() && QFileInfo(dir).isDir());
        });
    add("actTavlenDirectory", msg::ActTavlenDirectory, QStyle::SP_DirIcon).OnExecute([this](TAction &) {
        if (!TavlenDirectory.isEmpty()) SetRootPath(TavlenDirectory);
    });
    pmDrives = new QMenu(this);
    pmDrives->setObjectName(QStringLiteral("pmDrives"));
    // The menu is filled again each time it opens, so volumes mounted since the last opening
    // appear.
    connect(pmDrives, &QMenu::aboutToShow, this, [this] { BuildDriveMenu(); });
    TAction &drive = add("actSetDrive", msg::ActSetDrive, QStyle::SP_DriveHDIcon);
    drive.setMenu(pmDrives);
    drive.OnExecute([this](TAction &) { pmDrives->popup(QCursor::pos()); });
    // With InstantPopup a click anywhere on the drive button opens the menu straight away.
    if (auto *b = qobject_cast<QToolButton *>(tbWorkspace->widgetForAction(&drive))) b->setPopupMode(QToolButton::InstantPopup);
    add("actRefreshComputerTreeView", msg::ActRefreshComputerTreeView, QStyle::SP_BrowserReload)
        .OnExecute([this](TAction &) { Refresh(); });

    CreateModel(ComputerRoot());
}

TfrmWorkspace::~TfrmWorkspace()
{
    // The model goes before the icon provider it uses.
    delete m_model;
    m_model = nullptr;
}

void TfrmWorkspace::CreateModel(const QString &root)
{
    // The old model is deleted only after the view has switched to the new one, so the view never
    // refers to a freed model.
    QFileSystemModel *old = m_model;
    m_model = new QFileSystemModel(this);
    m_model->setIconProvider(m_icons.get());
    // Hidden and system entries are listed as well; NoDotAndDotDot leaves out "." and "..".
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_model->setReadOnly(true);
    m_root = root;
    m_model->setRootPath(root);
    stvWorkspace->setModel(m_model);
    // Only the name column stays visible; columns from 1 onward are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c) stvWorkspace->hideColumn(c);
    stvWorkspace->setRootIndex(m_model->index(root));
    // setModel gives the view a new selection model, so the label's connection has to be made
    // again after each model change.
    connect(stvWorkspace->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateDirectoryLabel(); });
    delete old;
    UpdateDirectoryLabel();
}

QString TfrmWorkspace::RootPath() const
{
    return m_root;
}

void TfrmWorkspace::SetRootPath(const QString &path)
{
    // An empty path is ignored and the current root stays.
    if (path.isEmpty()) return;
    m_root = path;
    m_model->setRootPath(path);
    stvWorkspace->setRootIndex(m_model->index(path));
    // The selection is cleared, which leaves the label blank until another entry is chosen.
    stvWorkspace->setCurrentIndex({});
    UpdateDirectoryLabel();
}

QString TfrmWorkspace::SelectedPath() const
{
    const QModelIndex index = stvWorkspace->currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

void TfrmWorkspace::SelectPath(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    // A path the model cannot give an index for leaves the tree untouched.
    if (!index.isValid()) return;
    // Every ancestor up to the top is expanded, so the entry is visible before the view scrolls to
    // it.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) stvWorkspace->expand(p);
    stvWorkspace->setCurrentIndex(index);
    stvWorkspace->scrollTo(index);
}

void TfrmWorkspace::OpenEntry(const QString &path)
{
    switch (ClassifyWorkspaceEntry(path)) {
    case TWorkspaceEntry::RegularFile:
        // The absolute path is passed on, so a relative path is resolved against the current
        // working directory.
        if (OpenOrSwitchFile) OpenOrSwitchFile(QFileInfo(path).absoluteFilePath());
        break;
    // A folder needs nothing here; the tree expands and collapses it itself.
    case TWorkspaceEntry::Folder: break;
    case TWorkspaceEntry::Special:
        Prompter().ShowMessage(FormatMsg(msg::WorkspaceNotRegularFile, {path}));
        break;
    case TWorkspaceEntry::Missing:
        Prompter().ShowMessage(FormatMsg(msg::WorkspaceMissingFile, {path}));
        break;
    }
}

void TfrmWorkspace::BuildDriveMenu()
{
    // The wait cursor covers the volume scan; it is restored once the menu is filled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pmDrives->clear();
    for (const TWorkspaceVolume &v : WorkspaceVolumes()) {
        QAction *a = pmDrives->addAction(v.Caption);
        a->setToolTip(v.Root);
        a->setStatusTip(v.Root);
        // Each menu item's lambda keeps its own copy of the mount point.
        const QString root = v.Root;
        connect(a, &QAction::triggered, this, [this, root] { SetRootPath(root); });
    }
    QApplication::restoreOverrideCursor();
}

void TfrmWorkspace::Refresh()
{
    // The model is built anew, so that every folder is read again; the selection is kept.
    QString selected = SelectedPath();
    // With nothing selected, the entry in row 0 under the root is chosen instead, so the rebuilt
    // tree still has a current entry.
    if (selected.isEmpty() && m_model->rowCount(stvWorkspace->rootIndex()) > 0)
        selected = m_model->filePath(m_model->index(0, 0, stvWorkspace->rootIndex()));
    // Building the model anew on the same root makes every folder be read again.
    CreateModel(m_root);
    if (!selected.isEmpty()) SelectPath(selected);
}

void TfrmWorkspace::UpdateDirectoryLabel()
{
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        lblDirectory->clear();
        lblDirectory->setToolTip(QString());
        return;
    }
    lblDirectory->setToolTip(path);
    const QFontMetrics fm(lblDirectory->font());
    // The room left for the text is the label's width less two spaces, never below 0: a 200-pixel
    // label with 4-pixel spaces leaves 192.
    const int room = std::max(0, lblDirectory->width() - 2 * fm.horizontalAdvance(QLatin1Char(' ')));
    // The path is shortened in its middle, so both its start and its file name stay visible; a
    // space pads each side.
    lblDirectory->setText(QLatin1Char(' ') + fm.elidedText(path + QLatin1Char(' '), Qt::ElideMiddle, room) + QLatin1Char(' '));
}

void TfrmWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The shortening depends on the width, so the label is redone on every resize.
    UpdateDirectoryLabel();
}

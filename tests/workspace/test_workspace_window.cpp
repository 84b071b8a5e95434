// The "Computer" page of the main window: files open from the tree, a second double click
// switches to the open document, a FIFO is refused and the window stays responsive.
#include "app/uDocuments.h"
#include "workspace/ui/uWorkspaceCommands.h"
#include "resources/uMessages.h"
#include "support/MainWindowFixture.h"
#include "workspace/ui/ufrmWorkspace.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

class WorkspaceWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(Root.isValid());
        Browser = WorkspaceCommands()->Workspace();
        Window->resize(900, 600);
        Window->show();
        Window->Actions()[QStringLiteral("actShowComputerTreeView")].trigger();
        ASSERT_TRUE(ProjectPanel()->isVisible());
    }
    QString Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(Root.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The row of an entry once the model has read its folder.
    QModelIndex Row(const QString &path)
    {
        QFileSystemModel *model = Browser->Model();
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QModelIndex index = model->index(path);
            if (index.isValid() && model->rowCount(index.parent()) > 0) return index;
            QTest::qWait(20);
        }
        return {};
    }
    void DoubleClick(const QString &path)
    {
        const QModelIndex index = Row(path);
        ASSERT_TRUE(index.isValid()) << path.toStdString();
        Browser->stvWorkspace->scrollTo(index);
        const QRect rect = Browser->stvWorkspace->visualRect(index);
        ASSERT_TRUE(rect.isValid());
        // A double click is the press and release of a click followed by the double-click press.
        QTest::mouseClick(Browser->stvWorkspace->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(Browser->stvWorkspace->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QTemporaryDir Root;
    TfrmWorkspace *Browser = nullptr;
};

TEST_F(WorkspaceWindow, DoubleClickOpensAFileAndThenSwitchesToIt)
{
    const QString file = Write(QStringLiteral("notes.txt"), "hello\n");
    Write(QStringLiteral("other.txt"), "x");
    Browser->SetRootPath(Root.path());
    EXPECT_EQ(Browser->RootPath(), Root.path());
    const int before = Documents()->Count();
    DoubleClick(file);
    ASSERT_EQ(Documents()->Count(), before + 1);
    EXPECT_EQ(Documents()->ActiveDocument()->FileName(), file);
    // The directory label shows the selected path, its hint the whole path.
    EXPECT_EQ(Browser->lblDirectory->toolTip(), file);
    EXPECT_TRUE(Browser->lblDirectory->text().startsWith(QLatin1Char(' ')));

    Documents()->NewFile();
    DoubleClick(file);
    EXPECT_EQ(Documents()->Count(), before + 2);
    EXPECT_EQ(Documents()->ActiveDocument()->FileName(), file);
}

TEST_F(WorkspaceWindow, AFifoIsRefusedAndNeverRead)
{
    const QString fifo = Root.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Browser->SetRootPath(Root.path());
    const int before = Documents()->Count();
    // Opening a FIFO would block until a writer came: the test would hang here.
    DoubleClick(fifo);
    EXPECT_EQ(Documents()->Count(), before);
    EXPECT_EQ(Prompts->Messages().value(0), FormatMsg(msg::WorkspaceNotRegularFile, {fifo}));
    // A folder only expands.
    QDir(Root.path()).mkdir(QStringLiteral("sub"));
    const QString sub = Root.filePath(QStringLiteral("sub"));
    DoubleClick(sub);
    EXPECT_EQ(Documents()->Count(), before);
    EXPECT_EQ(Prompts->Messages().size(), 1);
}

TEST_F(WorkspaceWindow, RootsRefreshAndTheDriveMenu)
{
    Window->Actions()[QStringLiteral("actMyComputer")].Execute();
    EXPECT_EQ(Browser->RootPath(), QStringLiteral("/"));
    Window->Actions()[QStringLiteral("actTavlenDirectory")].Execute();
    EXPECT_EQ(QDir(Browser->RootPath()), QDir(Dir.Path()));
    // Without a project there is no project directory to show.
    TAction &project = Window->Actions()[QStringLiteral("actProjectDirectory")];
    project.Update();
    EXPECT_FALSE(project.isEnabled());
    WorkspaceCommands()->SetProjectDirectoryProvider([this] { return Root.path(); });
    project.Update();
    EXPECT_TRUE(project.isEnabled());
    project.Execute();
    EXPECT_EQ(Browser->RootPath(), Root.path());

    // Refresh reads the folder again and keeps the selection; a new file appears.
    const QString file = Write(QStringLiteral("a.txt"), "a");
    Browser->SelectPath(file);
    ASSERT_TRUE(Row(file).isValid());
    Browser->SelectPath(file);
    Write(QStringLiteral("b.txt"), "b");
    Window->Actions()[QStringLiteral("actRefreshComputerTreeView")].Execute();
    EXPECT_TRUE(Row(Root.filePath(QStringLiteral("b.txt"))).isValid());
    EXPECT_EQ(Browser->SelectedPath(), file);

    Browser->BuildDriveMenu();
    ASSERT_FALSE(Browser->pmDrives->actions().isEmpty());
    bool rootListed = false;
    for (QAction *a : Browser->pmDrives->actions())
        if (a->toolTip() == QLatin1String("/")) {
            rootListed = true;
            a->trigger();
        }
    EXPECT_TRUE(rootListed);
    EXPECT_EQ(Browser->RootPath(), QStringLiteral("/"));

    // The View command hides the panel again.
    Window->Actions()[QStringLiteral("actShowComputerTreeView")].trigger();
    EXPECT_FALSE(ProjectPanel()->isVisible());
}

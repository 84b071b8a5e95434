#include "clipboard/ui/ufrmClipboard.h"

#include "clipboard/uClipboards.h"
#include "resources/uMessages.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TfrmClipboard::TfrmClipboard(QAction *insert, QAction *remove, QAction *onTop, QWidget *owner)
    : TfrmAncestor(QStringLiteral("frmClipboard"), owner), m_insert(insert), m_remove(remove), m_onTop(onTop)
{
    setWindowFlags(Qt::Tool);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbClipboard = new QToolBar(this);
    tbClipboard->addAction(insert);
    tbClipboard->addAction(remove);
    layout->addWidget(tbClipboard);
    lvDataInClipboads = new QListWidget(this);
    lvDataInClipboads->setObjectName(QStringLiteral("lvDataInClipboads"));
    lvDataInClipboads->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDataInClipboads->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(lvDataInClipboads);
    connect(lvDataInClipboads, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT RowActivated(lvDataInClipboads->row(item)); });
    connect(lvDataInClipboads, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(m_insert);
        menu.addAction(m_remove);
        menu.addSeparator();
        menu.addAction(m_onTop);
        menu.exec(lvDataInClipboads->viewport()->mapToGlobal(pos));
    });
    resize(320, 260);
    DoCreate([this] { setWindowTitle(Msg(msg::ClipboardViewerCaption)); });
}

void TfrmClipboard::Fill(const TClipboards &clipboards)
{
    lvDataInClipboads->clear();
    for (int i = 0; i < clipboards.GetActualStringsCount(); ++i) {
        const QString text = clipboards.GetClipboardString(i);
        auto *item = new QListWidgetItem(TClipboards::Caption(text), lvDataInClipboads);
        item->setToolTip(TClipboards::Caption(text, 1000));
    }
}

int TfrmClipboard::SelectedRow() const
{
    const QList<QListWidgetItem *> items = lvDataInClipboads->selectedItems();
    return items.isEmpty() ? -1 : lvDataInClipboads->row(items.first());
}

void TfrmClipboard::SetStaysOnTop(bool onTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) show();
}

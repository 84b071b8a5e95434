/*
 * Builds the two window-command dialogs on TfrmAncestor: a list of tabs with their paths and a
 * go-to-line prompt. Each constructor lays out its widgets, adds the shared OK/Cancel row and ends
 * with DoCreate, whose callback sets the size or the focus between the creation log lines. Callers
 * read the choice after the dialog closes, through SelectedIndex or Line.
 */
#include "tools/ui/uViewDialogs.h"

#include "resources/uMessages.h"
#include "ui/uNumEdit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmWindowList::TfrmWindowList(const QStringList &names, const QStringList &paths, int current, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmWindowList"), parent)
{
    setWindowTitle(Msg(msg::WindowListCaption));
    auto *layout = new QVBoxLayout(this);
    lvWindows = new QTreeWidget(this);
    lvWindows->setObjectName(QStringLiteral("lvWindows"));
    lvWindows->setRootIsDecorated(false);
    lvWindows->setHeaderLabels({Msg(msg::WindowListName), Msg(msg::WindowListPath)});
    // If the path list is shorter than the name list, the missing paths are left empty, so every
    // name still gets a row.
    for (qsizetype i = 0; i < names.size(); ++i)
        new QTreeWidgetItem(lvWindows, {names[i], i < paths.size() ? paths[i] : QString()});
    if (lvWindows->topLevelItemCount() > 0)
        lvWindows->setCurrentItem(lvWindows->topLevelItem(current >= 0 && current < names.size() ? current : 0));
    layout->addWidget(lvWindows);
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    // Double-clicking a row accepts the dialog, the same as pressing OK.
    connect(lvWindows, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    DoCreate([this] { resize(520, 300); lvWindows->header()->resizeSection(0, 160); });
}

int TfrmWindowList::SelectedIndex() const
{
    QTreeWidgetItem *item = lvWindows->currentItem();
    return item ? lvWindows->indexOfTopLevelItem(item) : -1;
}

TfrmGoToLine::TfrmGoToLine(int line, QWidget *parent) : TfrmAncestor(QStringLiteral("frmGoToLine"), parent)
{
    setWindowTitle(Msg(msg::GoToLineCaption));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Msg(msg::GoToLinePrompt), this));
    edtLine = new TNumEdit(this);
    edtLine->setObjectName(QStringLiteral("edtLine"));
    edtLine->SetEnableHexa(false);
    edtLine->setText(QString::number(line));
    edtLine->selectAll();
    layout->addWidget(edtLine);
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    DoCreate([this] { edtLine->setFocus(); });
}

int TfrmGoToLine::Line() const
{
    bool ok = false;
    // Digits beyond what an int holds mean "the end".
    const qlonglong v = edtLine->text().toLongLong(&ok);
    // Empty text gives 0. Any other text that fails to parse gives INT_MAX, including digits
    // beyond the qlonglong range.
    if (!ok) return edtLine->text().isEmpty() ? 0 : INT_MAX;
    // Negative values become 0 and values above INT_MAX become INT_MAX; for example, 5000000000
    // gives 2147483647.
    return int(std::clamp<qlonglong>(v, 0, INT_MAX));
}

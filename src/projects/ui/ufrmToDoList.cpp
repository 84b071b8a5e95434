#include "projects/ui/ufrmToDoList.h"

#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "resources/uMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// The item dialog

TfrmToDoItem::TfrmToDoItem(QWidget *parent) : TfrmAncestor(QStringLiteral("frmToDoItem"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    mmText = new QPlainTextEdit(this);
    mmText->setObjectName(QStringLiteral("mmText"));
    mmText->setLineWrapMode(QPlainTextEdit::NoWrap);
    sePriority = new QSpinBox(this);
    sePriority->setObjectName(QStringLiteral("sePriority"));
    sePriority->setRange(0, 100);
    cbCategory = new QComboBox(this);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->setEditable(true);
    cbDone = new QCheckBox(Msg(msg::ToDoDoneCheck), this);
    cbDone->setObjectName(QStringLiteral("cbDone"));
    form->addRow(Msg(msg::ToDoTextLabel), mmText);
    form->addRow(Msg(msg::ToDoPriorityLabel), sePriority);
    form->addRow(Msg(msg::ToDoCategoryLabel), cbCategory);
    form->addRow(QString(), cbDone);
    layout->addLayout(form);
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    setSizeGripEnabled(false);
    resize(380, 260);
    DoCreate([] {});
}

void TfrmToDoItem::SetCategories(const QStringList &categories)
{
    cbCategory->clear();
    cbCategory->addItems(categories);
    cbCategory->setCurrentIndex(-1);
    cbCategory->setEditText(QString());
}

bool TfrmToDoItem::run(TToDoEdit &edit)
{
    mmText->setPlainText(edit.Text);
    sePriority->setValue(edit.Priority);
    cbCategory->setEditText(edit.Category);
    cbDone->setChecked(edit.Done);
    mmText->setFocus();
    if (exec() != QDialog::Accepted) return false;
    edit.Text = mmText->toPlainText();
    edit.Priority = sePriority->value();
    edit.Category = cbCategory->currentText();
    edit.Done = cbDone->isChecked();
    return true;
}

bool TfrmToDoItem::NewToDoItem(TToDoEdit &edit)
{
    setWindowTitle(Msg(msg::NewToDoItemCaption));
    edit = TToDoEdit();
    cbDone->setEnabled(false);
    return run(edit);
}

bool TfrmToDoItem::EditToDoItem(TToDoEdit &edit)
{
    setWindowTitle(Msg(msg::EditToDoItemCaption));
    cbDone->setEnabled(true);
    return run(edit);
}

void TfrmToDoItem::accept()
{
    if (mmText->toPlainText().isEmpty()) {
        Prompter().ShowMessage(Msg(msg::ToDoTextEmpty));
        mmText->setFocus();
        return;
    }
    TfrmAncestor::accept();
}

// ---------------------------------------------------------------------------------------------
// The list window

TfrmToDoList::TfrmToDoList(QWidget *parent) : TfrmAncestor(QStringLiteral("frmToDoList"), parent)
{
    setWindowFlags(Qt::Tool);
    setModal(false);
    setMinimumSize(200, 120);
    resize(484, 172);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto make = [this](const char *name, const char *caption, const char *hint) {
        auto *a = new QAction(Msg(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(Msg(hint));
        a->setStatusTip(Msg(hint));
        return a;
    };
    actNewAction = make("actNewAction", msg::ActNewToDoItem, msg::ActNewToDoItemHint);
    actNewAction->setShortcut(QKeySequence(Qt::Key_Insert));
    actEditAction = make("actEditAction", msg::ActEditToDoItem, msg::ActEditToDoItemHint);
    actEditAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    actDeleteAction = make("actDeleteAction", msg::ActDeleteToDoItem, msg::ActDeleteToDoItemHint);
    actDeleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    actSetDone = make("actSetDone", msg::ActSetDone, msg::ActSetDoneHint);
    actSetDone->setCheckable(true);
    actShowCompletedItems = make("actShowCompletedItems", msg::ActShowCompletedItems, msg::ActShowCompletedItems);
    actShowCompletedItems->setCheckable(true);
    for (QAction *a : {actNewAction, actEditAction, actDeleteAction}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actNewAction, &QAction::triggered, this, [this] { actNewActionExecute(); });
    connect(actEditAction, &QAction::triggered, this, [this] { actEditActionExecute(); });
    connect(actDeleteAction, &QAction::triggered, this, [this] { actDeleteActionExecute(); });
    connect(actSetDone, &QAction::triggered, this, [this] { actSetDoneExecute(); });
    connect(actShowCompletedItems, &QAction::triggered, this, [this] { actShowCompletedItemsExecute(); });

    tbToDo = new QToolBar(this);
    tbToDo->setObjectName(QStringLiteral("tbToDo"));
    tbToDo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : {actNewAction, actEditAction, actDeleteAction, actSetDone}) tbToDo->addAction(a);
    tbToDo->addSeparator();
    tbToDo->addAction(actShowCompletedItems);
    layout->addWidget(tbToDo);

    lvToDoItems = new QTreeWidget(this);
    lvToDoItems->setObjectName(QStringLiteral("lvToDoItems"));
    lvToDoItems->setRootIsDecorated(false);
    lvToDoItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvToDoItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvToDoItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvToDoItems->setHeaderLabels({Msg(msg::ToDoColumnActionItem), Msg(msg::ToDoColumnPriority),
                                  Msg(msg::ToDoColumnCategory), Msg(msg::ToDoColumnCreatedAt),
                                  Msg(msg::ToDoColumnDoneAt)});
    QHeaderView *header = lvToDoItems->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(50);
    static const int widths[tdcCount] = {350, 50, 120, 150, 150};
    for (int i = 0; i < tdcCount; ++i) lvToDoItems->setColumnWidth(i, widths[i]);
    header->setSectionResizeMode(tdcPriority, QHeaderView::Fixed);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { HeaderClicked(column); });
    connect(header, &QHeaderView::sectionResized, this, [this] { rememberLayout(); });
    lvToDoItems->addActions({actNewAction, actEditAction, actDeleteAction});
    lvToDoItems->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvToDoItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updateActions();
        QMenu menu(this);
        for (QAction *a : {actNewAction, actEditAction, actDeleteAction, actSetDone}) menu.addAction(a);
        menu.addSeparator();
        menu.addAction(actShowCompletedItems);
        menu.exec(lvToDoItems->viewport()->mapToGlobal(pos));
    });
    connect(lvToDoItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (actEditAction->isEnabled()) actEditActionExecute();
    });
    connect(lvToDoItems, &QTreeWidget::itemSelectionChanged, this, [this] { updateActions(); });
    layout->addWidget(lvToDoItems, 1);

    sbStatus = new QLabel(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(sbStatus);
    updateActions();
    DoCreate([] {});
}

TfrmToDoList::~TfrmToDoList() = default;

QString TfrmToDoList::user() const
{
    return UserName ? UserName() : GetUserNameString();
}

double TfrmToDoList::now() const
{
    return Now ? Now() : NowAsDouble();
}

void TfrmToDoList::ShowToDoList(TProject *project)
{
    if (project != m_project) {
        m_project = project;
        SetCaption();
        if (m_project) {
            m_filling = true;
            actShowCompletedItems->setChecked(m_project->DoneVisible);
            for (int i = 0; i < 4; ++i)
                if (m_project->ColumnWidths[i] != -1) lvToDoItems->setColumnWidth(i, m_project->ColumnWidths[i]);
            const QRect stored(m_project->ListLeft, m_project->ListTop, m_project->ListWidth, m_project->ListHeight);
            if (m_project->ListLeft != -1 && m_project->ListTop != -1 && m_project->ListWidth != -1 &&
                m_project->ListHeight != -1) {
                const QRect bounds = PlaceOnScreen ? PlaceOnScreen(stored) : stored;
                move(bounds.topLeft());
                resize(bounds.size().expandedTo(minimumSize()));
            }
            m_filling = false;
        }
    }
    FillToDoList();
    show();
    raise();
}

void TfrmToDoList::ForgetProject()
{
    m_project = nullptr;
    m_rows.clear();
    lvToDoItems->clear();
}

void TfrmToDoList::SetCaption()
{
    setWindowTitle(Msg(msg::ToDoListCaptionPrefix) + (m_project ? m_project->ProjectName : QString()));
}

void TfrmToDoList::FillToDoList()
{
    m_filling = true;
    lvToDoItems->setUpdatesEnabled(false);
    lvToDoItems->clear();
    int hidden = 0;
    m_rows = m_project ? BuildToDoRows(*m_project, &hidden) : QVector<TToDoRow>();
    if (m_project) SortToDoRows(m_rows, m_project->SortColumn, m_project->SortAscending);
    const QPalette pal = palette();
    for (int r = 0; r < m_rows.size(); ++r) {
        const TToDoRow &row = m_rows[r];
        auto *item = new QTreeWidgetItem(lvToDoItems);
        for (int c = 0; c < tdcCount; ++c) item->setText(c, row.Cells[c]);
        item->setData(0, Qt::UserRole, row.Index);
        if (row.Done)
            for (int c = 0; c < tdcCount; ++c) {
                item->setForeground(c, pal.color(QPalette::Disabled, QPalette::Text));
                item->setBackground(c, pal.color(QPalette::Button));
            }
    }
    lvToDoItems->setUpdatesEnabled(true);
    sbStatus->setText(FormatMsg(msg::ToDoStatus, {int(m_rows.size()), hidden}));
    m_filling = false;
    updateActions();
}

QString TfrmToDoList::StatusText() const
{
    return sbStatus->text();
}

int TfrmToDoList::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = lvToDoItems->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void TfrmToDoList::SelectToDoItem(const TToDoListItem &item)
{
    lvToDoItems->clearSelection();
    if (!m_project) return;
    QTreeWidgetItem *found = nullptr;
    for (int r = 0; r < lvToDoItems->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = lvToDoItems->topLevelItem(r);
        const int index = row->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < m_project->GetToDoItemsCount() && SameToDoItem(m_project->GetToDoItems(index), item))
            found = row;
    }
    if (found) {
        lvToDoItems->setCurrentItem(found);
        found->setSelected(true);
    }
    updateActions();
}

void TfrmToDoList::updateActions()
{
    const int index = SelectedIndex();
    const bool selected = index >= 0 && m_project;
    actEditAction->setEnabled(selected);
    actDeleteAction->setEnabled(selected);
    actSetDone->setEnabled(selected);
    actSetDone->setChecked(selected && index < m_project->GetToDoItemsCount() &&
                           m_project->GetToDoItems(index).DoneAt != -1);
    actNewAction->setEnabled(m_project != nullptr);
    actShowCompletedItems->setChecked(m_project && m_project->DoneVisible);
}

QStringList TfrmToDoList::shownCategories() const
{
    return ToDoCategories(m_rows);
}

void TfrmToDoList::actNewActionExecute()
{
    if (!m_project) return;
    TfrmToDoItem dialog(this);
    dialog.SetCategories(shownCategories());
    TToDoEdit edit;
    if (!dialog.NewToDoItem(edit)) return;
    const TToDoListItem item = NewToDoItem(edit, user(), now());
    m_project->AddToDoItem(item.Text, item.Category, item.Priority, item.CreatedAt, item.CreatedBy, item.DoneAt);
    m_project->SetModified(true);
    FillToDoList();
    SelectToDoItem(item);
}

void TfrmToDoList::actEditActionExecute()
{
    const int index = SelectedIndex();
    if (!m_project || index < 0) return;
    TfrmToDoItem dialog(this);
    dialog.SetCategories(shownCategories());
    const TToDoListItem item = m_project->GetToDoItems(index);
    TToDoEdit edit{item.Text, item.Category, item.Priority, item.DoneAt != -1};
    if (!dialog.EditToDoItem(edit)) return;
    const TToDoListItem changed = EditedToDoItem(item, edit, user(), now());
    m_project->SetToDoItems(index, changed);
    m_project->SetModified(true);
    FillToDoList();
    SelectToDoItem(changed);
}

void TfrmToDoList::actDeleteActionExecute()
{
    const int index = SelectedIndex();
    if (!m_project || index < 0) return;
    if (Prompter().Confirm(Msg(msg::AskDeleteToDoItem), mbYesNoCancel) != mrYes) return;
    m_project->DeleteToDoItem(index);
    m_project->SetModified(true);
    FillToDoList();
}

void TfrmToDoList::actSetDoneExecute()
{
    const int index = SelectedIndex();
    if (!m_project || index < 0) return;
    const TToDoListItem changed = ToggledToDoItem(m_project->GetToDoItems(index), now());
    m_project->SetToDoItems(index, changed);
    FillToDoList();
    SelectToDoItem(changed);
    m_project->SetModified(true);
}

void TfrmToDoList::actShowCompletedItemsExecute()
{
    if (!m_project) return;
    m_project->DoneVisible = !m_project->DoneVisible;
    m_project->SetInternalModified(true);
    actShowCompletedItems->setChecked(m_project->DoneVisible);
    FillToDoList();
}

void TfrmToDoList::HeaderClicked(int column)
{
    if (!m_project) return;
    ToDoHeaderClicked(*m_project, column);
    const int selected = SelectedIndex();
    FillToDoList();
    if (selected >= 0) SelectToDoItem(m_project->GetToDoItems(selected));
}

void TfrmToDoList::rememberLayout()
{
    if (!m_project || m_filling || !isVisible()) return;
    const QRect g = geometry();
    m_project->ListLeft = g.x();
    m_project->ListTop = g.y();
    m_project->ListWidth = g.width();
    m_project->ListHeight = g.height();
    for (int i = 0; i < 4; ++i) m_project->ColumnWidths[i] = lvToDoItems->columnWidth(i);
    m_project->SetInternalModified(true);
}

void TfrmToDoList::resizeEvent(QResizeEvent *event)
{
    TfrmAncestor::resizeEvent(event);
    rememberLayout();
}

void TfrmToDoList::moveEvent(QMoveEvent *event)
{
    TfrmAncestor::moveEvent(event);
    rememberLayout();
}

void TfrmToDoList::keyPressEvent(QKeyEvent *event)
{
    // Escape hides the window (it is kept for the next "ToDo List...").
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    TfrmAncestor::keyPressEvent(event);
}

/*
 * Two dialogs for a project's command list: TfrmCommandProperties edits one name and command line,
 * and TfrmProjectsCommands shows all commands in a two-column list with Add, Edit and Remove. The
 * list is a working copy: Load fills it from the project, the buttons change only the rows and set
 * a changed flag, and Store writes the rows back only when that flag is set. EditCommands runs
 * Load, the modal loop and Store, so it returns true only for OK after a real change.
 */
#include "projects/ui/ufrmProjectsCommands.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// One command

TfrmCommandProperties::TfrmCommandProperties(QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmCommandProperties"), parent)
{
    setWindowTitle(Msg(msg::CommandPropertiesCaption));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    // Names longer than 50 characters cannot be typed.
    edtName->setMaxLength(50);
    edtCommand = new QLineEdit(this);
    edtCommand->setObjectName(QStringLiteral("edtCommand"));
    edtCommand->setMinimumWidth(320);
    form->addRow(Msg(msg::CommandNameLabel), edtName);
    form->addRow(Msg(msg::CommandLineLabel), edtCommand);
    layout->addLayout(form);
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    DoCreate([] {});
}

// Both strings are in-out: they fill the fields and receive the edited text only on OK; on Cancel
// they keep what they held.
bool TfrmCommandProperties::run(QString &name, QString &commandLine)
{
    edtName->setText(name);
    edtCommand->setText(commandLine);
    edtName->setFocus();
    if (exec() != QDialog::Accepted) return false;
    name = edtName->text();
    commandLine = edtCommand->text();
    return true;
}

bool TfrmCommandProperties::NewCommand(QString &name, QString &commandLine)
{
    // A new command starts from empty fields, whatever the caller passed.
    name.clear();
    commandLine.clear();
    return run(name, commandLine);
}

bool TfrmCommandProperties::EditCommand(QString &name, QString &commandLine)
{
    return run(name, commandLine);
}

// ---------------------------------------------------------------------------------------------
// The list

TfrmProjectsCommands::TfrmProjectsCommands(QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmProjectsCommands"), parent)
{
    setWindowTitle(Msg(msg::ProjectsCommandsCaption));
    setMinimumSize(320, 280);
    resize(480, 320);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    lvCommands = new QTreeWidget(this);
    lvCommands->setObjectName(QStringLiteral("lvCommands"));
    lvCommands->setRootIsDecorated(false);
    lvCommands->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCommands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCommands->setHeaderLabels({Msg(msg::ColumnName), Msg(msg::ColumnCommand)});
    lvCommands->header()->setMinimumSectionSize(30);
    lvCommands->setColumnWidth(0, 150);
    // The name column is held to at most 250 pixels; widening it further snaps it back.
    connect(lvCommands->header(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (index == 0 && size > 250) lvCommands->setColumnWidth(0, 250);
    });
    row->addWidget(lvCommands, 1);
    auto *buttons = new QVBoxLayout;
    btnAdd = new QPushButton(Msg(msg::ButtonAdd), this);
    btnEdit = new QPushButton(Msg(msg::ButtonEdit), this);
    btnRemove = new QPushButton(Msg(msg::ButtonRemove), this);
    for (QPushButton *b : {btnAdd, btnEdit, btnRemove}) {
        // Not auto-default, so focusing one of these buttons does not make it the dialog's
        // default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(lvCommands, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Remove is enabled only while the list has rows (enableButtons), so a double click edits
        // only then.
        if (btnRemove->isEnabled()) btnEditClick();
    });
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    DoCreate([] {});
}

void TfrmProjectsCommands::resizeEvent(QResizeEvent *event)
{
    TfrmAncestor::resizeEvent(event);
    // The command column takes the viewport width left after the name column, less 5 pixels, but
    // never under 30: a 400-pixel viewport and a 150-pixel name column give 245.
    lvCommands->setColumnWidth(1, std::max(30, lvCommands->viewport()->width() - lvCommands->columnWidth(0) - 5));
}

void TfrmProjectsCommands::Load(const TProject &project)
{
    lvCommands->clear();
    for (int i = 0; i < project.GetCommandsCount(); ++i) {
        const TCommand c = project.GetCommands(i);
        new QTreeWidgetItem(lvCommands, {c.Name, c.CommandLine});
    }
    // Loading is not a change, so Store after an untouched list does nothing.
    m_changed = false;
    enableButtons();
}

void TfrmProjectsCommands::enableButtons()
{
    const bool any = lvCommands->topLevelItemCount() > 0;
    btnEdit->setEnabled(any);
    btnRemove->setEnabled(any);
}

void TfrmProjectsCommands::selectFirstIfNone()
{
    // Edit and Remove fall back to the first row when none is current.
    if (!lvCommands->currentItem() && lvCommands->topLevelItemCount() > 0)
        lvCommands->setCurrentItem(lvCommands->topLevelItem(0));
}

void TfrmProjectsCommands::btnAddClick()
{
    TfrmCommandProperties dialog(this);
    QString name, command;
    if (!dialog.NewCommand(name, command)) return;
    // The new row goes at the end and becomes current.
    lvCommands->setCurrentItem(new QTreeWidgetItem(lvCommands, {name, command}));
    m_changed = true;
    enableButtons();
}

void TfrmProjectsCommands::btnEditClick()
{
    selectFirstIfNone();
    QTreeWidgetItem *row = lvCommands->currentItem();
    if (!row) return;
    TfrmCommandProperties dialog(this);
    QString name = row->text(0), command = row->text(1);
    if (!dialog.EditCommand(name, command)) return;
    // The flag is raised only when the text really differs, so OK without edits leaves it
    // unchanged.
    if (name != row->text(0) || command != row->text(1)) m_changed = true;
    row->setText(0, name);
    row->setText(1, command);
}

void TfrmProjectsCommands::btnRemoveClick()
{
    selectFirstIfNone();
    QTreeWidgetItem *row = lvCommands->currentItem();
    if (!row) return;
    const QString question = Msg(msg::AskDeleteCommandPrefix) + row->text(0) + Msg(msg::AskDeleteCommandSuffix);
    // Only Yes removes; No and Cancel both leave the row.
    if (Prompter().Confirm(question, mbYesNoCancel) != mrYes) return;
    // Deleting the item also takes it out of the list.
    delete row;
    m_changed = true;
    enableButtons();
}

bool TfrmProjectsCommands::Store(TProject &project) const
{
    // With no change, the project and its modified flag are left alone and false is returned.
    if (!m_changed) return false;
    // The commands are replaced as a whole, in the list's row order.
    project.ClearCommands();
    for (int i = 0; i < lvCommands->topLevelItemCount(); ++i)
        project.AddCommand(lvCommands->topLevelItem(i)->text(0), lvCommands->topLevelItem(i)->text(1));
    project.SetModified(true);
    return true;
}

bool TfrmProjectsCommands::EditCommands(TProject &project)
{
    Load(project);
    if (exec() != QDialog::Accepted) return false;
    return Store(project);
}

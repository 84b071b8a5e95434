/*
 * Builds a two-column grid dialog of variable names and values. SetVariables fills the grid,
 * Variables reads it back, and Execute wraps both around exec. Each name cell keeps its last
 * accepted name under kPreviousKeyRole. KeyEdited checks every edit of a name against that stored
 * name and puts the old one back when the new one is refused. m_filling is set whenever the code
 * itself changes cells, so that those changes do not reach the check.
 */
#include "templates/ui/ufrmEditVariables.h"

#include "core/uPrompter.h"
#include "help/ui/uHelpButton.h"
#include "resources/uMessages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Item role holding the last accepted name of a name cell; new rows have none, which reads as
// empty.
constexpr int kPreviousKeyRole = Qt::UserRole + 1;
}

TfrmEditVariables::TfrmEditVariables(QWidget *owner) : TfrmAncestor(QStringLiteral("frmEditVariables"), owner)
{
    auto *layout = new QVBoxLayout(this);
    vleVariables = new QTableWidget(0, 2, this);
    vleVariables->setObjectName(QStringLiteral("vleVariables"));
    vleVariables->setMinimumHeight(160);
    vleVariables->horizontalHeader()->setStretchLastSection(true);
    vleVariables->verticalHeader()->hide();
    vleVariables->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a cell start editing it directly.
    vleVariables->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    layout->addWidget(vleVariables, 1);

    auto *rows = new QHBoxLayout;
    btnAdd = new QPushButton(this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    rows->addWidget(btnAdd);
    rows->addWidget(btnDelete);
    rows->addStretch();
    layout->addLayout(rows);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);
    AddOkCancelRow(layout, btnOK, btnCancel);
    AddHelpButton(btnCancel, QStringLiteral("Šablony.htm"));

    connect(btnAdd, &QPushButton::clicked, this, &TfrmEditVariables::AddRow);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmEditVariables::DeleteRow);
    // itemChanged fires for value cells and for changes made in code as well; KeyEdited filters
    // both out.
    connect(vleVariables, &QTableWidget::itemChanged, this, &TfrmEditVariables::KeyEdited);
    // The keys of a value list: Insert adds a row, Ctrl+Delete deletes one.
    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), vleVariables);
    connect(insert, &QShortcut::activated, this, &TfrmEditVariables::AddRow);
    auto *remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), vleVariables);
    connect(remove, &QShortcut::activated, this, &TfrmEditVariables::DeleteRow);

    DoCreate([this] {
        setWindowTitle(Msg(msg::VariablesCaption));
        vleVariables->setHorizontalHeaderLabels({Msg(msg::VariablesColumnName), Msg(msg::VariablesColumnValue)});
        lblNote->setText(Msg(msg::VariablesNote));
        btnAdd->setText(Msg(msg::VariablesAdd));
        btnDelete->setText(Msg(msg::VariablesDelete));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
        resize(352, 391);
        vleVariables->setFocus();
    });
}

void TfrmEditVariables::SetVariables(const QStringList &variables)
{
    m_filling = true;
    vleVariables->setRowCount(0);
    for (const QString &line : variables) {
        // The line is split at its first '=': "a=b=c" gives name "a" and value "b=c", and a line
        // without '=' becomes a name with an empty value. Names that occur twice are not checked
        // here.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const int row = vleVariables->rowCount();
        vleVariables->insertRow(row);
        auto *name = new QTableWidgetItem(key);
        // Records the loaded name as accepted, so the first edit is compared against it.
        name->setData(kPreviousKeyRole, key);
        vleVariables->setItem(row, 0, name);
        vleVariables->setItem(row, 1, new QTableWidgetItem(eq < 0 ? QString() : line.mid(eq + 1)));
    }
    m_filling = false;
}

QStringList TfrmEditVariables::Variables() const
{
    QStringList lines;
    for (int row = 0; row < vleVariables->rowCount(); ++row) {
        const QTableWidgetItem *name = vleVariables->item(row, 0);
        const QTableWidgetItem *value = vleVariables->item(row, 1);
        const QString key = name ? name->text() : QString();
        // Rows without a name are dropped, for example a row added and never named.
        if (key.isEmpty()) continue;
        lines << key + u'=' + (value ? value->text() : QString());
    }
    return lines;
}

void TfrmEditVariables::AddRow()
{
    const int row = vleVariables->rowCount();
    // m_filling keeps the new empty items from reaching KeyEdited.
    m_filling = true;
    vleVariables->insertRow(row);
    vleVariables->setItem(row, 0, new QTableWidgetItem);
    vleVariables->setItem(row, 1, new QTableWidgetItem);
    m_filling = false;
    vleVariables->setCurrentCell(row, 0);
    vleVariables->editItem(vleVariables->item(row, 0));
}

void TfrmEditVariables::DeleteRow()
{
    const int row = vleVariables->currentRow();
    // currentRow is -1 when no row is current, and then nothing is deleted.
    if (row >= 0) vleVariables->removeRow(row);
}

void TfrmEditVariables::KeyEdited(QTableWidgetItem *item)
{
    // Value cells and changes made in code are ignored.
    if (m_filling || !item || item->column() != 0) return;
    const QString key = item->text();
    const QString previous = item->data(kPreviousKeyRole).toString();
    // No change, no check: a new row whose name is left empty stays empty and is dropped by
    // Variables.
    if (key == previous) return;
    QString refusal;
    if (key.contains(u'=')) {
        refusal = Msg(msg::VariablesKeyHasEquals);
    } else if (key.isEmpty()) {
        refusal = Msg(msg::VariablesKeyEmpty);
    } else {
        for (int row = 0; row < vleVariables->rowCount(); ++row) {
            const QTableWidgetItem *other = vleVariables->item(row, 0);
            // Compared ignoring case and skipping the edited row itself, so "Name" next to "NAME"
            // is refused.
            if (row != item->row() && other && other->text().compare(key, Qt::CaseInsensitive) == 0) {
                refusal = FormatMsg(msg::VariablesKeyExists, {key});
                break;
            }
        }
    }
    // The flag keeps setText from raising itemChanged into this method again.
    m_filling = true;
    if (refusal.isEmpty())
        item->setData(kPreviousKeyRole, key);
    else
        item->setText(previous);
    m_filling = false;
    // The message is shown after the grid is consistent again.
    if (!refusal.isEmpty()) Prompter().ShowError(refusal);
}

bool TfrmEditVariables::Execute(QStringList &variables, QWidget *owner)
{
    TfrmEditVariables dlg(owner);
    dlg.SetVariables(variables);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Only OK replaces the caller's list; Cancel leaves it as it was.
    variables = dlg.Variables();
    return true;
}

/*
 * Dialog with three check boxes choosing where spaces are deleted: at the start of lines, at the
 * end of lines, or inside lines. Each toggle reruns UpdateOK, which reads the boxes through
 * Options and enables OK only while TSpaceDeletion::Any() holds. Execute loads the caller's
 * options, runs the dialog modally and copies the choice back on OK.
 */
#include "texttools/ui/ufrmDeleteSpaces.h"

#include "resources/uMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmDeleteSpaces::TfrmDeleteSpaces(QWidget *owner) : TfrmAncestor(QStringLiteral("frmDeleteSpaces"), owner)
{
    auto *layout = new QVBoxLayout(this);
    gbWhereDelete = new QGroupBox(this);
    auto *group = new QVBoxLayout(gbWhereDelete);
    cbBeginOfLines = new QCheckBox(gbWhereDelete);
    cbEndOfLines = new QCheckBox(gbWhereDelete);
    cbInsideLines = new QCheckBox(gbWhereDelete);
    group->addWidget(cbBeginOfLines);
    group->addWidget(cbEndOfLines);
    group->addWidget(cbInsideLines);
    layout->addWidget(gbWhereDelete);

    AddOkCancelRow(layout, btnOK, btnCancel);

    for (QCheckBox *cb : {cbBeginOfLines, cbEndOfLines, cbInsideLines})
        connect(cb, &QCheckBox::toggled, this, [this] { UpdateOK(); });

    DoCreate([this] {
        setWindowTitle(Msg(msg::SpacesCaption));
        gbWhereDelete->setTitle(Msg(msg::SpacesWhereDelete));
        cbBeginOfLines->setText(Msg(msg::SpacesBeginOfLines));
        cbEndOfLines->setText(Msg(msg::SpacesEndOfLines));
        cbInsideLines->setText(Msg(msg::SpacesInsideLines));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
        UpdateOK();
    });
}

void TfrmDeleteSpaces::SetOptions(const TSpaceDeletion &options)
{
    cbBeginOfLines->setChecked(options.BeginOfLines);
    cbEndOfLines->setChecked(options.EndOfLines);
    cbInsideLines->setChecked(options.InsideLines);
    UpdateOK();
}

TSpaceDeletion TfrmDeleteSpaces::Options() const
{
    TSpaceDeletion o;
    o.BeginOfLines = cbBeginOfLines->isChecked();
    o.EndOfLines = cbEndOfLines->isChecked();
    o.InsideLines = cbInsideLines->isChecked();
    return o;
}

void TfrmDeleteSpaces::UpdateOK()
{
    // With all three boxes unchecked, for example when loaded from a TSpaceDeletion with no places
    // set, OK is disabled.
    btnOK->setEnabled(Options().Any());
}

bool TfrmDeleteSpaces::Execute(TSpaceDeletion &options, QWidget *owner)
{
    auto dlg = std::make_unique<TfrmDeleteSpaces>(owner);
    dlg->SetOptions(options);
    if (dlg->exec() != QDialog::Accepted) return false;
    options = dlg->Options();
    // Returns Any() rather than plain true, so a choice with no place checked also reports that
    // there is nothing to do.
    return options.Any();
}

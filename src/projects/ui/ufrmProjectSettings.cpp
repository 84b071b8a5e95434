/*
 * Builds the project settings dialog in code and moves values between it and a TProject: Load
 * fills the controls, Store writes them back, and EditProjectSettings runs Load, the modal loop,
 * and Store on OK only. The default directory is chosen by three radio buttons with ids 0 to 2,
 * stored as the project's WorkingDirectoryType. The highlighter list begins with a no-highlighter
 * entry whose data is 0, followed by the choices passed in, and is disabled while the project
 * depends on the main settings.
 */
#include "projects/ui/ufrmProjectSettings.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProjectSettings::TfrmProjectSettings(const QList<THighlighterChoice> &highlighters, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmProjectSettings"), parent)
{
    setWindowTitle(Msg(msg::ProjectSettingsCaption));
    auto *layout = new QVBoxLayout(this);

    auto *directory = new QGroupBox(Msg(msg::DefaultDirectoryGroup), this);
    auto *dl = new QVBoxLayout(directory);
    rgDefaultDirectory = new QButtonGroup(this);
    rbNone = new QRadioButton(Msg(msg::DefaultDirectoryNone), directory);
    rbProjectFile = new QRadioButton(Msg(msg::DefaultDirectoryProjectFile), directory);
    rbUser = new QRadioButton(Msg(msg::DefaultDirectoryUser), directory);
    // The ids equal WorkingDirectoryType, so Load and Store map between them through button() and
    // checkedId().
    rgDefaultDirectory->addButton(rbNone, 0);
    rgDefaultDirectory->addButton(rbProjectFile, 1);
    rgDefaultDirectory->addButton(rbUser, 2);
    dl->addWidget(rbNone);
    dl->addWidget(rbProjectFile);
    auto *user = new QHBoxLayout;
    user->addWidget(rbUser);
    edtDirectory = new QLineEdit(directory);
    edtDirectory->setObjectName(QStringLiteral("edtDirectory"));
    btnDirectory = new QToolButton(directory);
    btnDirectory->setText(QStringLiteral("..."));
    user->addWidget(edtDirectory, 1);
    user->addWidget(btnDirectory);
    dl->addLayout(user);
    connect(btnDirectory, &QToolButton::clicked, this, [this] {
        const QString folder = Prompter().SelectDirectory(Msg(msg::ProjectDirectoryChooser), edtDirectory->text());
        // A cancelled chooser returns an empty string and leaves the typed directory alone.
        if (!folder.isEmpty()) edtDirectory->setText(folder);
    });
    layout->addWidget(directory);

    auto *highlighter = new QGroupBox(Msg(msg::DefaultHighlighterGroup), this);
    auto *hl = new QVBoxLayout(highlighter);
    cbDependsOnMainSettings = new QCheckBox(Msg(msg::DependsOnMainSettings), highlighter);
    cbDependsOnMainSettings->setObjectName(QStringLiteral("cbDependsOnMainSettings"));
    cbHighlighter = new QComboBox(highlighter);
    cbHighlighter->setObjectName(QStringLiteral("cbHighlighter"));
    cbHighlighter->setMaxVisibleItems(16);
    // Index 0 is the fallback Load selects when no identifier matches.
    cbHighlighter->addItem(Msg(msg::NoHighlighterEntry), 0);
    for (const THighlighterChoice &h : highlighters) cbHighlighter->addItem(h.first, h.second);
    hl->addWidget(cbDependsOnMainSettings);
    hl->addWidget(cbHighlighter);
    connect(cbDependsOnMainSettings, &QCheckBox::toggled, this, [this] { cbDependsOnMainSettingsClick(); });
    layout->addWidget(highlighter);

    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelRow(layout, ok, cancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DoCreate([] {});
}

void TfrmProjectSettings::Load(const TProject &project)
{
    edtDirectory->setText(project.WorkingDirectory);
    // A type outside 0 to 2 finds no button, and no check is changed.
    if (QAbstractButton *b = rgDefaultDirectory->button(project.WorkingDirectoryType)) b->setChecked(true);
    cbDependsOnMainSettings->setChecked(project.DependsOnMainSettings);
    cbHighlighter->setCurrentIndex(0);
    // Identifiers compare as 16-bit unsigned values, so "never chosen" (-1) matches no entry.
    const quint16 wanted = quint16(project.DefaultHighlighter);
    for (int i = 0; i < cbHighlighter->count(); ++i)
        if (quint16(cbHighlighter->itemData(i).toInt()) == wanted && project.DefaultHighlighter >= 0) {
            cbHighlighter->setCurrentIndex(i);
            break;
        }
    // Called directly because toggled is emitted only when the check state changes, so the list's
    // enabled state could otherwise be stale.
    cbDependsOnMainSettingsClick();
}

void TfrmProjectSettings::Store(TProject &project) const
{
    project.WorkingDirectory = edtDirectory->text();
    // checkedId() is -1 when no button is checked; max turns that into 0, the none choice.
    project.WorkingDirectoryType = std::max(0, rgDefaultDirectory->checkedId());
    // Choosing the first entry stores 0.
    project.DefaultHighlighter = cbHighlighter->currentData().toInt();
    project.DependsOnMainSettings = cbDependsOnMainSettings->isChecked();
    project.SetModified(true);
}

void TfrmProjectSettings::cbDependsOnMainSettingsClick()
{
    cbHighlighter->setEnabled(!cbDependsOnMainSettings->isChecked());
}

bool TfrmProjectSettings::EditProjectSettings(TProject &project)
{
    Load(project);
    // On Cancel nothing is stored, though Load has already refilled the controls.
    if (exec() != QDialog::Accepted) return false;
    Store(project);
    return true;
}

/*
 * Dialog for what is put at the start of each line: a text from an editable history combo, numbers
 * counted from a start value, or one of five indent characters. The three kind buttons share a
 * button group, and UpdateControls enables only the controls of the chosen kind. SetOptions loads
 * a TLinePrefixOptions into the controls and Options reads it back. accept validates the choice
 * and adds an accepted text to a working copy of the history, which done copies back to the
 * caller's list on every close. Execute wraps construction, exec and read-back.
 */
#include "texttools/ui/ufrmCharToBeginOfLine.h"

#include "ui/uNumEdit.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Nine digits, matching setMaxLength(9) on the start field; Options turns any value outside 0 to
// 999999999 into -1.
constexpr qint64 MaxStartValue = 999999999;
}

// m_history refers to the caller's list, which must outlive the dialog; m_items is the copy that
// accept edits and done writes back.
TfrmCharToBeginOfLine::TfrmCharToBeginOfLine(QStringList &history, QWidget *owner)
    : TfrmAncestor(QStringLiteral("frmCharToBeginOfLine"), owner), m_history(history), m_items(history)
{
    auto *layout = new QVBoxLayout(this);
    auto *choice = new QButtonGroup(this);

    rbText = new QRadioButton(this);
    cbText = new QComboBox(this);
    cbText->setEditable(true);
    // NoInsert stops Enter from adding the typed text to the combo; the text reaches the history
    // only through accept.
    cbText->setInsertPolicy(QComboBox::NoInsert);
    cbText->addItems(m_items);
    // No history entry is preselected and the edit starts empty; SetOptions sets the real text
    // afterwards.
    cbText->setCurrentIndex(-1);
    cbText->setEditText(QString());
    layout->addWidget(rbText);
    auto *textRow = new QHBoxLayout;
    textRow->addSpacing(20);
    textRow->addWidget(cbText, 1);
    layout->addLayout(textRow);

    rbNumbers = new QRadioButton(this);
    layout->addWidget(rbNumbers);
    auto *numbers = new QGridLayout;
    numbers->setColumnMinimumWidth(0, 20);
    lblStartValue = new QLabel(this);
    edtStartValue = new TNumEdit(this);
    edtStartValue->SetEnableHexa(false);
    edtStartValue->setMaxLength(9);
    lblStartValue->setBuddy(edtStartValue);
    cbLeadingZeros = new QCheckBox(this);
    cbSpaceAfterNumber = new QCheckBox(this);
    cbAlignToRight = new QCheckBox(this);
    numbers->addWidget(lblStartValue, 0, 1);
    numbers->addWidget(edtStartValue, 0, 2);
    numbers->addWidget(cbLeadingZeros, 1, 1, 1, 2);
    numbers->addWidget(cbSpaceAfterNumber, 2, 1, 1, 2);
    numbers->addWidget(cbAlignToRight, 3, 1, 1, 2);
    layout->addLayout(numbers);

    rbIndentChar = new QRadioButton(this);
    layout->addWidget(rbIndentChar);
    gbTypeOfIndent = new QGroupBox(this);
    auto *indentBox = new QVBoxLayout(gbTypeOfIndent);
    // The loop takes the array slots by reference so each new button is stored in rbIndent, in
    // creation order. SetOptions and Options index that order as TIndentChar values.
    for (QRadioButton *&rb : rbIndent) {
        rb = new QRadioButton(gbTypeOfIndent);
        indentBox->addWidget(rb);
    }
    cbPlaceSpaceAfterChar = new QCheckBox(this);
    auto *indentRow = new QVBoxLayout;
    indentRow->setContentsMargins(20, 0, 0, 0);
    indentRow->addWidget(gbTypeOfIndent);
    indentRow->addWidget(cbPlaceSpaceAfterChar);
    layout->addLayout(indentRow);

    // Only the three kind buttons join the group; the five indent buttons are kept apart inside
    // gbTypeOfIndent.
    choice->addButton(rbText);
    choice->addButton(rbNumbers);
    choice->addButton(rbIndentChar);

    AddOkCancelRow(layout, btnOK, btnCancel);

    // toggled fires on the button turning off and on the one turning on, so any change of kind
    // refreshes which controls are enabled.
    for (QRadioButton *rb : {rbText, rbNumbers, rbIndentChar})
        connect(rb, &QRadioButton::toggled, this, [this] { UpdateControls(); });

    DoCreate([this] {
        setWindowTitle(Msg(msg::PrefixCaption));
        rbText->setText(Msg(msg::PrefixText));
        rbNumbers->setText(Msg(msg::PrefixNumbers));
        lblStartValue->setText(Msg(msg::PrefixStartValue));
        cbLeadingZeros->setText(Msg(msg::PrefixLeadingZeros));
        cbSpaceAfterNumber->setText(Msg(msg::PrefixSpaceAfterNumber));
        cbAlignToRight->setText(Msg(msg::PrefixAlignToRight));
        rbIndentChar->setText(Msg(msg::PrefixIndentChar));
        gbTypeOfIndent->setTitle(Msg(msg::PrefixTypeOfIndent));
        // This order must match rbIndent and TIndentChar, because it labels the buttons by index.
        const char *indents[] = {msg::PrefixAsterix, msg::PrefixPlus, msg::PrefixSharp, msg::PrefixBullet,
                                 msg::PrefixQuote};
        for (int i = 0; i < 5; ++i) rbIndent[i]->setText(Msg(indents[i]));
        cbPlaceSpaceAfterChar->setText(Msg(msg::PrefixPlaceSpaceAfterChar));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
        // Starts from default options; Execute then loads the caller's options over them.
        SetOptions(TLinePrefixOptions());
    });
}

void TfrmCharToBeginOfLine::SetOptions(const TLinePrefixOptions &o)
{
    rbText->setChecked(o.Kind == TPrefixKind::Text);
    rbNumbers->setChecked(o.Kind == TPrefixKind::Numbers);
    rbIndentChar->setChecked(o.Kind == TPrefixKind::IndentChar);
    cbText->setEditText(o.Text);
    edtStartValue->setText(QString::number(o.StartValue));
    cbLeadingZeros->setChecked(o.LeadingZeros);
    cbSpaceAfterNumber->setChecked(o.SpaceAfterNumber);
    cbAlignToRight->setChecked(o.AlignToRight);
    // The enum value is used directly as the array index, so it must lie in 0 to 4.
    rbIndent[int(o.IndentChar)]->setChecked(true);
    cbPlaceSpaceAfterChar->setChecked(o.SpaceAfterChar);
    UpdateControls();
}

TLinePrefixOptions TfrmCharToBeginOfLine::Options() const
{
    TLinePrefixOptions o;
    // When no kind button is checked, the result falls back to Text.
    o.Kind = rbNumbers->isChecked() ? TPrefixKind::Numbers
             : rbIndentChar->isChecked() ? TPrefixKind::IndentChar
                                         : TPrefixKind::Text;
    o.Text = cbText->currentText();
    bool ok = false;
    const qint64 start = edtStartValue->text().toLongLong(&ok);
    // For example, "12" gives 12, while "", "abc" or "-5" all give -1, which accept then rejects
    // when numbers are needed.
    o.StartValue = ok && start >= 0 && start <= MaxStartValue ? start : -1;
    o.LeadingZeros = cbLeadingZeros->isChecked();
    o.SpaceAfterNumber = cbSpaceAfterNumber->isChecked();
    o.AlignToRight = cbAlignToRight->isChecked();
    // The last checked button wins; if none is checked, IndentChar keeps its default.
    for (int i = 0; i < 5; ++i)
        if (rbIndent[i]->isChecked()) o.IndentChar = TIndentChar(i);
    o.SpaceAfterChar = cbPlaceSpaceAfterChar->isChecked();
    return o;
}

void TfrmCharToBeginOfLine::UpdateControls()
{
    const bool text = rbText->isChecked(), numbers = rbNumbers->isChecked(), indent = rbIndentChar->isChecked();
    cbText->setEnabled(text);
    for (QWidget *w : {static_cast<QWidget *>(lblStartValue), static_cast<QWidget *>(edtStartValue),
                       static_cast<QWidget *>(cbLeadingZeros), static_cast<QWidget *>(cbSpaceAfterNumber),
                       static_cast<QWidget *>(cbAlignToRight)})
        w->setEnabled(numbers);
    gbTypeOfIndent->setEnabled(indent);
    cbPlaceSpaceAfterChar->setEnabled(indent);
}

void TfrmCharToBeginOfLine::accept()
{
    const TLinePrefixOptions o = Options();
    // Numbers are needed for the numbers choice and for an empty text, which numbers the lines.
    if (LinePrefix(o).isEmpty() && o.StartValue < 0) {
        // The dialog stays open because the base accept is skipped, and focus goes to the field
        // that needs fixing.
        Prompter().ShowError(Msg(msg::PrefixBadStartValue));
        edtStartValue->setFocus();
        return;
    }
    // Only a text prefix is remembered, and it is added to the working copy rather than the
    // caller's list.
    if (o.Kind == TPrefixKind::Text) AddToHistory(m_items, o.Text);
    TfrmAncestor::accept();
}

void TfrmCharToBeginOfLine::done(int result)
{
    // Runs for both OK and Cancel; after Cancel, m_items still equals the history it was copied
    // from.
    m_history = m_items;
    TfrmAncestor::done(result);
}

bool TfrmCharToBeginOfLine::Execute(TLinePrefixOptions &options, QStringList &history, QWidget *owner)
{
    // The dialog is deleted when Execute returns, and options change only on OK.
    auto dlg = std::make_unique<TfrmCharToBeginOfLine>(history, owner);
    dlg->SetOptions(options);
    if (dlg->exec() != QDialog::Accepted) return false;
    options = dlg->Options();
    return true;
}

/*
 * A live converter dialog: five edit rows, four of them number edits for hexadecimal, decimal,
 * octal and binary and one plain edit for a character, all bound to one TNumberConverter. Typing
 * in a field passes its text to the converter, which then supplies the text of every field, and a
 * result label reports whether the edit converted. Field maps each converter field to its widget,
 * and both the constructor and FieldChanged walk all five fields through it. m_updating keeps the
 * converter's own rewrites of the fields from being treated as typing.
 */
#include "texttools/ui/ufrmNumberSystemsConversions.h"

#include "resources/uMessages.h"
#include "ui/uNumEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using F = TNumberConverter::TField;

TfrmNumberSystemsConversions::TfrmNumberSystemsConversions(QWidget *owner)
    : TfrmAncestor(QStringLiteral("frmNumberSystemsConversions"), owner)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtHex = new TNumEdit(this);
    edtHex->setObjectName(QStringLiteral("edtHex"));
    edtDec = new TNumEdit(this);
    edtDec->setObjectName(QStringLiteral("edtDec"));
    // SetEnableHexa(false) is called on the decimal, octal and binary edits; edtHex keeps its
    // default.
    edtDec->SetEnableHexa(false);
    edtOct = new TNumEdit(this);
    edtOct->setObjectName(QStringLiteral("edtOct"));
    edtOct->SetEnableHexa(false);
    edtBin = new TNumEdit(this);
    edtBin->setObjectName(QStringLiteral("edtBin"));
    edtBin->SetEnableHexa(false);
    edtAscii = new QLineEdit(this);
    edtAscii->setObjectName(QStringLiteral("edtAscii"));
    // Each caption key is paired with its edit, and the label's buddy lets the label's mnemonic
    // move focus to that edit.
    const std::pair<const char *, QLineEdit *> rows[] = {
        {msg::NumHex, edtHex}, {msg::NumDec, edtDec}, {msg::NumOct, edtOct}, {msg::NumBin, edtBin}, {msg::NumAscii, edtAscii}};
    for (const auto &[caption, edit] : rows) {
        auto *label = new QLabel(Msg(caption), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
    }
    layout->addLayout(form);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    layout->addWidget(lblResult);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(Msg(msg::ButtonOK), this);
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    for (F f : {F::Hex, F::Dec, F::Oct, F::Bin, F::Ascii}) {
        QLineEdit *edit = Field(f);
        edit->setMaxLength(TNumberConverter::MaxLength(f));
        edit->setMinimumWidth(f == F::Bin ? 330 : 160);
        // The initial text is set before textChanged is connected on the next line, so filling the
        // fields calls no FieldChanged.
        edit->setText(m_converter.Text(f));
        connect(edit, &QLineEdit::textChanged, this, [this, f](const QString &text) { FieldChanged(f, text); });
    }

    DoCreate([this] { setWindowTitle(Msg(msg::NumCaption)); });
}

QLineEdit *TfrmNumberSystemsConversions::Field(F field) const
{
    switch (field) {
    case F::Hex: return edtHex;
    case F::Dec: return edtDec;
    case F::Oct: return edtOct;
    case F::Bin: return edtBin;
    case F::Ascii: return edtAscii;
    }
    // Reached only for a value outside the five enumerated fields.
    return nullptr;
}

void TfrmNumberSystemsConversions::showEvent(QShowEvent *event)
{
    // Every showing starts with an empty result label and the caret in the hexadecimal field.
    TfrmAncestor::showEvent(event);
    lblResult->clear();
    edtHex->setFocus();
}

void TfrmNumberSystemsConversions::FieldChanged(F field, const QString &text)
{
    // The other fields are written by the converter, not typed: their own handlers stay quiet.
    if (m_updating) return;
    // The digit filter of a number field rewrites the text first; the filtered text follows.
    const QString typed = Field(field)->text();
    if (typed != text) return;
    const bool ok = m_converter.Edit(field, typed);
    // Set before any setText below: each call emits textChanged, and the flag makes those handlers
    // return at once.
    m_updating = true;
    for (F f : {F::Hex, F::Dec, F::Oct, F::Bin, F::Ascii}) {
        QLineEdit *edit = Field(f);
        const QString value = m_converter.Text(f);
        if (f == field) {
            // Hexadecimal digits are shown in upper case, where the caret was.
            if (edit->text() != value) {
                // setText moves the caret to the end, so the old position is put back.
                const int pos = edit->cursorPosition();
                edit->setText(value);
                edit->setCursorPosition(pos);
            }
        } else if (edit->text() != value) {
            edit->setText(value);
        }
    }
    m_updating = false;
    lblResult->setText(Msg(ok ? msg::NumResultOK : msg::NumConversionError));
    QPalette pal = lblResult->palette();
    // A failed conversion shows its message in red; otherwise the label takes the dialog's own
    // text colour.
    pal.setColor(QPalette::WindowText, ok ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    lblResult->setPalette(pal);
}

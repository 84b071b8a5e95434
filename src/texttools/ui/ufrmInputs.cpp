/*
 * Dialog with up to MaxInputs labelled single-line fields placed at fixed pixel positions in two
 * columns of five. SetCount decides how many fields are visible, clamps the count to 1 through
 * MaxInputs, and resizes the window and moves the buttons to fit. Input, InputLabel,
 * SetInputCaption and Value take 1-based indexes and clamp an out-of-range index rather than
 * failing.
 */
#include "texttools/ui/ufrmInputs.h"

#include "core/uUtils.h"
#include "resources/uMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The fixed layout: two columns of five rows, a label above every field.
constexpr int Margin = 8;
constexpr int FieldWidth = 185;
constexpr int FieldHeight = 21;
constexpr int LabelHeight = 15;
constexpr int RowPitch = 44;
constexpr int ColumnGap = 16;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 6;

// Indexes 0 to 4 sit at x = 8; later ones sit at 8 + 185 + 16 = 209.
int FieldLeft(int index0)
{
    return index0 < 5 ? Margin : Margin + FieldWidth + ColumnGap;
}

// The row is the index mod 5; for example, index 0 gives 8 + 0 + 15 + 1 = 24 and index 6 gives 8 +
// 44 + 16 = 68. Each label sits LabelHeight + 1 above its field.
int FieldTop(int index0)
{
    return Margin + (index0 % 5) * RowPitch + LabelHeight + 1;
}
} // namespace

TfrmInputs::TfrmInputs(QWidget *owner) : TfrmAncestor(QStringLiteral("frmInputs"), owner)
{
    for (int i = 0; i < MaxInputs; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("lblInput%1").arg(i + 1));
        m_labels[i]->setGeometry(FieldLeft(i), FieldTop(i) - LabelHeight - 1, FieldWidth, LabelHeight);
        m_inputs[i] = new QLineEdit(this);
        m_inputs[i]->setObjectName(QStringLiteral("edtInput%1").arg(i + 1));
        m_inputs[i]->setGeometry(FieldLeft(i), FieldTop(i), FieldWidth, FieldHeight);
        m_labels[i]->setBuddy(m_inputs[i]);
    }
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->resize(ButtonWidth, ButtonHeight);
    btnCancel->resize(ButtonWidth, ButtonHeight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    DoCreate([this] {
        setWindowTitle(Msg(msg::InputsCaption));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
        SetCount(MaxInputs);
    });
}

void TfrmInputs::SetCount(int count)
{
    m_count = MinMax(count, 1, MaxInputs);
    for (int i = 0; i < MaxInputs; ++i) {
        const bool shown = i < m_count;
        m_inputs[i]->setVisible(shown);
        m_labels[i]->setVisible(shown);
    }
    // Up to five fields the window keeps the first column only and ends below the last field;
    // with more it keeps both columns of five.
    const int lastRow = std::min(m_count, 5) - 1;
    // Example: with count 3, lastRow is 2, width is 2*8 + 185 + 1 = 202, FieldTop(2) is 112,
    // height is 112 + 21 + 25 + 12 = 170 and the buttons' top is 139. With count 7, width is 16 +
    // 370 + 16 = 402.
    const int width = m_count <= 5 ? 2 * FieldLeft(0) + FieldWidth + 1 : 2 * Margin + 2 * FieldWidth + ColumnGap;
    const int height = FieldTop(lastRow) + FieldHeight + ButtonHeight + 12;
    const int buttonsTop = FieldTop(lastRow) + FieldHeight + ButtonGap;
    btnCancel->move(width - Margin - ButtonWidth, buttonsTop);
    // OK sits to the left of Cancel with an 8-pixel gap; at width 202, Cancel is at x = 119 and OK
    // at x = 36.
    btnOK->move(width - 2 * (Margin + ButtonWidth), buttonsTop);
    setFixedSize(width, height);
}

QLineEdit *TfrmInputs::Input(int index) const
{
    // An index of 0 or less maps to the first field, and one above MaxInputs maps to the last.
    return m_inputs[MinMax(index, 1, MaxInputs) - 1];
}

QLabel *TfrmInputs::InputLabel(int index) const
{
    return m_labels[MinMax(index, 1, MaxInputs) - 1];
}

void TfrmInputs::SetInputCaption(int index, const QString &caption)
{
    InputLabel(index)->setText(caption);
}

QString TfrmInputs::Value(int index) const
{
    return Input(index)->text();
}

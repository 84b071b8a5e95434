/*
 * Builds the sort dialog as a tab widget with a simple page and an extended page, the latter
 * holding two key groups of identical make. SetSettings copies a TSortingRecord into the controls
 * and Settings reads the same fields back into a new record; an order value of 1 means descending
 * and any other value ascending. Captions are assigned in the DoCreate lambda. The secondary group
 * is enabled only while cbUseSecondaryOrder is checked.
 */
#include "texttools/ui/ufrmSort.h"

#include "help/ui/uHelpButton.h"
#include "resources/uMessages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds one key group in its own box: ascending preselected, begin column 1 to 10000, end column
// 2 to 10000, and a case checkbox, laid out as form rows.
TfrmSort::TKeyGroup TfrmSort::makeGroup(QWidget *parent)
{
    TKeyGroup g;
    g.Box = new QGroupBox(parent);
    auto *layout = new QFormLayout(g.Box);
    g.Ascending = new QRadioButton(Msg(msg::SortAscending), g.Box);
    g.Descending = new QRadioButton(Msg(msg::SortDescending), g.Box);
    g.Ascending->setChecked(true);
    auto *order = new QHBoxLayout;
    order->addWidget(g.Ascending);
    order->addWidget(g.Descending);
    layout->addRow(order);
    g.BeginColumn = new QSpinBox(g.Box);
    g.BeginColumn->setRange(1, 10000);
    g.EndColumn = new QSpinBox(g.Box);
    g.EndColumn->setRange(2, 10000);
    layout->addRow(Msg(msg::SortBeginColumn), g.BeginColumn);
    layout->addRow(Msg(msg::SortEndColumn), g.EndColumn);
    g.CaseSensitive = new QCheckBox(Msg(msg::SortCaseSensitive), g.Box);
    layout->addRow(g.CaseSensitive);
    // The end column stays after the begin column: its lowest value follows the begin column.
    QSpinBox *begin = g.BeginColumn, *end = g.EndColumn;
    // Example: begin set to 5 gives the end a minimum of 6, and an end of 3 is raised to 6 by the
    // spin box. At begin 10000 the minimum is capped at 10000, so it never exceeds the maximum.
    // Lowering begin only lowers the minimum; the end value stays.
    connect(begin, &QSpinBox::valueChanged, end, [begin, end] { end->setMinimum(std::min(10000, begin->value() + 1)); });
    return g;
}

TfrmSort::TfrmSort(QWidget *owner) : TfrmAncestor(QStringLiteral("frmSort"), owner)
{
    auto *layout = new QVBoxLayout(this);
    pcSort = new QTabWidget(this);
    auto *simple = new QWidget(pcSort);
    auto *simpleLayout = new QVBoxLayout(simple);
    rbSimpleAscending = new QRadioButton(simple);
    rbSimpleDescending = new QRadioButton(simple);
    rbSimpleAscending->setChecked(true);
    cbSimpleCaseSensitive = new QCheckBox(simple);
    cbSimpleDeleteDupl = new QCheckBox(simple);
    // Hidden but still written by SetSettings and read by Settings, so the stored value passes
    // through unchanged.
    cbSimpleDeleteDupl->hide();
    // The hidden checkbox is left out of the layout.
    for (QWidget *w : std::initializer_list<QWidget *>{rbSimpleAscending, rbSimpleDescending, cbSimpleCaseSensitive})
        simpleLayout->addWidget(w);
    simpleLayout->addStretch();

    auto *extended = new QWidget(pcSort);
    auto *extendedLayout = new QVBoxLayout(extended);
    auto *groups = new QHBoxLayout;
    Primary = makeGroup(extended);
    Secondary = makeGroup(extended);
    groups->addWidget(Primary.Box);
    groups->addWidget(Secondary.Box);
    extendedLayout->addLayout(groups);
    cbUseSecondaryOrder = new QCheckBox(extended);
    cbExtendedDeleteDupl = new QCheckBox(extended);
    cbExtendedDeleteDupl->hide();
    extendedLayout->addWidget(cbUseSecondaryOrder);
    connect(cbUseSecondaryOrder, &QCheckBox::toggled, Secondary.Box, &QWidget::setEnabled);
    // Starts disabled to match the unchecked cbUseSecondaryOrder; from then on the toggled
    // connection above keeps them in step.
    Secondary.Box->setEnabled(false);

    // Tab texts stay empty until the DoCreate lambda sets them.
    pcSort->addTab(simple, QString());
    pcSort->addTab(extended, QString());
    layout->addWidget(pcSort);
    AddOkCancelRow(layout, btnOK, btnCancel);
    AddHelpButton(btnCancel, QStringLiteral("Třídění.htm"));

    DoCreate([this] {
        setWindowTitle(Msg(msg::SortDialogCaption));
        pcSort->setTabText(0, Msg(msg::SortSimplePage));
        pcSort->setTabText(1, Msg(msg::SortExtendedPage));
        rbSimpleAscending->setText(Msg(msg::SortAscending));
        rbSimpleDescending->setText(Msg(msg::SortDescending));
        cbSimpleCaseSensitive->setText(Msg(msg::SortCaseSensitive));
        cbSimpleDeleteDupl->setText(Msg(msg::SortDeleteDuplicities));
        cbExtendedDeleteDupl->setText(Msg(msg::SortDeleteDuplicities));
        Primary.Box->setTitle(Msg(msg::SortPrimaryOrder));
        Secondary.Box->setTitle(Msg(msg::SortSecondaryOrder));
        cbUseSecondaryOrder->setText(Msg(msg::SortUseSecondaryOrder));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
    });
}

void TfrmSort::SetSettings(const TSortingRecord &s)
{
    // Tab 0 is the simple page, tab 1 the extended one.
    pcSort->setCurrentIndex(s.SimpleSort ? 0 : 1);
    (s.SimpleOrder == 1 ? rbSimpleDescending : rbSimpleAscending)->setChecked(true);
    cbSimpleCaseSensitive->setChecked(s.SimpleCaseSens);
    cbSimpleDeleteDupl->setChecked(s.SimpleDeleteDupl);
    auto set = [](TKeyGroup &g, int order, int begin, int end, bool caseSens) {
        (order == 1 ? g.Descending : g.Ascending)->setChecked(true);
        // Begin is set before end, so the end's minimum already follows the new begin: with begin
        // 10 and a stored end of 5, the minimum is 11 and the end reads 11.
        g.BeginColumn->setValue(begin);
        g.EndColumn->setValue(end); // raised to begin + 1 when below it
        g.CaseSensitive->setChecked(caseSens);
    };
    set(Primary, s.PrimaryOrder, s.PrimaryBeginColumn, s.PrimaryEndColumn, s.PrimaryCaseSens);
    set(Secondary, s.SecondaryOrder, s.SecondaryBeginColumn, s.SecondaryEndColumn, s.SecondaryCaseSens);
    cbUseSecondaryOrder->setChecked(s.ExtendedUseSecondaryOrder);
    // Set directly as well: setChecked emits toggled only when the state changes, and this line
    // does not depend on that.
    Secondary.Box->setEnabled(s.ExtendedUseSecondaryOrder);
    cbExtendedDeleteDupl->setChecked(s.ExtendedDeleteDupl);
}

TSortingRecord TfrmSort::Settings() const
{
    TSortingRecord s;
    // The tab open when Settings is called decides between a simple and an extended sort.
    s.SimpleSort = pcSort->currentIndex() == 0;
    // Saved as 1 for descending and 0 for ascending, the values SetSettings reads back.
    s.SimpleOrder = rbSimpleDescending->isChecked() ? 1 : 0;
    s.SimpleCaseSens = cbSimpleCaseSensitive->isChecked();
    s.SimpleDeleteDupl = cbSimpleDeleteDupl->isChecked();
    s.PrimaryOrder = Primary.Descending->isChecked() ? 1 : 0;
    s.PrimaryBeginColumn = Primary.BeginColumn->value();
    s.PrimaryEndColumn = Primary.EndColumn->value();
    s.PrimaryCaseSens = Primary.CaseSensitive->isChecked();
    s.SecondaryOrder = Secondary.Descending->isChecked() ? 1 : 0;
    s.SecondaryBeginColumn = Secondary.BeginColumn->value();
    s.SecondaryEndColumn = Secondary.EndColumn->value();
    s.SecondaryCaseSens = Secondary.CaseSensitive->isChecked();
    s.ExtendedDeleteDupl = cbExtendedDeleteDupl->isChecked();
    s.ExtendedUseSecondaryOrder = cbUseSecondaryOrder->isChecked();
    return s;
}

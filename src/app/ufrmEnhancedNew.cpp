#include "app/ufrmEnhancedNew.h"

#include "resources/uMessages.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEnhancedNew::TfrmEnhancedNew(const QStringList &names, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmEnhancedNew"), parent)
{
    setWindowTitle(Msg(msg::EnhancedNewCaption));
    auto *layout = new QVBoxLayout(this);
    lbHighlighters = new QListWidget(this);
    lbHighlighters->setObjectName(QStringLiteral("lbHighlighters"));
    lbHighlighters->addItem(Msg(msg::NoHighlighter));
    lbHighlighters->addItems(names);
    lbHighlighters->setCurrentRow(0);
    layout->addWidget(lbHighlighters);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Msg(msg::ButtonOK), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(Msg(msg::ButtonCancel), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lbHighlighters, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(260, 320);
    DoCreate([] {});
}

int TfrmEnhancedNew::HighlighterIndex() const
{
    const int row = lbHighlighters->currentRow();
    return row <= 0 ? -1 : row - 1;
}

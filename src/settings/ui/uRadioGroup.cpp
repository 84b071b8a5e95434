#include "settings/ui/uRadioGroup.h"

#include "resources/uMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>

QButtonGroup *AddRadioGroup(const char *title, std::initializer_list<const char *> captions, QWidget *parent,
                            QLayout *layout, int columns, QGroupBox **boxOut, QGridLayout **gridOut)
{
    auto *box = new QGroupBox(Msg(title), parent);
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    const int rows = (int(captions.size()) + columns - 1) / columns;
    int i = 0;
    for (const char *c : captions) {
        auto *rb = new QRadioButton(Msg(c), box);
        grid->addWidget(rb, i % rows, i / rows);
        group->addButton(rb, i++);
    }
    layout->addWidget(box);
    if (boxOut) *boxOut = box;
    if (gridOut) *gridOut = grid;
    return group;
}

void CheckRadio(QButtonGroup *group, int id)
{
    if (QAbstractButton *b = group->button(id)) b->setChecked(true);
}

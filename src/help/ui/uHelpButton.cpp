#include "help/ui/uHelpButton.h"

#include "help/uHelpInterface.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton *AddHelpButton(QWidget *after, const QString &topic)
{
    QWidget *parent = after->parentWidget();
    auto *button = new QPushButton(Msg(msg::SetHelp), parent);
    button->setObjectName(QStringLiteral("btnHelp"));
    ConnectHelpButton(button, topic);
    // Find the row holding `after` and put the button behind it.
    const auto rows = parent->findChildren<QBoxLayout *>();
    for (QBoxLayout *row : rows) {
        const int at = row->indexOf(after);
        if (at >= 0) {
            row->insertWidget(at + 1, button);
            return button;
        }
    }
    return button;
}

void ConnectHelpButton(QPushButton *button, const QString &topic)
{
    QObject::connect(button, &QPushButton::clicked, button, [topic] { ShowHelpTopic(topic); });
}

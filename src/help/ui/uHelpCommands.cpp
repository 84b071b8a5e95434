#include "help/ui/uHelpCommands.h"

#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "help/uHelpInterface.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"
#include "ui/uActionList.h"
#include "ui/ufrmSortWait.h"

#include <QApplication>
#include <QMenu>

THelpCommands::THelpCommands(TWindowServices &window, QObject *parent)
    : QObject(parent), m_window(window), m_help(new THelpInterface(AppPaths().HelpRunner, AppPaths().HelpFile, this))
{
    setObjectName(QStringLiteral("HelpCommands"));
    SetHelp(m_help);
    m_help->Waiting = [this](bool on) { waiting(on); };
    TActionList &list = window.Actions();
    const QString cat = Msg(msg::CatHelp);
    actHelpContents = &list.Add(QStringLiteral("actHelpContents"), Msg(msg::ActHelpContents), cat)
                           .SetHint(Msg(msg::ActHelpContentsHint))
                           .SetShortcutText(QStringLiteral("F1"))
                           .OnExecute([this](TAction &) { m_help->HelpTOC(m_help->HelpFile()); });
    actHelpIndex = &list.Add(QStringLiteral("actHelpIndex"), Msg(msg::ActHelpIndex), cat)
                        .SetHint(Msg(msg::ActHelpIndexHint))
                        .OnExecute([this](TAction &) { m_help->HelpIndex(m_help->HelpFile()); });
    actHelpSearch = &list.Add(QStringLiteral("actHelpSearch"), Msg(msg::ActHelpSearch), cat)
                         .SetHint(Msg(msg::ActHelpSearchHint))
                         .OnExecute([this](TAction &) { m_help->HelpSearch(m_help->HelpFile()); });
    actWhatsNew = &list.Add(QStringLiteral("actWhatsNew"), Msg(msg::ActWhatsNew), cat)
                       .SetHint(Msg(msg::ActWhatsNewHint))
                       .OnExecute([this](TAction &) { m_help->HelpTopic(m_help->HelpFile(), Msg(msg::WhatsNewTopic)); });
    // At the top of the Help menu, before the licence, news and about commands.
    QMenu *menu = window.Menu(TMainMenu::Help);
    QAction *first = menu->actions().value(0);
    menu->insertActions(first, {actHelpContents, actHelpIndex, actHelpSearch, actWhatsNew});
}

THelpCommands::~THelpCommands()
{
    // The runner still open goes with the window.
    m_help->Waiting = nullptr;
    m_help->DoneHelp();
    if (Help() == m_help) SetHelp(nullptr);
}

void THelpCommands::waiting(bool on)
{
    QWidget *window = m_window.Window();
    if (on) {
        window->setEnabled(false);
        m_wait = new TfrmSortWait(window);
        m_wait->setWindowTitle(Msg(msg::HelpPleaseWait));
        m_wait->SetLabel(Msg(msg::HelpPleaseWait));
        m_wait->ShowNow();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    delete m_wait;
    m_wait = nullptr;
    window->setEnabled(true);
}

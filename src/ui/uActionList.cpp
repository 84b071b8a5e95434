/*
 * Wraps QAction in TAction, which runs its execute handler on trigger inside a guard that logs the
 * action and turns exceptions into error boxes. TActionList owns the actions, indexes them by
 * lower-cased name and refreshes their update handlers. An application-wide event filter and every
 * executed action call RequestUpdate, which marks the list dirty and starts a single-shot timer
 * that fires no sooner than the throttle after the last UpdateAll. Actions that are removed or
 * destroyed are dropped from both the vector and the name index.
 */
#include "ui/uActionList.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <QCoreApplication>
#include <QEvent>

TAction::TAction(const QString &name, const QString &caption, QObject *parent) : QAction(caption, parent)
{
    setObjectName(name);
    // Every trigger, whether from a menu, a tool bar or a shortcut, goes through Execute.
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

TAction &TAction::SetHint(const QString &hint)
{
    setStatusTip(hint);
    // Without a hint, the tooltip falls back to the caption.
    setToolTip(hint.isEmpty() ? text() : hint);
    return *this;
}

TAction &TAction::SetShortcutText(const QString &shortcut)
{
    setShortcut(QKeySequence(shortcut));
    return *this;
}

TAction &TAction::SetCheckable(bool checkable)
{
    setCheckable(checkable);
    return *this;
}

TAction &TAction::OnExecute(Handler handler)
{
    m_onExecute = std::move(handler);
    return *this;
}

TAction &TAction::OnUpdate(Handler handler)
{
    m_onUpdate = std::move(handler);
    return *this;
}

bool TAction::Execute()
{
    if (m_executing) return false; // QAction::trigger from inside the handler
    if (!m_onExecute || !isEnabled()) return false;
    // A checkable action toggles itself when triggered; the handler decides the check state.
    m_executing = true;
    if (!objectName().isEmpty()) WriteLog(Msg(msg::ActionLogPrefix) + objectName());
    auto *list = qobject_cast<TActionList *>(parent());
    try {
        // The list's hook runs before the action's own handler. If the hook throws, the handler is
        // skipped and the error is shown.
        if (list && list->OnActionExecute) list->OnActionExecute(*this);
        m_onExecute(*this);
    } catch (const std::exception &e) {
        Prompter().ShowError(ExceptionMessage(e));
    } catch (...) {
        Prompter().ShowError(QStringLiteral("Unknown error."));
    }
    // The flag is cleared after the catch blocks, so an exception never leaves the action locked
    // against later triggers.
    m_executing = false;
    // A failed execution also asks for an update, because the handler may have changed state
    // before it threw.
    if (list) list->RequestUpdate();
    return true;
}

void TAction::Update()
{
    if (!m_onUpdate) return;
    // An update handler never stops the others, and nobody is there to be told: the log keeps it.
    try {
        m_onUpdate(*this);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Update of ") + objectName() + QStringLiteral(" failed: ") + ExceptionMessage(e));
    } catch (...) {
        WriteLog(QStringLiteral("Update of ") + objectName() + QStringLiteral(" failed."));
    }
}

TActionList::TActionList(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TActionList::UpdateAll);
    m_sinceUpdate.start();
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TAction &TActionList::Add(const QString &name, const QString &caption, const QString &category)
{
    auto *a = new TAction(name, caption, this);
    a->Category = category;
    return Adopt(a);
}

TAction &TActionList::Adopt(TAction *action)
{
    action->setParent(this);
    m_actions.push_back(action);
    // Names are keyed in lower case, so Find("FileSave") and Find("filesave") return the same
    // action. An unnamed action lives only in the vector, and a later action with the same name
    // replaces the earlier one in the index.
    if (!action->objectName().isEmpty()) m_byName.insert(action->objectName().toLower(), action);
    connect(action, &QObject::destroyed, this, [this, action] {
        m_actions.removeOne(action);
        // For an unnamed action, key() yields an empty string, which is never inserted as a key,
        // so nothing is removed.
        m_byName.remove(m_byName.key(action));
    });
    return *action;
}

void TActionList::Remove(TAction *action)
{
    if (!action) return;
    m_actions.removeOne(action);
    const QString key = m_byName.key(action);
    if (!key.isEmpty()) m_byName.remove(key);
    // deleteLater lets the action be removed from inside its own handler. Its destroyed signal
    // later runs the same removal, which finds nothing left.
    action->deleteLater();
}

TAction *TActionList::Find(const QString &name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

TAction &TActionList::operator[](const QString &name) const
{
    TAction *a = Find(name);
    if (!a) throw ETavlenError(QStringLiteral("Action %1 not found.").arg(name));
    return *a;
}

void TActionList::UpdateAll()
{
    m_dirty = false;
    m_sinceUpdate.restart();
    // Iterates over a copy because an update handler may add or remove actions.
    const QVector<TAction *> copy = m_actions;
    for (TAction *a : copy)
        if (a) a->Update();
}

void TActionList::RequestUpdate()
{
    m_dirty = true;
    onIdle();
}

void TActionList::onIdle()
{
    // While the timer is pending, further requests only mark the list dirty, and the pending
    // UpdateAll covers them.
    if (!m_dirty || m_timer.isActive()) return;
    // The delay is what remains of the throttle since the last UpdateAll. For example, a throttle
    // of 150 ms with 40 ms elapsed gives 110 ms; once the throttle has passed, the timer fires at
    // once.
    const qint64 wait = m_throttleMs - m_sinceUpdate.elapsed();
    m_timer.start(int(std::max<qint64>(0, wait)));
}

bool TActionList::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: case QEvent::Wheel: case QEvent::FocusIn:
    case QEvent::WindowActivate: case QEvent::ApplicationStateChange: case QEvent::Drop:
        RequestUpdate();
        break;
    default:
        break;
    }
    // Events are only observed and never consumed.
    return false;
}

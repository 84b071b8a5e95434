/*
 * Holds per-window state that the edit controls query when they handle keys and apply the
 * settings.
 */
#include "editor/uEditorEnvironment.h"

#include "ui/uActionList.h"

TEditorEnvironment::TEditorEnvironment(const TActionList *actions) : m_actions(actions) {}

bool TEditorEnvironment::IsWindowShortcut(const QKeySequence &key) const
{
    // With no action list, or one already destroyed, no key counts as the window's.
    if (key.isEmpty() || !m_actions) return false;
    for (const TAction *a : m_actions->Actions())
        if (a->isEnabled() && a->shortcuts().contains(key)) return true;
    return false;
}

void TEditorEnvironment::SetCommandHandler(QObject *owner, TSynCommandHandler handler)
{
    m_commandHandlerOwner = owner;
    // A null owner drops the handler, so a handler is never kept without its owner.
    m_commandHandler = owner ? std::move(handler) : nullptr;
}

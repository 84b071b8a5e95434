#pragma once
// What the edit controls of one main window share: the window's command keys (which win over a
// control's built-in key map), the state of its "Column block" command, and its editor command
// handler. The window owns one and hands it to every edit control it creates.
#include "editor/uEnhancedSynEdit.h"

#include <QPointer>

class TActionList;

class TEditorEnvironment {
public:
    // Actions: the window's command list whose enabled keys the controls leave to the window.
    explicit TEditorEnvironment(const TActionList *actions = nullptr);

    // Whether a key belongs to an enabled command of the window.
    bool IsWindowShortcut(const QKeySequence &key) const;

    // The state of the window's "Column block" command (new documents take it with GlobalBlock).
    bool ColumnBlockChecked = false;
    // The window's editor command handler, registered with every control that applies the editor
    // settings in this environment under its owner (dropped when the owner goes); empty for none.
    void SetCommandHandler(QObject *owner, TSynCommandHandler handler);
    QObject *CommandHandlerOwner() const { return m_commandHandlerOwner; }
    const TSynCommandHandler &CommandHandler() const { return m_commandHandler; }

private:
    QPointer<const TActionList> m_actions;
    QPointer<QObject> m_commandHandlerOwner;
    TSynCommandHandler m_commandHandler;
};

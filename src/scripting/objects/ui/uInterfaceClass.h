#pragma once
// The commands and menu items that scripts create (Actions.NewAction, the Menu object) and the
// store of script variables and constants. Script actions live in the main window's action list
// (category "@@##$$ script category $$##@@", tag = their number) so that their shortcuts work as
// the built-in commands' do; menu items go under the main menu's top-level items or items that
// scripts added, found by name ignoring case.
#include "scripting/objects/uScriptingMemory.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QMenu;
class QMenuBar;
class QAction;
class QWidget;
class TAction;
class TActionList;

// Runs a function of a script file for the actions (the main window's RunScript).
class TScriptRunner {
public:
    virtual ~TScriptRunner() = default;
    // False when the run failed (the error has been reported).
    virtual bool RunScript(const QString &fileName, const QString &functionName) = 0;
    // A script is running or waits in a dialog: update functions must not start now.
    virtual bool ScriptBusy() const = 0;
};

struct TActionType {
    TAction *Action = nullptr;
    QString OnExecuteScript;
    QString OnExecuteFunctionName;
    QString OnUpdateScript;
    QString OnUpdateFunctionName;
    // A failed update function is skipped until its script file changes (size or time).
    bool UpdateFailed = false;
    QDateTime FailedStamp;
    qint64 FailedSize = -1;
};

enum TMenuEntryKind { mekAction = 0, mekParent = 1, mekSeparator = 2 };

inline constexpr const char *ScriptActionCategory = "@@##$$ script category $$##@@";

class TInterfaceClass : public QObject {
    Q_OBJECT
public:
    // Window: where shortcuts of actions outside the menus work.
    TInterfaceClass(TActionList &actions, QWidget *window, TScriptRunner &runner, QObject *parent = nullptr);
    ~TInterfaceClass() override;

    TScriptingMemory &Memory() { return m_memory; }
    // Forgets the actions and menu items without touching them: the window that owns them is
    // going away with them.
    void Abandon();

    // Registers the bar's top-level menus as parent entries; only once.
    void SetAppMainMenu(QMenuBar *menu);

    // --- actions ---
    int NewAction(const QString &name, const QString &caption, const QString &hint, const QString &shortCut,
                  int pictureIndex, const QString &onExecuteScript, const QString &onExecuteFunctionName,
                  const QString &onUpdateScript, const QString &onUpdateFunctionName);
    int FindAction(const QString &name) const;
    int GetActionCount() const { return int(m_actions.size()); }
    TActionType GetActions(int number) const { return m_actions.at(number); }
    const TActionType &GetActionByName(const QString &name) const;
    void SetActionEnabled(const QString &name, bool enabled);
    QString UpdatedActionName() const { return m_updatedAction; }
    void OnActionExecute(TAction &action);
    void OnActionUpdate(TAction &action);

    // --- menus ---
    // Value: the action name (kind 0) or the caption (kinds 1 and 2). Index -1 appends.
    void AddMenuItem(const QString &name, const QString &value, const QString &parentItemName, int kind, int index);
    int FindMenuItem(const QString &name) const;
    int MenuEntryCount() const { return int(m_menu.size()); }
    QAction *MenuEntry(int index) const { return m_menu.at(index).Item; }
    QString MenuEntryName(int index) const { return m_menu.at(index).Name; }

    // Raises the text as a script error.
    [[noreturn]] static void ShowError(const QString &text);
    // Whether a text is a valid component name (letters, digits, underscores, no leading digit).
    static bool IsValidIdent(const QString &name);

private:
    struct TMenuEntry {
        QString Name;
        QPointer<QAction> Item;   // what the parent shows (a submenu's menuAction for parents)
        QPointer<QMenu> Menu;     // parents: the menu holding their items
        QPointer<QWidget> Parent; // where the item was added
        int Kind = mekParent;
        bool Own = false;         // made by a script (removed at the end)
    };

    TActionList &m_actionList;
    QPointer<QWidget> m_window;
    TScriptRunner &m_runner;
    QPointer<QMenuBar> m_mainMenu;
    QVector<TActionType> m_actions;
    QVector<TMenuEntry> m_menu;
    int m_registeredItems = 0;
    QString m_updatedAction;
    TScriptingMemory m_memory;
};

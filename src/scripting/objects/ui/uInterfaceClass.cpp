/*
 * TInterfaceClass keeps two records: m_actions, the script actions with the script and function to
 * run on execute and on update, and m_menu, the menu entries. The main menu's own submenus come
 * first in m_menu, from SetAppMainMenu, and are not owned; script-added items follow. An action is
 * found through its index in m_actions, which is stored in its Tag. The destructor takes script
 * items and actions back out of the menus, window and action list unless Abandon has cleared the
 * records. Errors leave through ShowError as EScriptingException.
 */
#include "scripting/objects/ui/uInterfaceClass.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"
#include "scripting/objects/uShortCutText.h"
#include "scripting/uAutoObject.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {
// Blanks and control characters around a name do not count.
QString TrimControls(const QString &s)
{
    // Every character up to U+0020 counts as a blank here, control characters included.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= u' ') ++b;
    while (e > b && s[e - 1].unicode() <= u' ') --e;
    return s.mid(b, e - b);
}
} // namespace

TInterfaceClass::TInterfaceClass(TActionList &actions, QWidget *window, TScriptRunner &runner, QObject *parent)
    : QObject(parent), m_actionList(actions), m_window(window), m_runner(runner)
{
}

// Entries go in reverse, so an item is taken out of its parent menu before that menu, made
// earlier, is deleted. Action items are only removed from their menu.
TInterfaceClass::~TInterfaceClass()
{
    // Script-made menu items go (the main menu's own stay), then the actions.
    for (qsizetype i = m_menu.size() - 1; i >= 0; --i) {
        TMenuEntry &e = m_menu[i];
        if (!e.Own) continue;
        if (e.Parent && e.Item) e.Parent->removeAction(e.Item);
        if (e.Kind == mekParent) delete e.Menu.data();
        else if (e.Kind == mekSeparator) delete e.Item.data();
    }
    // Entries whose action is already gone are skipped.
    for (TActionType &a : m_actions) {
        if (!a.Action) continue;
        if (m_window) m_window->removeAction(a.Action);
        m_actionList.Remove(a.Action);
    }
}

// After this the destructor removes nothing: the menu items and actions made so far stay where
// they are.
void TInterfaceClass::Abandon()
{
    m_menu.clear();
    m_actions.clear();
}

// This always throws, so the lines after a failing check in a caller never run. For example,
// GetActionByName never indexes with -1.
void TInterfaceClass::ShowError(const QString &text)
{
    throw EScriptingException(text);
}

// Accepts ASCII letters, digits and '_', not starting with a digit. "_a1" is accepted, while "1a",
// "a-b" and "é" are refused.
bool TInterfaceClass::IsValidIdent(const QString &name)
{
    if (name.isEmpty() || name[0].isDigit()) return false;
    for (const QChar c : name)
        if (!(c == u'_' || (c.unicode() < 128 && c.isLetterOrNumber()))) return false;
    return true;
}

void TInterfaceClass::SetAppMainMenu(QMenuBar *menu)
{
    // Only one main menu may be set; a second call raises AppMainMenuOnce.
    if (m_mainMenu) ShowError(Msg(msg::AppMainMenuOnce));
    m_mainMenu = menu;
    for (QAction *a : menu->actions()) {
        QMenu *sub = a->menu();
        if (!sub) continue;
        // The main menu's submenus are registered by object name so that scripts can use them as
        // parents. Own false keeps the destructor away from them.
        m_menu.push_back({sub->objectName(), a, sub, menu, mekParent, false});
    }
    m_registeredItems = int(m_menu.size());
}

// --- actions ---

int TInterfaceClass::FindAction(const QString &name) const
{
    for (qsizetype i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].Action && m_actions[i].Action->Name().compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const TActionType &TInterfaceClass::GetActionByName(const QString &name) const
{
    // The lookup uses the trimmed name, but the error quotes the name as it was given.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) ShowError(Msg(msg::ActionMustHaveName));
    const int i = FindAction(trimmed);
    if (i < 0) ShowError(FormatMsg(msg::ActionDoesNotExist, {name}));
    return m_actions[i];
}

void TInterfaceClass::SetActionEnabled(const QString &name, bool enabled)
{
    GetActionByName(name).Action->setEnabled(enabled);
}

int TInterfaceClass::NewAction(const QString &name, const QString &caption, const QString &hint,
                               const QString &shortCut, int pictureIndex, const QString &onExecuteScript,
                               const QString &onExecuteFunctionName, const QString &onUpdateScript,
                               const QString &onUpdateFunctionName)
{
    // The checks run in order: blank, duplicate, then identifier.
    if (TrimControls(name).isEmpty()) ShowError(Msg(msg::ActionMustHaveName));
    if (FindAction(name) >= 0) ShowError(FormatMsg(msg::ActionExists, {name}));
    if (!IsValidIdent(name))
        ShowError(FormatMsg(msg::CannotCreateAction, {FormatMsg(msg::InvalidComponentName, {name})}));
    auto *action = new TAction(name, caption);
    action->Category = QLatin1String(ScriptActionCategory);
    action->SetHint(hint);
    const QKeyCombination key = TextToShortCut(shortCut);
    // A shortcut text that does not parse leaves the action without a shortcut and raises no
    // error.
    if (key.key() != Qt::Key(0)) action->setShortcut(QKeySequence(key));
    // Pictures index the main window's image list, which script actions do not reach here.
    Q_UNUSED(pictureIndex);
    TActionType record;
    record.Action = action;
    record.OnExecuteScript = onExecuteScript;
    record.OnExecuteFunctionName = onExecuteFunctionName;
    record.OnUpdateScript = onUpdateScript;
    record.OnUpdateFunctionName = onUpdateFunctionName;
    // This number is the index the record takes at the push_back below, and Tag carries it back to
    // the record.
    const int number = int(m_actions.size());
    action->Tag = number;
    // An execute handler that runs a script is set only when both the script and the function are
    // given; otherwise the action gets a handler that does nothing.
    if (!onExecuteScript.isEmpty() && !onExecuteFunctionName.isEmpty())
        action->OnExecute([this](TAction &a) { OnActionExecute(a); });
    else
        action->OnExecute([](TAction &) {});
    if (!onUpdateScript.isEmpty() && !onUpdateFunctionName.isEmpty())
        action->OnUpdate([this](TAction &a) { OnActionUpdate(a); });
    m_actionList.Adopt(action);
    // Shortcuts of actions that no menu shows work through the window.
    if (m_window) m_window->addAction(action);
    m_actions.push_back(record);
    return number;
}

void TInterfaceClass::OnActionExecute(TAction &action)
{
    // A Tag out of range, for example after Abandon, does nothing.
    if (action.Tag < 0 || action.Tag >= m_actions.size()) return;
    // A copy is taken because the script may add actions, and the resulting push_back can move
    // m_actions and leave a reference dangling.
    const TActionType record = m_actions[action.Tag];
    m_runner.RunScript(record.OnExecuteScript, record.OnExecuteFunctionName);
}

void TInterfaceClass::OnActionUpdate(TAction &action)
{
    if (action.Tag < 0 || action.Tag >= m_actions.size()) return;
    // An update must not start a script while another runs or waits for the user in a dialog.
    if (m_runner.ScriptBusy() || QApplication::activeModalWidget()) return;
    TActionType &record = m_actions[action.Tag];
    const QFileInfo file(record.OnUpdateScript);
    if (record.UpdateFailed) {
        // A failed update function stays quiet until its file is edited.
        if (file.lastModified() == record.FailedStamp && file.size() == record.FailedSize) return;
        record.UpdateFailed = false;
    }
    // Holds the name of the action being updated while its function runs. It is cleared
    // afterwards, also after an exception, because the catch takes everything.
    m_updatedAction = action.Name();
    bool ok = false;
    try {
        ok = m_runner.RunScript(record.OnUpdateScript, record.OnUpdateFunctionName);
    } catch (...) {
        ok = false;
    }
    m_updatedAction.clear();
    // The script may have cleared or grown m_actions, so the Tag is checked again and the record
    // fetched anew rather than trusting the earlier reference.
    if (ok || action.Tag >= m_actions.size()) return;
    TActionType &failed = m_actions[action.Tag];
    failed.UpdateFailed = true;
    failed.FailedStamp = file.lastModified();
    failed.FailedSize = file.exists() ? file.size() : -1;
}

// --- menus ---

int TInterfaceClass::FindMenuItem(const QString &name) const
{
    // Separators have no name and are never found; names are compared ignoring case.
    for (qsizetype i = 0; i < m_menu.size(); ++i)
        if (m_menu[i].Kind != mekSeparator && m_menu[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void TInterfaceClass::AddMenuItem(const QString &name, const QString &value, const QString &parentItemName, int kind,
                                  int index)
{
    // Separators need no name. Every other kind is checked for a blank name, a duplicate, then an
    // invalid identifier.
    if (kind != mekSeparator) {
        if (name.trimmed().isEmpty()) ShowError(Msg(msg::MenuItemMustHaveName));
        if (FindMenuItem(name) >= 0) ShowError(FormatMsg(msg::MenuItemExists, {name}));
        if (!IsValidIdent(name)) ShowError(FormatMsg(msg::InvalidComponentName, {name}));
    }
    // The parent is the main menu bar unless one is named. A named parent must be a submenu entry,
    // so an action item cannot hold items.
    QWidget *parent = m_mainMenu.data();
    if (!parentItemName.trimmed().isEmpty()) {
        const int p = FindMenuItem(parentItemName);
        if (p < 0 || !m_menu[p].Menu) ShowError(FormatMsg(msg::MenuItemDoesNotExist, {parentItemName}));
        parent = m_menu[p].Menu;
    }
    // This fails when no main menu has been set and no parent is named.
    if (!parent) ShowError(FormatMsg(msg::MenuItemDoesNotExist, {parentItemName}));
    TMenuEntry entry;
    entry.Name = kind == mekSeparator ? QString() : name;
    entry.Kind = kind;
    entry.Own = true;
    entry.Parent = parent;
    // An action item shows an action already made, named by value, and the destructor does not
    // delete it.
    if (kind == mekAction) {
        const int a = FindAction(value);
        if (a < 0) ShowError(FormatMsg(msg::ActionNamedDoesNotExist, {value}));
        entry.Item = m_actions[a].Action;
    } else if (kind == mekParent) {
        // For a submenu, value is the caption, and name becomes the object name of both the menu
        // and its action, so later lookups can find it.
        auto *menu = new QMenu(value, parent);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        // Script items show their actions' states as the built-in menus do.
        connect(menu, &QMenu::aboutToShow, this, [this] { m_actionList.UpdateAll(); });
        entry.Menu = menu;
        entry.Item = menu->menuAction();
    } else {
        auto *separator = new QAction(parent);
        separator->setSeparator(true);
        entry.Item = separator;
    }
    const QList<QAction *> items = parent->actions();
    // The index counts the parent's current actions. A negative or out-of-range index inserts
    // before null, which appends; index 0 puts the item first.
    QAction *before = index >= 0 && index < items.size() ? items[index] : nullptr;
    parent->insertAction(before, entry.Item);
    m_menu.push_back(entry);
}

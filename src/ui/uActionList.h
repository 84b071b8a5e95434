#pragma once
// Every user command is a TAction in the main window's TActionList. Menus, tool bars and shortcuts
// are bound to actions. The list runs the update handlers shortly after the user acts (input,
// focus and activation events, executed commands, RequestUpdate), at most every few tenths of a
// second, and before a menu opens; it logs every executed action.
#include <QAction>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

class TActionList;

class TAction : public QAction {
    Q_OBJECT
public:
    using Handler = std::function<void(TAction &)>;

    TAction(const QString &name, const QString &caption, QObject *parent = nullptr);

    QString Name() const { return objectName(); }
    QString Category;
    int Tag = 0;

    TAction &SetHint(const QString &hint);
    TAction &SetShortcutText(const QString &shortcut);
    TAction &SetCheckable(bool checkable);
    TAction &OnExecute(Handler handler);
    TAction &OnUpdate(Handler handler);

    // Runs the execute handler as a user command: logs it, catches every exception and shows its
    // message through the prompter. Returns false when the action is disabled or has no handler.
    bool Execute();
    // Runs the update handler, if any.
    void Update();
    bool HasUpdateHandler() const { return bool(m_onUpdate); }

private:
    Handler m_onExecute;
    Handler m_onUpdate;
    bool m_executing = false;
};

class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QObject *parent = nullptr);

    // Creates an action owned by the list.
    TAction &Add(const QString &name, const QString &caption, const QString &category = QString());
    // Adopts an action made elsewhere (scripts, plug-ins); the list owns it afterwards.
    TAction &Adopt(TAction *action);
    void Remove(TAction *action);
    TAction *Find(const QString &name) const;
    TAction &operator[](const QString &name) const;
    const QVector<TAction *> &Actions() const { return m_actions; }

    // Runs every update handler now.
    void UpdateAll();
    // Asks for an update at the next idle moment (throttled).
    void RequestUpdate();
    void SetThrottle(int ms) { m_throttleMs = ms; }

    // Called for every executed action (the log line is written before it).
    std::function<void(TAction &)> OnActionExecute;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onIdle();
    QVector<TAction *> m_actions;
    QHash<QString, TAction *> m_byName; // lower-case names
    QTimer m_timer;
    QElapsedTimer m_sinceUpdate;
    bool m_dirty = true;
    int m_throttleMs = 150;

    friend class TAction;
};

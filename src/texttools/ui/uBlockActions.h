#pragma once
// The block operation commands: upper and lower case, indent and unindent, deleting redundant
// spaces, inserting at the begin of lines, inserting the date, the time or a GUID. They create
// their actions in the main window's action list and work on the current document through
// IBlockTarget.
#include "texttools/uBlockTarget.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class TAction;
class TActionList;

class TBlockOperations : public QObject {
    Q_OBJECT
public:
    // Creates the actions in Actions. Dialogs are owned by DialogOwner while they are shown.
    TBlockOperations(TActionList &actions, IBlockTarget &target, QWidget *dialogOwner = nullptr);

    // The text history of "Insert to begin of line" (string list 5 of the settings store); a list
    // of its own until this is called.
    void SetPrefixHistory(QStringList *history) { m_history = history ? history : &m_ownHistory; }
    const QStringList &PrefixHistory() const { return *m_history; }

    // The dialogs; replaceable (tests answer them without windows). They return false on Cancel.
    std::function<bool(TSpaceDeletion &options)> AskSpaceDeletion;
    std::function<bool(TLinePrefixOptions &options, QStringList &history)> AskLinePrefix;

    // The commands (the actions' execute handlers).
    void BlockUpperCase() { ChangeCaseCommand(TCaseChange::Upper); }
    void BlockLowerCase() { ChangeCaseCommand(TCaseChange::Lower); }
    void IndentBlockCommand();
    void UnindentBlockCommand();
    void DeleteRedundantSpacesCommand();
    void CharToBeginOfLineCommand();
    void InsertDate() { InsertTextCommand(CurrentDateText()); }
    void InsertTime() { InsertTextCommand(CurrentTimeText()); }
    void InsertGUID() { InsertTextCommand(NewGUIDText()); }

    // Shared by the update handlers.
    bool CanEdit() const;
    bool CanEditSelection() const;

private:
    void ChangeCaseCommand(TCaseChange change);
    void InsertTextCommand(const QString &text);
    void Apply(const std::optional<TBlockEdit> &edit);

    IBlockTarget &m_target;
    QPointer<QWidget> m_owner;
    QStringList m_ownHistory;
    QStringList *m_history = &m_ownHistory;
    // The dialogs open with the choices of their last use in this run.
    TSpaceDeletion m_lastSpaces;
    TLinePrefixOptions m_lastPrefix;
};

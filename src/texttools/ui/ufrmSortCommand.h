#pragma once
// The "Sort..." command: asks about the whole text when nothing is selected, shows the sort dialog,
// widens the selection to whole lines and replaces them, sorted on a worker thread behind the
// wait window, as one undoable step.
#include "settings/uSettings.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class IBlockTarget;
class TActionList;

class TSortCommand : public QObject {
    Q_OBJECT
public:
    // Creates actSort in Actions; the dialog and the wait window belong to Owner while shown.
    TSortCommand(TActionList &actions, IBlockTarget &target, QWidget *owner = nullptr);

    // The dialog; replaceable (tests answer it without a window). False on Cancel.
    std::function<bool(TSortingRecord &settings)> AskSort;

    void SortExecute();

private:
    IBlockTarget &m_target;
    QPointer<QWidget> m_owner;
};

/*
 * Creates the block-editing actions and runs them on the current document through IBlockTarget.
 * The constructor builds each action from one row of a table: name, caption, hint, category,
 * optional shortcut, the member to run, and whether it needs a selection, which picks its update
 * handler. A command checks that it may edit and may ask through a replaceable dialog function. It
 * then computes an optional TBlockEdit from the target's selection and applies it only when one
 * was produced. The two dialog commands keep their last confirmed choices for the next call.
 */
#include "texttools/ui/uBlockActions.h"

#include "ui/uActionList.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "texttools/ui/ufrmCharToBeginOfLine.h"
#include "texttools/ui/ufrmDeleteSpaces.h"

#include <QGuiApplication>

namespace {

// The wait cursor for the length of one command, restored also when it fails.
class TWaitCursor {
public:
    // The destructor restores the cursor however the command leaves, an exception included.
    // Copying is deleted so that each set is restored exactly once.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

TBlockOperations::TBlockOperations(TActionList &actions, IBlockTarget &target, QWidget *dialogOwner)
    : QObject(&actions), m_target(target), m_owner(dialogOwner)
{
    AskSpaceDeletion = [this](TSpaceDeletion &options) { return TfrmDeleteSpaces::Execute(options, m_owner); };
    AskLinePrefix = [this](TLinePrefixOptions &options, QStringList &history) {
        return TfrmCharToBeginOfLine::Execute(options, history, m_owner);
    };

    // The update handlers enable an action; actions that need a selection use the stricter test.
    auto canEdit = [this](TAction &a) { a.setEnabled(CanEdit()); };
    auto canEditSelection = [this](TAction &a) { a.setEnabled(CanEditSelection()); };
    struct Def {
        const char *name, *caption, *hint, *category, *shortcut;
        void (TBlockOperations::*run)();
        bool needsSelection;
    };
    const Def defs[] = {
        {"actBlockUpperCase", msg::ActBlockUpperCase, msg::ActBlockUpperCaseHint, msg::CatBlockOperations, "Alt+U",
         &TBlockOperations::BlockUpperCase, false},
        {"actBlockLowerCase", msg::ActBlockLowerCase, msg::ActBlockLowerCaseHint, msg::CatBlockOperations, "Alt+L",
         &TBlockOperations::BlockLowerCase, false},
        {"actIndentBlock", msg::ActIndentBlock, msg::ActIndentBlockHint, msg::CatBlockOperations, "Ctrl+I",
         &TBlockOperations::IndentBlockCommand, true},
        {"actUnindentBlock", msg::ActUnindentBlock, msg::ActUnindentBlockHint, msg::CatBlockOperations, "Ctrl+U",
         &TBlockOperations::UnindentBlockCommand, true},
        {"actDeleteRedundantSpaces", msg::ActDeleteRedundantSpaces, msg::ActDeleteRedundantSpacesHint,
         msg::CatSpecial, "", &TBlockOperations::DeleteRedundantSpacesCommand, false},
        {"actCharToBeginOfLine", msg::ActCharToBeginOfLine, msg::ActCharToBeginOfLineHint, msg::CatSpecial, "",
         &TBlockOperations::CharToBeginOfLineCommand, false},
        {"actInsertDate", msg::ActInsertDate, msg::ActInsertDateHint, msg::CatEdit, "F11",
         &TBlockOperations::InsertDate, false},
        {"actInsertTime", msg::ActInsertTime, msg::ActInsertTimeHint, msg::CatEdit, "F12",
         &TBlockOperations::InsertTime, false},
        {"actInsertGUID", msg::ActInsertGUID, msg::ActInsertGUIDHint, msg::CatEdit, "",
         &TBlockOperations::InsertGUID, false},
    };
    for (const Def &d : defs) {
        TAction &a = actions.Add(QString::fromLatin1(d.name), Msg(d.caption), Msg(d.category));
        a.SetHint(Msg(d.hint));
        // An empty shortcut text means the action gets no shortcut.
        if (*d.shortcut) a.SetShortcutText(QString::fromLatin1(d.shortcut));
        // The member pointer is copied into the lambda, so each action calls its own command.
        const auto run = d.run;
        a.OnExecute([this, run](TAction &) { (this->*run)(); });
        if (d.needsSelection)
            a.OnUpdate(canEditSelection);
        else
            a.OnUpdate(canEdit);
    }
}

bool TBlockOperations::CanEdit() const
{
    return m_target.HasDocument() && !m_target.ReadOnly();
}

bool TBlockOperations::CanEditSelection() const
{
    return CanEdit() && !m_target.Selection().IsEmpty();
}

void TBlockOperations::Apply(const std::optional<TBlockEdit> &edit)
{
    // No edit means the operation produced no change, and the document is left alone.
    if (edit) m_target.ApplyEdit(*edit);
}

void TBlockOperations::ChangeCaseCommand(TCaseChange change)
{
    if (!CanEdit()) return;
    TBlockSelection sel = m_target.Selection();
    // Without a selection, the case change asks before touching the whole text; No and Cancel both
    // end the command.
    if (sel.IsEmpty()) {
        const char *question = change == TCaseChange::Upper ? msg::AskUpperWholeText : msg::AskLowerWholeText;
        if (Prompter().Confirm(Msg(question), mbYesNoCancel) != mrYes) return;
        sel = WholeTextSelection(m_target);
    }
    // The wait cursor is set only after the question, so the prompt never shows under it.
    TWaitCursor wait;
    Apply(ChangeCase(m_target, sel, change, m_target.LineBreak()));
}

void TBlockOperations::IndentBlockCommand()
{
    if (!CanEditSelection()) return;
    Apply(IndentBlock(m_target, m_target.Selection(), m_target.TabWidth(), m_target.LineBreak()));
}

void TBlockOperations::UnindentBlockCommand()
{
    if (!CanEditSelection()) return;
    Apply(UnindentBlock(m_target, m_target.Selection(), m_target.TabWidth(), m_target.LineBreak()));
}

void TBlockOperations::DeleteRedundantSpacesCommand()
{
    if (!CanEdit()) return;
    TSpaceDeletion options = m_lastSpaces;
    // A missing dialog function, Cancel, or options with nothing chosen end the command. The
    // remembered choices change only after a confirmed choice that has something to do.
    if (!AskSpaceDeletion || !AskSpaceDeletion(options) || !options.Any()) return;
    m_lastSpaces = options;
    // The column block is switched off before the selection is read for the edit below.
    m_target.SwitchColumnBlockOff();
    TWaitCursor wait;
    Apply(DeleteRedundantSpaces(m_target, m_target.Selection(), options, m_target.LineBreak()));
}

void TBlockOperations::CharToBeginOfLineCommand()
{
    if (!CanEdit()) return;
    TLinePrefixOptions options = m_lastPrefix;
    // The dialog gets the history list itself and may change it.
    if (!AskLinePrefix || !AskLinePrefix(options, *m_history)) return;
    m_lastPrefix = options;
    // Whole lines: a column block would only confuse which lines are meant.
    m_target.SwitchColumnBlockOff();
    TWaitCursor wait;
    Apply(InsertToBeginOfLines(m_target, m_target.Selection(), options, m_target.LineBreak()));
}

void TBlockOperations::InsertTextCommand(const QString &text)
{
    // Needs only an editable document; unlike indenting, no selection is required.
    if (!CanEdit()) return;
    m_target.ApplyEdit(InsertTextAtSelection(m_target, m_target.Selection(), text, m_target.LineBreak()));
}

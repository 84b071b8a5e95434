/*
 * Sets up the Search menu: creates the Find, Replace, Find again, select-and-search and
 * matching-bracket actions and adds them to it. The search settings live in m_state.
 * ShowSearchReplaceDialog fills m_state from the dialog, and DoSearchReplaceText turns it into sso
 * flags for the active editor's SearchReplace with the plain or the regular-expression engine.
 * Every editor, whether open now or created later, gets a replace-text provider that answers each
 * hit through AskReplace or a TdlgConfirmReplace box. That box lives in m_confirm only for the
 * length of one SearchReplace call. When set, AskSearch and AskReplace take the place of the
 * dialogs.
 */
#include "search/ui/uSearchCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "search/ui/dlgConfirmReplace.h"
#include "search/ui/dlgSearchText.h"
#include "settings/uSettings.h"
#include "settings/uStringSaving.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QMenu>

TSearchCommands::TSearchCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("SearchCommands"));
    createActions();
    // Editors open now are attached here and later ones through the signal; an unattached editor
    // would have no provider to ask about each replacement.
    for (int i = 0; i < documents.Count(); ++i) attach(documents.Editor(i));
    connect(&documents, &TDocumentAccess::NewSynEditCreated, this, [this](TEnhancedSynEdit *edit) { attach(edit); });
}

TSearchCommands::~TSearchCommands() = default;

void TSearchCommands::attach(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    edit->SetReplaceTextProvider(this, [this](TEnhancedSynEdit &e, const QString &search, const QString &replace,
                                              int line, int column, int &action) {
        smCommandsReplaceText(e, search, replace, line, column, action);
    });
}

void TSearchCommands::createActions()
{
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::CatSearch);
    // The again rule also needs a previous search text, because Find again has nothing to search
    // without one.
    auto document = [this](TAction &a) { a.setEnabled(m_documents.ActiveEditor() != nullptr); };
    auto again = [this](TAction &a) {
        a.setEnabled(m_documents.ActiveEditor() != nullptr && !m_state.SearchText.isEmpty());
    };

    list.Add(QStringLiteral("actFind"), Msg(msg::ActFind), category)
        .SetShortcutText(QStringLiteral("Ctrl+F"))
        .OnExecute([this](TAction &) {
            m_documents.SwitchColumnBlockOff();
            ShowSearchReplaceDialog(false);
        })
        .OnUpdate(document);
    // Ctrl+R is the replace key Linux editors share; Ctrl+Q stays for those used to it.
    TAction &replace = list.Add(QStringLiteral("actFindAndReplace"), Msg(msg::ActFindAndReplace), category);
    replace.setShortcuts({QKeySequence(QStringLiteral("Ctrl+R")), QKeySequence(QStringLiteral("Ctrl+Q"))});
    replace
        .OnExecute([this](TAction &) {
            m_documents.SwitchColumnBlockOff();
            ShowSearchReplaceDialog(true);
        })
        .OnUpdate([this](TAction &a) {
            TEnhancedSynEdit *edit = m_documents.ActiveEditor();
            a.setEnabled(edit && !edit->ReadOnly());
        });
    TAction &findAgain = list.Add(QStringLiteral("actFindAgain"), Msg(msg::ActFindAgain), category);
    // F3 and Ctrl+L always search forward with the stored settings, whatever direction the dialog
    // chose.
    findAgain.setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(QStringLiteral("Ctrl+L"))});
    findAgain
        .OnExecute([this](TAction &) {
            m_documents.SwitchColumnBlockOff();
            DoSearchReplaceText(false, false);
        })
        .OnUpdate(again);
    // Despite its name, this action passes backwards = true and searches toward the start of the
    // text.
    list.Add(QStringLiteral("actFindAgainForward"), Msg(msg::ActFindAgainPrevious), category)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+L"))
        .OnExecute([this](TAction &) {
            m_documents.SwitchColumnBlockOff();
            DoSearchReplaceText(false, true);
        })
        .OnUpdate(again);
    list.Add(QStringLiteral("actSelectAndSearchForward"), Msg(msg::ActSelectAndSearchForward), category)
        .SetShortcutText(QStringLiteral("Ctrl+Alt+Down"))
        .OnExecute([this](TAction &) { SelectAndSearch(true); })
        .OnUpdate(document);
    list.Add(QStringLiteral("actSelectAndSearchBackward"), Msg(msg::ActSelectAndSearchBackward), category)
        .SetShortcutText(QStringLiteral("Ctrl+Alt+Up"))
        .OnExecute([this](TAction &) { SelectAndSearch(false); })
        .OnUpdate(document);
    list.Add(QStringLiteral("actFindMatchingBracked"), Msg(msg::ActFindMatchingBracket), category)
        .SetShortcutText(QStringLiteral("Ctrl+B"))
        .OnExecute([this](TAction &) { FindMatchingBracket(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(bracketAtCaret()); });

    QMenu *menu = m_window.Menu(TMainMenu::Search);
    // An empty name stands for a separator in the menu.
    for (const char *name : {"actFind", "actFindAndReplace", "actFindAgain", "actFindAgainForward", "",
                             "actSelectAndSearchForward", "actSelectAndSearchBackward", "", "actFindMatchingBracked"}) {
        if (*name)
            menu->addAction(&list[QLatin1String(name)]);
        else
            menu->addSeparator();
    }
}

bool TSearchCommands::runDialog(TSearchDialogValues &values, bool replace)
{
    // When AskSearch is set it replaces the dialog and keeps the same contract: true means the
    // user accepted and values holds the new settings.
    if (AskSearch) return AskSearch(values, replace);
    // A fresh dialog is made for each call and deleted on return by the unique_ptr.
    std::unique_ptr<TdlgSearchText> dialog = replace ? std::make_unique<TdlgReplaceText>(m_window.Window())
                                                     : std::make_unique<TdlgSearchText>(m_window.Window());
    dialog->SetValues(values);
    if (dialog->exec() != QDialog::Accepted) return false;
    values = dialog->Values();
    return true;
}

void TSearchCommands::ShowSearchReplaceDialog(bool replace)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    TSearchDialogValues v;
    v.Backwards = m_state.Backwards;
    v.CaseSensitive = m_state.CaseSensitive;
    v.FromCursor = m_state.FromCursor;
    v.WholeWords = m_state.WholeWords;
    v.RegularExpression = m_state.RegularExpression;
    v.SelectionAvailable = edit->SelAvail();
    v.SearchText = m_state.SearchText;
    if (Settings().FindAtCursor) {
        // The selection when it lies within one line, else the word at the caret (maybe none).
        if (edit->SelAvail() && edit->BlockBegin().Line == edit->BlockEnd().Line)
            v.SearchText = edit->SelText();
        else
            v.SearchText = edit->WordAtCursor();
    }
    // The histories come from the shared string lists and are written back only after the user
    // accepts.
    TStringLists &lists = StringLists();
    v.SearchHistory = lists.SearchHistory;
    if (replace) {
        v.ReplaceText = m_state.ReplaceText;
        v.ReplaceHistory = lists.ReplaceHistory;
    }
    // A cancelled dialog leaves the state and the histories untouched.
    if (!runDialog(v, replace)) return;

    m_state.Backwards = v.Backwards;
    m_state.CaseSensitive = v.CaseSensitive;
    m_state.FromCursor = v.FromCursor;
    m_state.InSelection = v.InSelection;
    m_state.WholeWords = v.WholeWords;
    m_state.RegularExpression = v.RegularExpression;
    m_state.SearchText = v.SearchText;
    lists.SearchHistory = v.SearchHistory;
    if (replace) {
        m_state.ReplaceText = v.ReplaceText;
        lists.ReplaceHistory = v.ReplaceHistory;
    }
    // The first search covers the whole text unless it was asked to start at the caret; every
    // later one goes on from the caret.
    m_state.ContinueFromCursor = v.FromCursor;
    // An empty search text is stored but not searched for.
    if (m_state.SearchText.isEmpty()) return;
    DoSearchReplaceText(replace, m_state.Backwards);
    m_state.ContinueFromCursor = true;
}

void TSearchCommands::DoSearchReplaceText(bool replace, bool backwards)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    // A replace asks for replace-all with a prompt, so the editor visits every hit and asks the
    // provider about each one; Cancel or Replace all in the box changes the rest of the run.
    int options = replace ? ssoReplace | ssoReplaceAll | ssoPrompt : 0;
    if (backwards) options |= ssoBackwards;
    if (m_state.CaseSensitive) options |= ssoMatchCase;
    // Until ContinueFromCursor is set, the search covers the entire scope rather than starting at
    // the caret.
    if (!m_state.ContinueFromCursor) options |= ssoEntireScope;
    if (m_state.InSelection) options |= ssoSelectedOnly;
    if (m_state.WholeWords) options |= ssoWholeWord;
    edit->SetSearchEngine(m_state.RegularExpression ? &m_regexEngine : &m_plainEngine);
    int found = 0;
    // The guard frees the confirm box when this function returns or throws, so the box made lazily
    // in confirmWithDialog does not outlive one run.
    struct TFreeConfirm {
        std::unique_ptr<TdlgConfirmReplace> &box;
        ~TFreeConfirm() { box.reset(); }
    } freeConfirm{m_confirm};
    edit->SearchReplace(m_state.SearchText, m_state.ReplaceText, options, &found);
    // Hits the user skipped were found all the same: only a search without any hit says so.
    if (found > 0) return;
    QApplication::beep();
    Prompter().ShowMessage(Msg(msg::TextNotFound));
    // After a miss, the caret goes to the block's start for a backward search and to its end for a
    // forward one.
    edit->SetCaretXY(backwards ? edit->BlockBegin() : edit->BlockEnd());
}

void TSearchCommands::SelectAndSearch(bool forward)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    if (!edit->SelAvail()) {
        // Only the word is selected; the next use searches for it.
        edit->SetSelWord();
        // When no word is selected and the caret is not in column 1, the word is tried one column
        // to the left, so a caret just after a word selects that word. For example, a caret at
        // column 6 behind "hello" in columns 1 to 5 retries at column 5.
        if (!edit->SelAvail() && edit->CaretX() > 1) {
            edit->SetCaretX(edit->CaretX() - 1);
            edit->SetSelWord();
        }
        return;
    }
    const QString text = edit->SelText();
    const TBufferCoord begin = edit->BlockBegin(), end = edit->BlockEnd();
    // One character after the selection's start and one before its end: a forward search starts at
    // the later of the two and a backward one ends at the earlier, so that neither finds the
    // selection again, a one-character selection moves on, and an adjacent hit is found.
    auto lineLength = [edit](int line) { return int(edit->Lines().Get(line - 1).size()); };
    // Example on one line: a selection from char 5 to 8 gives afterStart 6 and beforeEnd 7, so
    // forward starts at 7 and backward at 6. A one-character selection from 5 to 6 gives 6 and 5:
    // forward starts at its end, backward at its start.
    TBufferCoord afterStart = begin, beforeEnd = end;
    // At the end of a line, afterStart wraps to column 1 of the next line; on the last line it
    // stays put.
    if (afterStart.Char <= lineLength(afterStart.Line))
        ++afterStart.Char;
    else if (afterStart.Line < edit->Lines().Count())
        afterStart = {1, afterStart.Line + 1};
    // At column 1, beforeEnd wraps to one past the end of the previous line.
    if (beforeEnd.Char > 1)
        --beforeEnd.Char;
    else if (beforeEnd.Line > 1)
        beforeEnd = {lineLength(beforeEnd.Line - 1) + 1, beforeEnd.Line - 1};
    const TBufferCoord from = forward ? std::max(afterStart, beforeEnd) : std::min(afterStart, beforeEnd);
    edit->SetCaretXY(from);
    // The plain engine is always used, with no case or whole-word flags, so the selected text is
    // matched literally and without regard to case. m_state is left as it is, so Find again keeps
    // the dialog's text.
    edit->SetSearchEngine(&m_plainEngine);
    const int options = ssoSelectedOnly | (forward ? 0 : ssoBackwards);
    // A zero result shows the not-found message; unlike DoSearchReplaceText, there is no beep and
    // the caret stays at from.
    if (edit->SearchReplace(text, QString(), options) == 0) Prompter().ShowMessage(Msg(msg::TextNotFound));
}

bool TSearchCommands::bracketAtCaret() const
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return false;
    const QString line = edit->LineText();
    const int x = edit->CaretX();
    // CaretX counts from 1, so line[x - 1] is the character at the caret; when the caret stands
    // past the line's end, the x <= size check gives false.
    return x <= line.size() && QStringLiteral("()<>[]{}").contains(line[x - 1]);
}

void TSearchCommands::FindMatchingBracket()
{
    if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) edit->ExecuteCommand(eccmd::ecMatchBracket);
}

void TSearchCommands::smCommandsReplaceText(TEnhancedSynEdit &edit, const QString &search, const QString &replace,
                                            int line, int column, int &action)
{
    // When the search text and the replacement are the same, the hit is skipped without asking,
    // since replacing it would change nothing.
    if (search == replace) {
        action = raSkip;
        return;
    }
    action = AskReplace ? AskReplace(edit, search, line, column) : confirmWithDialog(edit, search, line, column);
}

int TSearchCommands::confirmWithDialog(TEnhancedSynEdit &edit, const QString &search, int line, int column)
{
    QWidget *window = m_window.Window();
    // The hit's buffer position goes through display coordinates to viewport pixels and then to
    // screen coordinates. area is the window's client rectangle on the screen, as PrepareShow
    // expects.
    const QPoint local = edit.RowColumnToPixels(edit.BufferToDisplayPos({column, line}));
    const QPoint top = edit.viewport()->mapToGlobal(local);
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    // The box is made on first use in a run and freed by the guard in DoSearchReplaceText.
    if (!m_confirm) m_confirm = std::make_unique<TdlgConfirmReplace>(window);
    m_confirm->PrepareShow(area, top.x(), top.y(), top.y() + edit.LineHeight(), search);
    switch (m_confirm->exec()) {
    case TdlgConfirmReplace::Yes: return raReplace;
    case TdlgConfirmReplace::No: return raSkip;
    case TdlgConfirmReplace::YesToAll: return raReplaceAll;
    // Closing the box or pressing Escape rejects it with code 0, which is Cancel, so the run
    // stops.
    default: return raCancel;
    }
}

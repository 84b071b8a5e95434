#pragma once
// Search and replace in the main window: the search and replace dialogs, searching again in either
// direction, select-and-search, the matching bracket, and the question before each replacement.
// The state of the searches lives for the run; the histories are string lists 2 and 3 of the
// settings store.
#include "editor/uSynEditTypes.h"
#include "search/uSearchState.h"

#include <QObject>

#include <functional>
#include <memory>

class TAction;
class TDocumentAccess;
class TEnhancedSynEdit;
class TWindowServices;
class TdlgConfirmReplace;

class TSearchCommands : public QObject {
    Q_OBJECT
public:
    TSearchCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TSearchCommands() override;

    // The dialogs; replaceable (tests answer them without windows). AskSearch fills the values and
    // returns false on Cancel; AskReplace returns a TSynReplaceAction.
    std::function<bool(TSearchDialogValues &values, bool replace)> AskSearch;
    std::function<int(TEnhancedSynEdit &edit, const QString &search, int line, int column)> AskReplace;

    TSearchState &State() { return m_state; }

    // The commands.
    void ShowSearchReplaceDialog(bool replace);
    void DoSearchReplaceText(bool replace, bool backwards);
    void SelectAndSearch(bool forward);
    void FindMatchingBracket();
    // The edit control's question before a replacement.
    void smCommandsReplaceText(TEnhancedSynEdit &edit, const QString &search, const QString &replace, int line,
                               int column, int &action);

private:
    void createActions();
    bool runDialog(TSearchDialogValues &values, bool replace);
    int confirmWithDialog(TEnhancedSynEdit &edit, const QString &search, int line, int column);
    bool bracketAtCaret() const;
    void attach(TEnhancedSynEdit *edit);

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    TSearchState m_state;
    TSynSearchEngine m_plainEngine{false};
    TSynSearchEngine m_regexEngine{true};
    // The question lives from the first hit of a replace run to its end.
    std::unique_ptr<TdlgConfirmReplace> m_confirm;
};

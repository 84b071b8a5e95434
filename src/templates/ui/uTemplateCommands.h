#pragma once
// The templates in the main window: "Process template" (Ctrl+J) on the current document, "Refresh
// actual templates" (Ctrl+W) and "Edit templates' variables..." in the Settings menu, and the
// cached template sets: one per language in its highlighter's settings record, one default set
// for documents without a highlighter.
#include <QObject>

#include <memory>

class TAction;
class TDocumentAccess;
class TEnhancedSynEdit;
class TSynCustomHighlighter;
class TTemplateSet;
class TWindowServices;

class TTemplateCommands : public QObject {
    Q_OBJECT
public:
    TTemplateCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TTemplateCommands() override;

    // The template set of the current document: its language's (the embedded language at the
    // caret for a combined highlighter), loaded on first use from the language's file or the default
    // file; without a highlighter the default set. Null (after the message) when the file is
    // missing or faulty.
    std::shared_ptr<TTemplateSet> TemplateSetFor(TEnhancedSynEdit &edit);
    // The set cached for a highlighter (null: none), or the default set for null.
    std::shared_ptr<TTemplateSet> CachedSet(TSynCustomHighlighter *highlighter) const;

    void actProcessTemplateExecute();
    void actRefresfTemplatesExecute();
    void actEditTemplatesVariablesExecute();

    TAction *actProcessTemplate = nullptr;
    TAction *actRefresfTemplates = nullptr;
    TAction *actEditTemplatesVariables = nullptr;

private:
    std::shared_ptr<TTemplateSet> Load(TSynCustomHighlighter *highlighter);
    void Store(TSynCustomHighlighter *highlighter, std::shared_ptr<TTemplateSet> set);

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    std::shared_ptr<TTemplateSet> DefaultTemplateSet;
};

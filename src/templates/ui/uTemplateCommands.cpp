/*
 * Registers the three template actions on the window's action list and keeps the cache of template
 * sets: each highlighter that has an entry keeps its set in its settings record, and everything
 * else shares DefaultTemplateSet. TemplateSetFor reads the cache through CachedSet and calls Load
 * on a miss. Load picks the file, reports a failure and passes the result, null or not, to Store,
 * which writes to the same slot CachedSet reads. Refresh empties the slot and loads again. Process
 * hands the set, the document's file name and the user's variables to ProcessTemplate.
 */
#include "templates/ui/uTemplateCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "settings/uStringSaving.h"
#include "templates/uXMLTemplates.h"
#include "templates/ui/uTemplateExpansion.h"
#include "templates/ui/ufrmEditVariables.h"
#include "ui/uActionList.h"

#include <QMenu>

TTemplateCommands::TTemplateCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("TemplateCommands"));
    TActionList &list = window.Actions();
    // Shared update handler: enabled only while there is an active editor that is not read-only.
    auto canEdit = [this](TAction &a) {
        const TEnhancedSynEdit *edit = m_documents.ActiveEditor();
        a.setEnabled(edit && !edit->ReadOnly());
    };

    // Reached by its shortcut only: the window holds the action, no menu does.
    actProcessTemplate = &list.Add(QStringLiteral("actProcessTemplate"), Msg(msg::ActProcessTemplate),
                                   Msg(msg::CatTemplatesEdit))
                              .SetHint(Msg(msg::ActProcessTemplateHint))
                              .SetShortcutText(QStringLiteral("Ctrl+J"))
                              .OnExecute([this](TAction &) { actProcessTemplateExecute(); })
                              .OnUpdate(canEdit);
    window.Window()->addAction(actProcessTemplate);

    actRefresfTemplates = &list.Add(QStringLiteral("actRefresfTemplates"), Msg(msg::ActRefreshTemplates),
                                    Msg(msg::CatTemplatesSettings))
                               .SetHint(Msg(msg::ActRefreshTemplatesHint))
                               .SetShortcutText(QStringLiteral("Ctrl+W"))
                               .OnExecute([this](TAction &) { actRefresfTemplatesExecute(); })
                               .OnUpdate([this](TAction &a) {
                                   const TEnhancedSynEdit *edit = m_documents.ActiveEditor();
                                   // Refresh is enabled only when a set is already cached for the
                                   // highlighter that Plain returns, or in the default slot when
                                   // that is null, so there is nothing to refresh before the first
                                   // use.
                                   a.setEnabled(edit && CachedSet(TdmHighlighters::Plain(edit->Highlighter())));
                               });

    actEditTemplatesVariables = &list.Add(QStringLiteral("actEditTemplatesVariables"),
                                          Msg(msg::ActEditTemplatesVariables), Msg(msg::CatTemplatesSettings))
                                     .SetHint(Msg(msg::ActEditTemplatesVariablesHint))
                                     .OnExecute([this](TAction &) { actEditTemplatesVariablesExecute(); });

    QMenu *settings = window.Menu(TMainMenu::Settings);
    settings->addSeparator();
    settings->addAction(actRefresfTemplates);
    settings->addAction(actEditTemplatesVariables);
}

TTemplateCommands::~TTemplateCommands() = default;

std::shared_ptr<TTemplateSet> TTemplateCommands::CachedSet(TSynCustomHighlighter *highlighter) const
{
    // A null highlighter and a highlighter without an entry in dmHighlighters both use the shared
    // default slot.
    if (!highlighter) return DefaultTemplateSet;
    const TMyHighlighter *entry = dmHighlighters()->EntryOf(highlighter);
    if (!entry) return DefaultTemplateSet;
    // The record's Templates field is cast back to the set type; an empty field gives null, which
    // TemplateSetFor treats as not loaded.
    return std::static_pointer_cast<TTemplateSet>(entry->Record().Templates);
}

void TTemplateCommands::Store(TSynCustomHighlighter *highlighter, std::shared_ptr<TTemplateSet> set)
{
    // Mirrors CachedSet's choice of slot, so that what is stored here is exactly what CachedSet
    // returns for the same highlighter.
    const TMyHighlighter *entry = highlighter ? dmHighlighters()->EntryOf(highlighter) : nullptr;
    if (entry)
        entry->Record().Templates = std::move(set);
    else
        DefaultTemplateSet = std::move(set);
}

std::shared_ptr<TTemplateSet> TTemplateCommands::Load(TSynCustomHighlighter *highlighter)
{
    const TAppPaths &paths = AppPaths();
    // Only a highlighter with an entry gets its own file name; any other case reads the default
    // template file.
    const bool own = highlighter && dmHighlighters()->EntryOf(highlighter);
    const QString fileName = own ? dmHighlighters()->GetTemplateName(paths.TemplatesDir, paths.DefaultTemplate, highlighter)
                                 : paths.DefaultTemplate;
    std::shared_ptr<TTemplateSet> set;
    try {
        set = LoadTemplateSet(fileName);
    } catch (const ETavlenError &e) {
        // A set that failed stays unloaded, so that the next use tries again.
        Prompter().ShowError(e.Message());
    }
    // A null result is stored too, which overwrites whatever set was cached in that slot before.
    Store(highlighter, set);
    return set;
}

std::shared_ptr<TTemplateSet> TTemplateCommands::TemplateSetFor(TEnhancedSynEdit &edit)
{
    // GetCurrentHighLighter is called only when the editor has a highlighter at all; otherwise the
    // default slot is used.
    TSynCustomHighlighter *h = edit.Highlighter() ? edit.GetCurrentHighLighter() : nullptr;
    if (auto set = CachedSet(h)) return set;
    return Load(h);
}

void TTemplateCommands::actProcessTemplateExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit || edit->ReadOnly()) return;
    const std::shared_ptr<TTemplateSet> set = TemplateSetFor(*edit);
    // Null means Load has already shown the error message, so the command simply ends.
    if (!set) return;
    const TDocument *doc = m_documents.DocumentOf(edit);
    // A document that cannot be found gives an empty file name; the user's variables are read from
    // StringLists at each run.
    ProcessTemplate(*edit, *set, doc ? doc->FileName() : QString(), StringLists().TemplateVariables, m_window.Window());
}

void TTemplateCommands::actRefresfTemplatesExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    // A combined highlighter refreshes the set of its first language.
    TSynCustomHighlighter *h = TdmHighlighters::Plain(edit->Highlighter());
    // Refresh uses the plain highlighter, not the language at the caret, so only that slot is
    // emptied and reloaded.
    Store(h, nullptr);
    Load(h);
}

void TTemplateCommands::actEditTemplatesVariablesExecute()
{
    // The list in StringLists is edited in place and is replaced only when the dialog is confirmed
    // with OK.
    TfrmEditVariables::Execute(StringLists().TemplateVariables, m_window.Window());
}

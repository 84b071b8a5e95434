#pragma once
// The highlighters in the main window: which highlighter a new or opened document gets, the
// filters of the open and save dialogs, the "Change highlighter" submenu (View menu and the edit
// window's context menu) with its marks for the current document, the submenu of new documents
// with a chosen highlighter, and the colours of the documents after the highlighter settings
// changed.
#include "editor/uDocumentProviders.h"
#include "ui/uImageList.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QMenu;
class TAction;
class TDocumentAccess;
class TEnhancedSynEdit;
class THighlightedDocument;
class THighlighterMenu;
class TSynCustomHighlighter;
class TWindowServices;
class TWordChars;

class THighlighterCommands : public QObject, public THighlighterProvider {
    Q_OBJECT
public:
    // The highlighter commands serve the documents and the files as their highlighter provider.
    THighlighterCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~THighlighterCommands() override;

    // Gives a document a highlighter (null: plain text), and its edit control the highlighter's
    // identifier characters, the styles of its text, and the gutter, edge and selection colours.
    static void AttachHighlighter(TDocument &document, TEnhancedSynEdit *edit, TSynCustomHighlighter *highlighter);
    // The identifier characters of a highlighter (letters and digits without one).
    static TWordChars IdentCharsOf(const TSynCustomHighlighter *highlighter);
    // The gutter, edge and selection colours of a document from its highlighter's settings, or
    // from the editor settings without one (after the editor settings were applied).
    static void ApplyColors(TEnhancedSynEdit *edit);

    // A new document: the highlighter for its file name (database first, then the masks), or for
    // an untitled one the entry at the registry index (-1: the default highlighter). Fills the SQL
    // fields of the document and returns the tab icon.
    int AssignHighlighter(TDocument &document, TEnhancedSynEdit *edit, const QString &fileName,
                          int registryIndex) override;
    // After Save As: the highlighter the new name gives, with the tab icon and the SQL fields.
    void ChooseHighlighterForFile(TDocument &document, TEnhancedSynEdit *edit, const QString &fileName) override;
    // The registry index of a document's highlighter (-1 without one).
    int HighlighterIndexOf(const TDocument &document) const override;
    // The dialogs' filter entries: each language's default filter and its masks, in registry order.
    QList<TDialogFilterEntry> FilterEntries() const override;
    // The language names in registry order.
    QStringList HighlighterNames() const override;

    // The highlighter settings were applied: dialog filters and every document's colours follow.
    void HighlighterSettingsApplied();

    // "New" with a chosen highlighter (the action's tag is the registry index).
    void actNewWithHighLightingExecute(TAction &action);

    THighlighterMenu *ChangeHighlighterMenu() const { return m_menu; }
    QMenu *miChangeHighlighter() const { return m_miChangeHighlighter; }
    QMenu *miNewWithHighlighter() const { return m_miNew; }
    // The current document as the highlighter commands see it (null without a document).
    THighlightedDocument *CurrentDocument();

private:
    class TDocumentAdapter;
    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    TImageList m_icons; // the highlighter icons of the menus
    QMenu *m_miChangeHighlighter = nullptr;
    QMenu *m_miNew = nullptr;
    THighlighterMenu *m_menu = nullptr;
    std::unique_ptr<TDocumentAdapter> m_current;
};

#pragma once
// The highlighters in the main window: which highlighter a new or opened document gets, the
// filters of the open and save dialogs, the "Change highlighter" submenu (View menu and the edit
// window's context menu) with its marks for the current document, the submenu of new documents
// with a chosen highlighter, and the colours of the documents after the highlighter settings
// changed.
#include "ui/uImageList.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QMenu;
class TAction;
class TEnhancedSynEdit;
class TfrmTavlen;
class THighlightedDocument;
class THighlighterMenu;
class TSynCustomHighlighter;
class TWordChars;
struct TDialogFilterEntry;

class THighlighterCommands : public QObject {
    Q_OBJECT
public:
    explicit THighlighterCommands(TfrmTavlen *window);
    ~THighlighterCommands() override;

    // Gives a document a highlighter (null: plain text): the control's highlighter and identifier
    // characters, the styles of its text, and the gutter, edge and selection colours.
    static void AttachHighlighter(TEnhancedSynEdit *edit, TSynCustomHighlighter *highlighter);
    // The identifier characters of a highlighter (letters and digits without one).
    static TWordChars IdentCharsOf(const TSynCustomHighlighter *highlighter);
    // The gutter, edge and selection colours of a document from its highlighter's settings, or
    // from the editor settings without one (after the editor settings were applied).
    static void ApplyColors(TEnhancedSynEdit *edit);

    // A new document: the highlighter for its file name (database first, then the masks), or for
    // an untitled one the entry at the registry index (-1: the default highlighter). Fills the SQL
    // fields of the document record and returns the tab icon.
    int AssignHighlighter(TEnhancedSynEdit *edit, const QString &fileName, int registryIndex);
    // After Save As: the highlighter the new name gives, with the tab icon and the SQL fields.
    void ChooseHighlighterForFile(TEnhancedSynEdit *edit, const QString &fileName);
    // The registry index of a document's highlighter (-1 without one).
    int HighlighterIndexOf(TEnhancedSynEdit *edit) const;
    // The dialogs' filter entries: each language's default filter and its masks, in registry order.
    static QList<TDialogFilterEntry> FilterEntries();
    // The language names in registry order.
    static QStringList HighlighterNames();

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
    void setIcon(TEnhancedSynEdit *edit, int icon);

    TfrmTavlen *m_window;
    TImageList m_icons; // the highlighter icons of the menus
    QMenu *m_miChangeHighlighter = nullptr;
    QMenu *m_miNew = nullptr;
    THighlighterMenu *m_menu = nullptr;
    std::unique_ptr<TDocumentAdapter> m_current;
};

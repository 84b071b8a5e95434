/*
 * Connects the highlighter registry to the main window's documents, dialogs and menus. The
 * constructor builds the "Change highlighter" submenu and one "new with highlighter" command per
 * registry entry. It then installs callbacks in the documents and files objects, so they ask this
 * object for highlighters, language names and dialog filter entries. One TDocumentAdapter is
 * reused: CurrentDocument points it at the active editor on each call, and the menu works on that
 * tab through it. Attaching a highlighter sets the control's highlighter, a Scintilla lexer's base
 * font when one is returned, the identifier characters and then the colours.
 */
#include "app/uHighlighterCommands.h"

#include "ui/uActionList.h"
#include "app/uDocuments.h"
#include "editor/uEnhancedSynEdit.h"
#include "app/uFiles.h"
#include "app/uMain.h"
#include "encoding/uCp1250.h"
#include "highlighters/ui/uHighlighterImages.h"
#include "highlighters/ui/uHighlighterMenu.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"

#include <QMenu>

// A document of the tabs as the highlighter commands see it.
class THighlighterCommands::TDocumentAdapter : public THighlightedDocument {
public:
    // Holds no document of its own: CurrentDocument sets Edit before the menu uses the adapter,
    // and every member reads or writes that editor or its record (Tag), so Edit must be non-null
    // whenever a member is called.
    explicit TDocumentAdapter(THighlighterCommands *owner) : m_owner(owner) {}
    TEnhancedSynEdit *Edit = nullptr;

    QString FileName() const override { return Edit->Tag()->FileName; }
    TSynCustomHighlighter *Highlighter() const override { return Edit->Highlighter(); }
    void AttachHighlighter(TSynCustomHighlighter *highlighter) override
    {
        THighlighterCommands::AttachHighlighter(Edit, highlighter);
    }
    // Goes through the owner, which stores the icon on the editor's tab sheet and refreshes the
    // tab.
    void SetHighlighterIcon(int icon) override { m_owner->setIcon(Edit, icon); }
    bool PlainSQLChosen() const override { return Edit->Tag()->PlainSQLChosen; }
    void SetPlainSQLChosen(bool on) override { Edit->Tag()->PlainSQLChosen = on; }
    int SQLDialect() const override { return Edit->Tag()->SQLDialect; }
    // The record keeps the dialect in one byte, so the int is narrowed to std::uint8_t on the way
    // in.
    void SetSQLDialect(int dialect) override { Edit->Tag()->SQLDialect = std::uint8_t(dialect); }

private:
    THighlighterCommands *m_owner;
};

THighlighterCommands::THighlighterCommands(TfrmTavlen *window)
    : QObject(window), m_window(window), m_icons(BuildHighlighterImageList()),
      m_current(std::make_unique<TDocumentAdapter>(this))
{
    setObjectName(QStringLiteral("HighlighterCommands"));
    TdmHighlighters *dm = dmHighlighters();
    TDocuments *docs = window->Documents;
    TFiles *files = window->Files;

    // "Change highlighter": on the View menu and on the edit window's context menu.
    m_miChangeHighlighter = new QMenu(window);
    m_miChangeHighlighter->setObjectName(QStringLiteral("miChangeHighlighter"));
    m_miChangeHighlighter->menuAction()->setObjectName(QStringLiteral("miChangeHighlighter"));
    // The menu holds no document itself: it asks for the current one through this callback when it
    // needs it, and DocumentChanged lets the documents refresh through pcMainChange after a
    // change.
    m_menu = new THighlighterMenu(dm, m_miChangeHighlighter, &m_icons, this);
    m_menu->CurrentDocument = [this] { return CurrentDocument(); };
    m_menu->DocumentChanged = [docs] { docs->pcMainChange(); };
    m_menu->Build();
    // Disabled until CurrentDocumentChanged reports an editor.
    m_miChangeHighlighter->menuAction()->setEnabled(false);
    window->miView->addSeparator();
    window->miView->addMenu(m_miChangeHighlighter);
    // The documents call this with a document's context menu; it appends the same submenu object
    // that the View menu shows.
    docs->ContextMenuItems.push_back([this](QMenu &menu) {
        menu.addSeparator();
        menu.addMenu(m_miChangeHighlighter);
    });

    // New documents with a chosen highlighter: one command per language, its tag the index.
    TActionList &list = *window->ActionList;
    m_miNew = new QMenu(Msg(msg::MenuNewWithHighlighter), window);
    m_miNew->setObjectName(QStringLiteral("miNewWithHighlighter"));
    m_miNew->menuAction()->setObjectName(QStringLiteral("miNewWithHighlighter"));
    // Each action name carries the registry index (actNewWithHighLighting0,
    // actNewWithHighLighting1, ...), and Tag holds that same index for
    // actNewWithHighLightingExecute; with an empty registry the submenu stays empty.
    for (int i = 0; i < dm->Count(); ++i) {
        const TMyHighlighter *entry = dm->Entry(i);
        TAction &a = list.Add(QStringLiteral("actNewWithHighLighting%1").arg(i), entry->LanguageName(),
                              Msg(msg::CategoryFile));
        a.Tag = i;
        a.setIcon(m_icons.Icon(entry->Record().IconIndex));
        a.OnExecute([this](TAction &act) { actNewWithHighLightingExecute(act); });
        m_miNew->addAction(&a);
    }
    QMenu *file = window->miSystem;
    const QList<QAction *> fileItems = file->actions();
    // The submenu goes right after actEnhancedNew; if that action is not on the File menu or is
    // its last item, before is null and insertMenu appends it. Example: actEnhancedNew at index 2
    // of 5 items puts the submenu before item 3.
    const qsizetype enhanced = fileItems.indexOf(&list[QStringLiteral("actEnhancedNew")]);
    QAction *before = enhanced >= 0 && enhanced + 1 < fileItems.size() ? fileItems[enhanced + 1] : nullptr;
    file->insertMenu(before, m_miNew);

    // The documents and the files ask the registry.
    docs->AssignHighlighter = [this](TEnhancedSynEdit *edit, const QString &fileName, int index) {
        return AssignHighlighter(edit, fileName, index);
    };
    docs->HighlighterNames = &THighlighterCommands::HighlighterNames;
    // On each change of the current document, the submenu is enabled only while there is an
    // editor, and its marks follow the new document (null without one).
    docs->CurrentDocumentChanged.push_back([this](TEnhancedSynEdit *edit) {
        m_miChangeHighlighter->menuAction()->setEnabled(edit != nullptr);
        m_menu->MarkFor(edit ? CurrentDocument() : nullptr);
    });
    files->HighlighterFilterEntries = &THighlighterCommands::FilterEntries;
    files->HighlighterIndexOf = [this](TEnhancedSynEdit *edit) { return HighlighterIndexOf(edit); };
    files->ChooseHighlighterForFile = [this](TEnhancedSynEdit *edit, const QString &fileName) {
        ChooseHighlighterForFile(edit, fileName);
    };
    // Called here because the filter callbacks were only just installed; later changes reach the
    // files through HighlighterSettingsApplied.
    files->UpdateOpenSaveDialogFilters();
    connect(dm, &TdmHighlighters::SettingsApplied, this, &THighlighterCommands::HighlighterSettingsApplied);
}

THighlighterCommands::~THighlighterCommands() = default;

// ---------------------------------------------------------------------------------------------
// A document's highlighter

TWordChars THighlighterCommands::IdentCharsOf(const TSynCustomHighlighter *highlighter)
{
    // Without a highlighter, letters and digits. Otherwise each byte from 1 to 255 is mapped
    // through code page 1250 and kept when the highlighter counts that character as part of an
    // identifier; byte 0 is never included.
    if (!highlighter) return TWordChars::LettersAndDigits();
    TWordChars chars;
    for (int byte = 1; byte < 256; ++byte)
        if (highlighter->IsIdentChar(QChar(cp1250ToUnicode(static_cast<unsigned char>(byte)))))
            chars.Include(static_cast<unsigned char>(byte));
    return chars;
}

void THighlighterCommands::AttachHighlighter(TEnhancedSynEdit *edit, TSynCustomHighlighter *highlighter)
{
    if (!edit) return;
    edit->SetHighlighter(highlighter);
    // When AttachHighlighterToEditor returns a Scintilla lexer, it gets the editor's font as its
    // base so its styles match the control.
    if (TSynScintillaLexer *lexer = AttachHighlighterToEditor(edit, highlighter)) lexer->SetBaseFont(edit->Font());
    edit->SetIdentChars(IdentCharsOf(highlighter));
    // Colours last, because ApplyColors reads the highlighter that was just set.
    ApplyColors(edit);
}

void THighlighterCommands::ApplyColors(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    // Plain yields the highlighter whose Tag holds the settings record; without one, each colour
    // falls back to the editor settings.
    TSynCustomHighlighter *plain = TdmHighlighters::Plain(edit->Highlighter());
    const auto *record = plain ? static_cast<const THighlightRecord *>(plain->Tag) : nullptr;
    const TEditorRecord &s = EditorSettings();
    // The control keeps these colours itself, so that a new font or gutter keeps them.
    const QColor gutter = TColorToQColor(record ? record->GutterColor : s.Gutter.Color);
    const QColor edge = TColorToQColor(record ? record->RightEdgeColor : s.Gutter.RightEdgeColor);
    const QColor selBack = TColorToQColor(record ? record->SelectedBack : s.SelectedBack);
    const QColor selFore = TColorToQColor(record ? record->SelectedFore : s.SelectedFore);
    // An invalid colour leaves the control's colour as it is; the selection colours are only
    // changed as a pair.
    if (gutter.isValid()) {
        TSynGutter g = edit->Gutter();
        g.Color = gutter;
        edit->SetGutter(g);
    }
    if (edge.isValid()) edit->SetRightEdgeColor(edge);
    if (selBack.isValid() && selFore.isValid()) edit->SetSelectedColor(selBack, selFore);
    SetColorFromHighlighter(edit, edit->Highlighter());
}

void THighlighterCommands::setIcon(TEnhancedSynEdit *edit, int icon)
{
    TDocuments *docs = m_window->Documents;
    if (QWidget *sheet = docs->SheetOf(edit)) {
        // A negative icon (-1 from AssignHighlighter for no highlighter) is stored as 0; an editor
        // without a sheet changes nothing.
        sheet->setProperty("HighlighterIcon", std::max(icon, 0));
        docs->UpdateTabIcon(sheet);
    }
}

int THighlighterCommands::AssignHighlighter(TEnhancedSynEdit *edit, const QString &fileName, int registryIndex)
{
    // HighlightingForNewDocument chooses by file name, or by registryIndex for an untitled
    // document; the result, even a null highlighter, replaces the editor's current one.
    const TDocumentHighlighting d = HighlightingForNewDocument(*dmHighlighters(), fileName, registryIndex);
    AttachHighlighter(edit, d.Highlighter);
    edit->Tag()->PlainSQLChosen = d.PlainSQLChosen;
    edit->Tag()->SQLDialect = std::uint8_t(d.SQLDialect);
    return d.Highlighter ? d.Icon : -1;
}

void THighlighterCommands::ChooseHighlighterForFile(TEnhancedSynEdit *edit, const QString &fileName)
{
    if (!edit) return;
    // Registry index -1: the new file name alone decides.
    const int icon = AssignHighlighter(edit, fileName, -1);
    setIcon(edit, icon);
    // The menu shows marks only for the active editor, so another editor needs no refresh.
    if (edit == m_window->Documents->ActiveEditor()) m_menu->MarkFor(CurrentDocument());
}

int THighlighterCommands::HighlighterIndexOf(TEnhancedSynEdit *edit) const
{
    return edit ? dmHighlighters()->IndexOf(edit->Highlighter()) : -1;
}

THighlightedDocument *THighlighterCommands::CurrentDocument()
{
    TEnhancedSynEdit *edit = m_window->Documents->ActiveEditor();
    if (!edit) return nullptr;
    // The one adapter is repointed on each call, so a pointer returned earlier now refers to the
    // editor that is active at this call.
    m_current->Edit = edit;
    return m_current.get();
}

// ---------------------------------------------------------------------------------------------
// Lists for the dialogs

QList<TDialogFilterEntry> THighlighterCommands::FilterEntries()
{
    QList<TDialogFilterEntry> entries;
    for (const auto &entry : dmHighlighters()->List()) {
        TDialogFilterEntry e;
        // One entry per registry item, in List order, so entry i belongs to registry index i.
        e.Filter = entry->Highlighter()->DefaultFilter();
        for (const TExtensionRecord &ext : entry->Record().Extensions) e.Masks << ext.Mask;
        entries << e;
    }
    return entries;
}

QStringList THighlighterCommands::HighlighterNames()
{
    QStringList names;
    for (const auto &entry : dmHighlighters()->List()) names << entry->LanguageName();
    return names;
}

// ---------------------------------------------------------------------------------------------
// Commands and changed settings

void THighlighterCommands::actNewWithHighLightingExecute(TAction &action)
{
    // Tag holds the registry index that the constructor set.
    m_window->Documents->NewFileWithHighlighter(action.Tag);
}

void THighlighterCommands::HighlighterSettingsApplied()
{
    // Filters first, then each open document's colours; the documents' highlighters and tab icons
    // are left as they are.
    m_window->Files->UpdateOpenSaveDialogFilters();
    TDocuments *docs = m_window->Documents;
    for (int i = 0; i < docs->Count(); ++i) ApplyColors(docs->Editor(i));
}

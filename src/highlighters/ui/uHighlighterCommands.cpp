#include "highlighters/ui/uHighlighterCommands.h"

#include "ui/uActionList.h"
#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uWindowServices.h"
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
    TDocument *Document = nullptr;
    TEnhancedSynEdit *Edit = nullptr;

    QString FileName() const override { return Document->FileName(); }
    TSynCustomHighlighter *Highlighter() const override { return Document->Highlighter(); }
    void AttachHighlighter(TSynCustomHighlighter *highlighter) override
    {
        THighlighterCommands::AttachHighlighter(*Document, Edit, highlighter);
    }
    void SetHighlighterIcon(int icon) override { Document->SetHighlighterIcon(std::max(icon, 0)); }
    bool PlainSQLChosen() const override { return Document->PlainSQLChosen(); }
    void SetPlainSQLChosen(bool on) override { Document->SetPlainSQLChosen(on); }
    int SQLDialect() const override { return Document->SQLDialect(); }
    void SetSQLDialect(int dialect) override { Document->SetSQLDialect(std::uint8_t(dialect)); }
};

THighlighterCommands::THighlighterCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents), m_icons(BuildHighlighterImageList()),
      m_current(std::make_unique<TDocumentAdapter>())
{
    setObjectName(QStringLiteral("HighlighterCommands"));
    TdmHighlighters *dm = dmHighlighters();
    TDocumentAccess *docs = &documents;
    QWidget *owner = window.Window();

    // "Change highlighter": on the View menu and on the edit window's context menu.
    m_miChangeHighlighter = new QMenu(owner);
    m_miChangeHighlighter->setObjectName(QStringLiteral("miChangeHighlighter"));
    m_miChangeHighlighter->menuAction()->setObjectName(QStringLiteral("miChangeHighlighter"));
    m_menu = new THighlighterMenu(dm, m_miChangeHighlighter, &m_icons, this);
    m_menu->CurrentDocument = [this] { return CurrentDocument(); };
    m_menu->DocumentChanged = [docs] { docs->Activate(docs->ActiveDocument()); };
    m_menu->Build();
    m_miChangeHighlighter->menuAction()->setEnabled(false);
    QMenu *view = window.Menu(TMainMenu::View);
    view->addSeparator();
    view->addMenu(m_miChangeHighlighter);
    connect(docs, &TDocumentAccess::ContextMenuAboutToShow, this, [this](QMenu *menu) {
        menu->addSeparator();
        menu->addMenu(m_miChangeHighlighter);
    });

    // New documents with a chosen highlighter: one command per language, its tag the index.
    TActionList &list = window.Actions();
    m_miNew = new QMenu(Msg(msg::MenuNewWithHighlighter), owner);
    m_miNew->setObjectName(QStringLiteral("miNewWithHighlighter"));
    m_miNew->menuAction()->setObjectName(QStringLiteral("miNewWithHighlighter"));
    for (int i = 0; i < dm->Count(); ++i) {
        const TMyHighlighter *entry = dm->Entry(i);
        TAction &a = list.Add(QStringLiteral("actNewWithHighLighting%1").arg(i), entry->LanguageName(),
                              Msg(msg::CategoryFile));
        a.Tag = i;
        a.setIcon(m_icons.Icon(entry->Record().IconIndex));
        a.OnExecute([this](TAction &act) { actNewWithHighLightingExecute(act); });
        m_miNew->addAction(&a);
    }
    QMenu *file = window.Menu(TMainMenu::File);
    const QList<QAction *> fileItems = file->actions();
    const qsizetype enhanced = fileItems.indexOf(&list[QStringLiteral("actEnhancedNew")]);
    QAction *before = enhanced >= 0 && enhanced + 1 < fileItems.size() ? fileItems[enhanced + 1] : nullptr;
    file->insertMenu(before, m_miNew);

    connect(docs, &TDocumentAccess::CurrentDocumentChanged, this, [this](TEnhancedSynEdit *edit) {
        m_miChangeHighlighter->menuAction()->setEnabled(edit != nullptr);
        m_menu->MarkFor(edit ? CurrentDocument() : nullptr);
    });
    connect(dm, &TdmHighlighters::SettingsApplied, this, &THighlighterCommands::HighlighterSettingsApplied);
}

THighlighterCommands::~THighlighterCommands() = default;

// ---------------------------------------------------------------------------------------------
// A document's highlighter

TWordChars THighlighterCommands::IdentCharsOf(const TSynCustomHighlighter *highlighter)
{
    if (!highlighter) return TWordChars::LettersAndDigits();
    TWordChars chars;
    for (int byte = 1; byte < 256; ++byte)
        if (highlighter->IsIdentChar(QChar(cp1250ToUnicode(static_cast<unsigned char>(byte)))))
            chars.Include(static_cast<unsigned char>(byte));
    return chars;
}

void THighlighterCommands::AttachHighlighter(TDocument &document, TEnhancedSynEdit *edit,
                                             TSynCustomHighlighter *highlighter)
{
    document.SetHighlighter(highlighter);
    if (!edit) return;
    // The edit control shows the document's highlighter.
    edit->SetHighlighter(highlighter);
    if (TSynScintillaLexer *lexer = AttachHighlighterToEditor(edit, highlighter)) lexer->SetBaseFont(edit->Font());
    edit->SetIdentChars(IdentCharsOf(highlighter));
    ApplyColors(edit);
}

void THighlighterCommands::ApplyColors(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    TSynCustomHighlighter *plain = TdmHighlighters::Plain(edit->Highlighter());
    const auto *record = plain ? static_cast<const THighlightRecord *>(plain->Tag) : nullptr;
    const TEditorRecord &s = EditorSettings();
    // The control keeps these colours itself, so that a new font or gutter keeps them.
    const QColor gutter = TColorToQColor(record ? record->GutterColor : s.Gutter.Color);
    const QColor edge = TColorToQColor(record ? record->RightEdgeColor : s.Gutter.RightEdgeColor);
    const QColor selBack = TColorToQColor(record ? record->SelectedBack : s.SelectedBack);
    const QColor selFore = TColorToQColor(record ? record->SelectedFore : s.SelectedFore);
    if (gutter.isValid()) {
        TSynGutter g = edit->Gutter();
        g.Color = gutter;
        edit->SetGutter(g);
    }
    if (edge.isValid()) edit->SetRightEdgeColor(edge);
    if (selBack.isValid() && selFore.isValid()) edit->SetSelectedColor(selBack, selFore);
    SetColorFromHighlighter(edit, edit->Highlighter());
}

int THighlighterCommands::AssignHighlighter(TDocument &document, TEnhancedSynEdit *edit, const QString &fileName,
                                            int registryIndex)
{
    const TDocumentHighlighting d = HighlightingForNewDocument(*dmHighlighters(), fileName, registryIndex);
    AttachHighlighter(document, edit, d.Highlighter);
    document.SetPlainSQLChosen(d.PlainSQLChosen);
    document.SetSQLDialect(std::uint8_t(d.SQLDialect));
    return d.Highlighter ? d.Icon : -1;
}

void THighlighterCommands::ChooseHighlighterForFile(TDocument &document, TEnhancedSynEdit *edit,
                                                    const QString &fileName)
{
    if (!edit) return;
    const int icon = AssignHighlighter(document, edit, fileName, -1);
    document.SetHighlighterIcon(std::max(icon, 0));
    if (edit == m_documents.ActiveEditor()) m_menu->MarkFor(CurrentDocument());
}

int THighlighterCommands::HighlighterIndexOf(const TDocument &document) const
{
    return dmHighlighters()->IndexOf(document.Highlighter());
}

THighlightedDocument *THighlighterCommands::CurrentDocument()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return nullptr;
    m_current->Edit = edit;
    m_current->Document = m_documents.DocumentOf(edit);
    return m_current.get();
}

// ---------------------------------------------------------------------------------------------
// Lists for the dialogs

QList<TDialogFilterEntry> THighlighterCommands::FilterEntries() const
{
    QList<TDialogFilterEntry> entries;
    for (const auto &entry : dmHighlighters()->List()) {
        TDialogFilterEntry e;
        e.Filter = entry->Highlighter()->DefaultFilter();
        for (const TExtensionRecord &ext : entry->Record().Extensions) e.Masks << ext.Mask;
        entries << e;
    }
    return entries;
}

QStringList THighlighterCommands::HighlighterNames() const
{
    QStringList names;
    for (const auto &entry : dmHighlighters()->List()) names << entry->LanguageName();
    return names;
}

// ---------------------------------------------------------------------------------------------
// Commands and changed settings

void THighlighterCommands::actNewWithHighLightingExecute(TAction &action)
{
    m_documents.NewFileWithHighlighter(action.Tag);
}

void THighlighterCommands::HighlighterSettingsApplied()
{
    m_window.UpdateOpenSaveDialogFilters();
    for (int i = 0; i < m_documents.Count(); ++i) ApplyColors(m_documents.Editor(i));
}

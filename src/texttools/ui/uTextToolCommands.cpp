/*
 * Adds four text-tool actions to the main window's action list and menus and runs them on the
 * active editor found through TDocumentAccess. File statistics, number conversion and the table
 * wizard are modal dialogs: each is created per use, announced through DialogShown before it runs,
 * and destroyed when the command returns. The ASCII table is one window created on first use and
 * kept for later calls. It types into the active editor through callbacks into this object and is
 * deleted with this object. The table wizard puts its result into the editor as one undo step.
 */
#include "texttools/ui/uTextToolCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "editor/uSynEditTypes.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "texttools/ui/ufrmASCIITable.h"
#include "texttools/ui/ufrmFileStatistics.h"
#include "texttools/ui/ufrmNumberSystemsConversions.h"
#include "texttools/ui/ufrmTableWizard.h"
#include "ui/uActionList.h"

#include <QMenu>

#include <memory>

TTextToolCommands::TTextToolCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("TextToolCommands"));
    TActionList &list = window.Actions();
    const QString special = Msg(msg::CatSpecial);
    // Statistics is enabled only while an editor is active; number conversion and the ASCII table
    // get no update handler and stay enabled.
    auto hasDocument = [this](TAction &a) { a.setEnabled(m_documents.ActiveEditor() != nullptr); };

    TAction &stats = list.Add(QStringLiteral("actFileStatistics"), Msg(msg::ActFileStatistics), QStringLiteral("File"))
                         .SetHint(Msg(msg::ActFileStatisticsHint))
                         .OnExecute([this](TAction &) { actFileStatisticsExecute(); })
                         .OnUpdate(hasDocument);
    TAction &wizard = list.Add(QStringLiteral("actTableWizard"), Msg(msg::ActTableWizard), special)
                          .SetHint(Msg(msg::ActTableWizardHint))
                          .OnExecute([this](TAction &) { actTableWizardExecute(); })
                          .OnUpdate([this](TAction &a) {
                              // The wizard also needs a writable editor, the same test its command
                              // repeats.
                              a.setEnabled(m_documents.ActiveEditor() && !m_documents.ActiveEditor()->ReadOnly());
                          });
    TAction &numbers = list.Add(QStringLiteral("actNumberSystemConversion"), Msg(msg::ActNumberSystemConversion), special)
                           .SetHint(Msg(msg::ActNumberSystemConversionHint))
                           .OnExecute([this](TAction &) { actNumberSystemConversionExecute(); });
    TAction &ascii = list.Add(QStringLiteral("actAsciiTable"), Msg(msg::ActAsciiTable), special)
                         .SetHint(Msg(msg::ActAsciiTableHint))
                         .SetShortcutText(QStringLiteral("Ctrl+Shift+A"))
                         .OnExecute([this](TAction &) { actAsciiTableExecute(); });

    // Statistics goes into the File menu; the other three go into Special after a separator.
    window.Menu(TMainMenu::File)->addAction(&stats);
    QMenu *menu = window.Menu(TMainMenu::Special);
    menu->addSeparator();
    for (TAction *a : {&wizard, &numbers, &ascii}) menu->addAction(a);
}

TTextToolCommands::~TTextToolCommands()
{
    // The table calls back into these commands: it goes with them.
    delete m_asciiTable;
}

void TTextToolCommands::actNumberSystemConversionExecute()
{
    // The unique_ptr deletes the dialog when the command returns.
    auto dlg = std::make_unique<TfrmNumberSystemsConversions>(m_window.Window());
    Q_EMIT DialogShown(dlg.get());
    dlg->exec();
}

void TTextToolCommands::actFileStatisticsExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    const TDocument *doc = m_documents.ActiveDocument();
    auto dlg = std::make_unique<TfrmFileStatistics>(m_window.Window());
    // The selection when there is one, else the whole document, counted from one copy of its text.
    dlg->ShowStatistics(doc ? doc->FileName() : QString(), edit->SelAvail() ? edit->SelText().toUtf8() : edit->Utf8Text());
    Q_EMIT DialogShown(dlg.get());
    dlg->exec();
}

bool TTextToolCommands::CanTypeToActiveEdit() const
{
    const TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    return edit && !edit->ReadOnly();
}

void TTextToolCommands::TypeToActiveEdit(QChar c)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    // Checked again because the ASCII table window can call this after the active editor has
    // changed or become read-only.
    if (!edit || edit->ReadOnly()) return;
    // Typed like a key, so that a selection is replaced and overwrite mode holds; one undo step.
    edit->BeginUndoBlock();
    edit->ExecuteCommand(eccmd::ecChar, c);
    edit->EndUndoBlock();
}

void TTextToolCommands::actAsciiTableExecute()
{
    // Created only once; later calls just show the window and bring it to the front.
    if (!m_asciiTable) {
        m_asciiTable = new TfrmASCIITable(m_window.Window());
        m_asciiTable->CanTypeToActiveEdit = [this] { return CanTypeToActiveEdit(); };
        m_asciiTable->TypeToActiveEdit = [this](QChar c) { TypeToActiveEdit(c); };
        // The font family comes from the settings at creation and then follows each editor font
        // change. The connection has the table as its context, so Qt drops it when the table is
        // deleted.
        m_asciiTable->SetEditorFont(Settings().Editor.FontName);
        connect(&m_documents, &TDocumentAccess::EditorFontChanged, m_asciiTable,
                [this](const QFont &font) { m_asciiTable->SetEditorFont(font.family()); });
    }
    m_asciiTable->show();
    m_asciiTable->raise();
    m_asciiTable->activateWindow();
}

void TTextToolCommands::actTableWizardExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit || edit->ReadOnly()) return;
    TTableWizardContext context;
    // With no selection, the selected-text source is empty.
    context.SelectedText = edit->SelAvail() ? edit->SelText() : QString();
    context.WholeText = edit->Text();
    context.TabWidth = edit->TabWidth();
    // Both providers are optional function members; when one is unset, its source gets a null
    // pointer.
    context.ToDoItems = ProjectToDoItems ? ProjectToDoItems() : nullptr;
    context.DataSet = ActiveDataSet ? ActiveDataSet() : nullptr;
    auto wizard = std::make_unique<TfrmTableWizard>(context, AppPaths().TableWizIni, m_window.Window());
    wizard->PrepareSources();
    Q_EMIT DialogShown(wizard.get());
    // Cancel or an empty result leaves the editor untouched.
    if (wizard->exec() != QDialog::Accepted) return;
    const QString table = wizard->ResultText();
    if (table.isEmpty()) return;
    // The undo block makes the whole inserted table undo in one step.
    edit->BeginUndoBlock();
    edit->SetSelTextExternal(table);
    edit->EndUndoBlock();
    edit->EnsureCursorPosVisible();
}

TfrmASCIITable *TTextToolCommands::AsciiTable() const
{
    return m_asciiTable;
}

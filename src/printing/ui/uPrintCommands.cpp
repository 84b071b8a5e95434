/*
 * Adds the print and export commands to the main window's action list and File menu, and carries
 * them out on the active editor. Each of the seven actions is enabled only while an active editor
 * exists; the Export submenu and the four print actions are inserted before Quit when Quit is in
 * the File menu, appended otherwise. Printing builds a TPrintSource from the active editor and
 * prints it through a TPrintJob with the shared print settings, either from the print dialog or
 * from the preview. Export and both copy commands write the editor's whole text with the HTML and
 * RTF writers, taking font, tab width and plain-text colours from the editor and the editor
 * settings.
 */
#include "printing/ui/uPrintCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "editor/uEnhancedSynEdit.h"
#include "printing/ui/uPrintJob.h"
#include "printing/ui/ufrmPageSetup.h"
#include "printing/ui/ufrmPrintPreview.h"
#include "resources/uMessages.h"
#include "settings/uPrintSettings.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>

TPrintCommands::TPrintCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("PrintCommands"));
    // The header and footer start as the defaults here; print settings loaded afterwards replace
    // them.
    SetDefaultHeaderFooter(PrintSettings());
    TActionList &list = window.Actions();
    const QString cat = Msg(msg::CatPrint);
    // Shared update handler: every action added below is enabled only while there is an active
    // editor.
    auto hasDocument = [this](TAction &a) { a.setEnabled(m_documents.ActiveEditor() != nullptr); };
    auto add = [&](const char *name, const char *caption, const char *hint, auto execute) -> TAction * {
        return &list.Add(QLatin1String(name), Msg(caption), cat)
                    .SetHint(Msg(hint))
                    .OnExecute([execute](TAction &) { execute(); })
                    .OnUpdate(hasDocument);
    };
    actPageSetup = add("actPageSetup", msg::ActPageSetup, msg::ActPageSetupHint, [this] { actPageSetupExecute(); });
    actPrinterSetup = add("actPrinterSetup", msg::ActPrinterSetup, msg::ActPrinterSetupHint, [this] { actPrinterSetupExecute(); });
    actPrintPreview = add("actPrintPreview", msg::ActPrintPreview, msg::ActPrintPreviewHint, [this] { actPrintPreviewExecute(); });
    actPrintPreview->SetShortcutText(QStringLiteral("Ctrl+Shift+P"));
    actPrint = add("actPrint", msg::ActPrint, msg::ActPrintHint, [this] { actPrintExecute(); });
    actPrint->SetShortcutText(QStringLiteral("Ctrl+P"));
    actExport = add("actExport", msg::ActExport, msg::ActExportHint, [this] { actExportExecute(); });
    actCopyAsHTML = add("actCopyAsHTML", msg::ActCopyAsHTML, msg::ActCopyAsHTMLHint, [this] { CopyCurrentAs(TExportFormat::Html); });
    actCopyAsRTF = add("actCopyAsRTF", msg::ActCopyAsRTF, msg::ActCopyAsRTFHint, [this] { CopyCurrentAs(TExportFormat::Rtf); });
    // Page setup edits settings only; it follows the rule of "Close file" as the other commands do.

    QMenu *file = window.Menu(TMainMenu::File);
    QAction *quit = window.Actions().Find(QStringLiteral("actQuit"));
    // Quit counts only if it is in the File menu; with a null anchor Qt appends the submenu and
    // actions at the end, and no separator is added.
    if (quit && !file->actions().contains(quit)) quit = nullptr;
    auto *exportMenu = new QMenu(Msg(msg::MenuExport), file);
    exportMenu->setObjectName(QStringLiteral("miExport"));
    for (TAction *a : {actExport, actCopyAsHTML, actCopyAsRTF}) exportMenu->addAction(a);
    // All actions are updated just before the submenu opens, so their enabled state follows the
    // current editor.
    connect(exportMenu, &QMenu::aboutToShow, &window.Actions(), &TActionList::UpdateAll);
    file->insertMenu(quit, exportMenu);
    for (TAction *a : {actPageSetup, actPrinterSetup, actPrintPreview, actPrint}) file->insertAction(quit, a);
    if (quit) file->insertSeparator(quit);
}

TPrintCommands::~TPrintCommands() = default;

TPrintSource TPrintCommands::CurrentSource(bool selectionOnly) const
{
    TPrintSource source;
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return source;
    const TDocument *doc = m_documents.ActiveDocument();
    // The selection is used only when asked for and present; otherwise the whole text.
    source.Text = selectionOnly && edit->SelAvail() ? edit->SelText() : edit->Text();
    source.Highlighter = edit->Highlighter();
    source.Font = edit->font();
    // A saved document is titled by its file name, an unsaved one by its caption.
    source.Title = doc && !doc->FileName().isEmpty() ? doc->FileName()
                                                     : m_documents.Caption(m_documents.DocumentOf(edit));
    source.User = GetUserNameString();
    source.AppName = Msg(msg::MainCaption);
    return source;
}

bool TPrintCommands::PrintCurrent(TTavlenPrinter &printer, bool selectionOnly, int *pages)
{
    if (!m_documents.ActiveEditor()) return false;
    TPrintJob job(CurrentSource(selectionOnly), PrintSettings());
    const bool ok = job.Print(printer);
    // The page count is passed back whether or not printing succeeded.
    if (pages) *pages = job.PageCount();
    return ok;
}

bool TPrintCommands::PrintWithDialog(TTavlenPrinter &printer)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return false;
    const bool selection = edit->SelAvail();
    // This job only counts pages, over the whole text, for the dialog's page range; it is not
    // printed.
    TPrintJob count(CurrentSource(false), PrintSettings());
    TPrintJob::PreparePrinter(printer, PrintSettings());
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, m_window.Window());
    dialog.setMinMax(1, count.CountPages());
    dialog.setFromTo(1, count.PageCount());
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // The Selection choice is offered only when text is selected, and is then preselected.
    options.setFlag(QAbstractPrintDialog::PrintSelection, selection);
    options.setFlag(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOptions(options);
    if (selection) dialog.setPrintRange(QAbstractPrintDialog::Selection);
    if (dialog.exec() != QDialog::Accepted) return false;
    const bool onlySelection = dialog.printRange() == QAbstractPrintDialog::Selection;
    // Once the dialog is accepted, a failed print becomes an ETavlenError with the PrintNoPrinter
    // message; the preview's handler shows it as an error.
    if (!PrintCurrent(printer, onlySelection)) throw ETavlenError(Msg(msg::PrintNoPrinter));
    return true;
}

void TPrintCommands::actPageSetupExecute()
{
    TPageSetupDlg dialog(m_window.Window());
    dialog.Fill(PrintSettings());
    if (dialog.exec() == QDialog::Accepted) dialog.Apply(PrintSettings());
}

void TPrintCommands::actPrinterSetupExecute()
{
    TTavlenPrinter printer;
    QPageSetupDialog dialog(&printer, m_window.Window());
    dialog.exec();
}

void TPrintCommands::actPrintPreviewExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    TTavlenPrinter printer;
    // The preview shows the selection when there is one, else the whole document.
    TPrintJob job(CurrentSource(edit->SelAvail()), PrintSettings());
    TTestPrintPreviewDlg dialog(job, printer, m_window.Window());
    // Printing from the preview opens the print dialog on a fresh printer and closes the preview
    // only after a print went through; a cancelled dialog keeps it open.
    connect(&dialog, &TTestPrintPreviewDlg::PrintRequested, &dialog, [this, &dialog] {
        TTavlenPrinter target;
        try {
            if (PrintWithDialog(target)) dialog.accept();
        } catch (const ETavlenError &e) {
            Prompter().ShowError(e.Message());
        }
    });
    dialog.exec();
}

void TPrintCommands::actPrintExecute()
{
    TTavlenPrinter printer;
    PrintWithDialog(printer);
}

TExportOptions TPrintCommands::ExportOptions() const
{
    TExportOptions options;
    options.Title = Msg(msg::PrintExportTitle);
    if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) {
        options.FontName = edit->font().family();
        // A font sized in pixels has no point size (pointSize() is -1), so the size stays at the
        // default 10.
        if (edit->font().pointSize() > 0) options.FontSize = edit->font().pointSize();
        options.TabWidth = edit->TabWidth();
    }
    // Plain text keeps the editor's colours; the system ones become the usual light theme.
    const TEditorRecord &e = EditorSettings();
    // A setting with no colour leaves the option's default, white background or black text.
    if (const QString back = ExportColorName(e.DefaultBack); !back.isEmpty()) options.Background = back;
    if (const QString fore = ExportColorName(e.DefaultFore); !fore.isEmpty()) options.Foreground = fore;
    return options;
}

QString TPrintCommands::ExportCurrent(const QString &fileName, TExportFormat format)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return {};
    // "report" exported as RTF is written to "report.rtf", and that name is returned.
    const QString name = ExportFileName(fileName, format);
    ExportToFile(name, format, edit->Lines().ToStringList(), edit->Highlighter(), ExportOptions());
    return name;
}

void TPrintCommands::CopyCurrentAs(TExportFormat format)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    const QStringList lines = edit->Lines().ToStringList();
    // Both rich forms travel together so that every pasting application finds the one it reads;
    // the command chooses which of them is listed first.
    auto *data = new QMimeData;
    // Built once and set on whichever of the two lines below matches the format.
    const QByteArray rtf = ExportToRTF(lines, edit->Highlighter(), ExportOptions());
    if (format == TExportFormat::Rtf) data->setData(QStringLiteral("text/rtf"), rtf);
    data->setHtml(ExportToHTML(lines, edit->Highlighter(), ExportOptions()));
    if (format == TExportFormat::Html) data->setData(QStringLiteral("text/rtf"), rtf);
    // Plain text joins the lines with '\n' for applications that read neither rich form; the
    // clipboard takes ownership of data.
    data->setText(lines.join(u'\n'));
    QApplication::clipboard()->setMimeData(data);
}

void TPrintCommands::actExportExecute()
{
    if (!m_documents.ActiveEditor()) return;
    TFileDialogOptions options;
    options.Filter = HtmlExportFilter() + u'|' + RtfExportFilter();
    // FilterIndex 1 is the HTML filter and 2 the RTF one; it is read back after the dialog closes.
    options.FilterIndex = 1;
    const QString name = Prompter().SaveFile(options);
    if (name.isEmpty()) return;
    // A typed extension of one of the formats chooses it; otherwise the chosen filter does.
    const QString suffix = QFileInfo(name).suffix().toLower();
    // "notes.rtf" with the HTML filter exports RTF; "notes.txt" with the RTF filter exports RTF
    // and keeps its name, since ExportFileName adds nothing to a name with an extension.
    TExportFormat format = options.FilterIndex == 2 ? TExportFormat::Rtf : TExportFormat::Html;
    if (suffix == QLatin1String("rtf")) format = TExportFormat::Rtf;
    else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) format = TExportFormat::Html;
    ExportCurrent(name, format);
}

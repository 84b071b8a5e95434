#pragma once
// Printing and export in the main window: "Page setup...", "Printer setup...", "Print
// preview...", "Print..." and the "Export" submenu ("Export...", "Copy as HTML", "Copy as RTF")
// in the File menu. Qt's PDF output counts as a printer, so printing works without a print
// server. The header and footer come from the print settings; the program starts with the default
// lines before the saved settings apply.
#include "printing/uExport.h"

#include <QObject>

class TAction;
class TDocumentAccess;
class TPrintJob;
class TTavlenPrinter;
class TWindowServices;
struct TPrintSource;

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    TPrintCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TPrintCommands() override;

    // What the current document prints: the selection only when asked and text is selected.
    TPrintSource CurrentSource(bool selectionOnly) const;
    // Prints the current document on a printer (the PDF output included); false when there is
    // no document or the printer cannot be painted on. Returns the page count through pages.
    bool PrintCurrent(TTavlenPrinter &printer, bool selectionOnly, int *pages = nullptr);
    // Exports the current document to a file (the format's extension added when missing) or
    // copies it to the clipboard as text/html or text/rtf.
    QString ExportCurrent(const QString &fileName, TExportFormat format);
    void CopyCurrentAs(TExportFormat format);

    void actPageSetupExecute();
    void actPrinterSetupExecute();
    void actPrintPreviewExecute();
    void actPrintExecute();
    void actExportExecute();

    TAction *actPageSetup = nullptr;
    TAction *actPrinterSetup = nullptr;
    TAction *actPrintPreview = nullptr;
    TAction *actPrint = nullptr;
    TAction *actExport = nullptr;
    TAction *actCopyAsHTML = nullptr;
    TAction *actCopyAsRTF = nullptr;

private:
    TExportOptions ExportOptions() const;
    // Opens the print dialog on a printer and prints what it says; false when cancelled.
    bool PrintWithDialog(TTavlenPrinter &printer);
    TWindowServices &m_window;
    TDocumentAccess &m_documents;
};

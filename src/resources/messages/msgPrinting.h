#pragma once
// Texts of printing and export: the print commands, the page setup, the print preview.
namespace msg {

inline constexpr const char *PrintNoUser = "[no user]";
inline constexpr const char *PrintNoPrinter = "No printer installed.";
inline constexpr const char *PrintExportTitle = "Exported from Tavlen 4.7";
inline constexpr const char *PrintInvalidNumber = "Invalid number!";

// Commands
inline constexpr const char *CatPrint = "Print";
inline constexpr const char *ActPageSetup = "Page setup...";
inline constexpr const char *ActPageSetupHint = "Page setup";
inline constexpr const char *ActPrinterSetup = "Printer setup...";
inline constexpr const char *ActPrinterSetupHint = "Printer setup";
inline constexpr const char *ActPrintPreview = "Print preview...";
inline constexpr const char *ActPrintPreviewHint = "Print preview";
inline constexpr const char *ActPrint = "Print...";
inline constexpr const char *ActPrintHint = "Print the document";
inline constexpr const char *ActExport = "Export...";
inline constexpr const char *ActExportHint = "Export the document as HTML or RTF";
inline constexpr const char *ActCopyAsHTML = "Copy as HTML";
inline constexpr const char *ActCopyAsHTMLHint = "Copy the document to the clipboard as HTML";
inline constexpr const char *ActCopyAsRTF = "Copy as RTF";
inline constexpr const char *ActCopyAsRTFHint = "Copy the document to the clipboard as RTF";
inline constexpr const char *MenuExport = "Export";

// Page setup
inline constexpr const char *PageSetupCaption = "Page Setup";
inline constexpr const char *PageSetupMargins = "Margins && Options";
inline constexpr const char *PageSetupHeaderFooter = "Header && Footer";
inline constexpr const char *PageSetupUnits = "Units:";
inline constexpr const char *UnitMm = "mm";
inline constexpr const char *UnitCm = "cm";
inline constexpr const char *UnitInches = "Inches";
inline constexpr const char *UnitThousandths = "Thousandths Of Inches";
inline constexpr const char *MarginLeft = "Left:";
inline constexpr const char *MarginRight = "Right:";
inline constexpr const char *MarginTop = "Top:";
inline constexpr const char *MarginBottom = "Bottom:";
inline constexpr const char *MarginGutter = "Gutter:";
inline constexpr const char *MarginHeader = "Header:";
inline constexpr const char *MarginFooter = "Footer:";
inline constexpr const char *MarginHFInternal = "HF internal margin:";
inline constexpr const char *MarginLeftIndent = "Left HF text indent:";
inline constexpr const char *MarginRightIndent = "Right HF text indent:";
inline constexpr const char *MirrorMargins = "Mirror margins";
inline constexpr const char *OptLineNumbers = "Line numbers";
inline constexpr const char *OptLineNumbersInMargin = "Print line numbers in margin";
inline constexpr const char *OptSyntaxPrint = "Syntax print";
inline constexpr const char *OptUseColors = "Use colors";
inline constexpr const char *OptWrapLines = "Wrap lines";
inline constexpr const char *HFHeader = "Header";
inline constexpr const char *HFFooter = "Footer";
inline constexpr const char *HFLeft = "Left";
inline constexpr const char *HFCenter = "Center";
inline constexpr const char *HFRight = "Right";
inline constexpr const char *HFMirrorPosition = "Mirror position";
inline constexpr const char *HFLineUnder = "Line under";
inline constexpr const char *HFLineAbove = "Line above";
inline constexpr const char *HFBox = "Box";
inline constexpr const char *HFShadow = "Shadow";
inline constexpr const char *HFLineColor = "Line color...";
inline constexpr const char *HFShadowColor = "Shadow color...";
inline constexpr const char *HFFont = "Font...";
inline constexpr const char *HFBold = "Bold";
inline constexpr const char *HFItalic = "Italic";
inline constexpr const char *HFUnderline = "Underline";

// Print preview
inline constexpr const char *PreviewCaption = "Print Preview";
inline constexpr const char *PreviewPage = " Page: ";
inline constexpr const char *PreviewFirst = "First page";
inline constexpr const char *PreviewPrior = "Previous page";
inline constexpr const char *PreviewNext = "Next page";
inline constexpr const char *PreviewLast = "Last page";
inline constexpr const char *PreviewZoom = "Zoom";
inline constexpr const char *PreviewFitWidth = "Page width";
inline constexpr const char *PreviewFitPage = "Whole page";
inline constexpr const char *PreviewPrint = "Print";
inline constexpr const char *PreviewPrintHint = "Print (%s)|Print the document on %s";
inline constexpr const char *PreviewClose = "Close";

} // namespace msg

#pragma once
// Texts of the text tools: block operations, their dialogs and the template inputs dialog.
namespace msg {

// Action categories
inline constexpr const char *CatBlockOperations = "Block Operations";
inline constexpr const char *CatSpecial = "Special";
inline constexpr const char *CatEdit = "Edit";

// Block operations
inline constexpr const char *ActBlockUpperCase = "Block to UPPER";
inline constexpr const char *ActBlockUpperCaseHint = "Convert the selected block to upper case";
inline constexpr const char *ActBlockLowerCase = "Block to lower";
inline constexpr const char *ActBlockLowerCaseHint = "Convert the selected block to lower case";
inline constexpr const char *ActIndentBlock = "Increase block";
inline constexpr const char *ActIndentBlockHint = "Indent the selected lines";
inline constexpr const char *ActUnindentBlock = "Decrease block";
inline constexpr const char *ActUnindentBlockHint = "Unindent the selected lines";
inline constexpr const char *ActDeleteRedundantSpaces = "Delete redundant spaces...";
inline constexpr const char *ActDeleteRedundantSpacesHint =
    "Delete spaces at the begin, at the end or inside the selected lines";
inline constexpr const char *ActCharToBeginOfLine = "Insert to begin of line...";
inline constexpr const char *ActCharToBeginOfLineHint =
    "Insert a text, a number or an indent char at the begin of the selected lines";
inline constexpr const char *ActInsertDate = "Insert current date";
inline constexpr const char *ActInsertDateHint = "Insert the current date at the cursor";
inline constexpr const char *ActInsertTime = "Insert current time";
inline constexpr const char *ActInsertTimeHint = "Insert the current time at the cursor";
inline constexpr const char *ActInsertGUID = "Insert GUID";
inline constexpr const char *ActInsertGUIDHint = "Insert a new GUID at the cursor";

inline constexpr const char *AskUpperWholeText = "Upper whole text?";
inline constexpr const char *AskLowerWholeText = "Lower whole text?";

// "Space's deletion" dialog
inline constexpr const char *SpacesCaption = "Space's deletion";
inline constexpr const char *SpacesWhereDelete = "Where delete";
inline constexpr const char *SpacesBeginOfLines = "Begin of lines";
inline constexpr const char *SpacesEndOfLines = "End of lines";
inline constexpr const char *SpacesInsideLines = "Inside lines";

// "Insert on begin of line" dialog
inline constexpr const char *PrefixCaption = "Insert on begin of line";
inline constexpr const char *PrefixText = "Text";
inline constexpr const char *PrefixNumbers = "Numbers";
inline constexpr const char *PrefixStartValue = "Start value:";
inline constexpr const char *PrefixLeadingZeros = "Leading zeros";
inline constexpr const char *PrefixSpaceAfterNumber = "Space after number";
inline constexpr const char *PrefixAlignToRight = "Align to right";
inline constexpr const char *PrefixIndentChar = "Indent char";
inline constexpr const char *PrefixTypeOfIndent = "Type of indent";
inline constexpr const char *PrefixAsterix = "* (asterix)";
inline constexpr const char *PrefixPlus = "+ (plus)";
inline constexpr const char *PrefixSharp = "# (sharp)";
inline constexpr const char *PrefixBullet = "\u2022 (bullet)";
inline constexpr const char *PrefixQuote = "> (quote)";
inline constexpr const char *PrefixPlaceSpaceAfterChar = "Place space after char";
inline constexpr const char *PrefixBadStartValue = "Start value must be a whole number from 0 to 999999999.";

// Template inputs dialog
inline constexpr const char *InputsCaption = "Template's Inputs";

// Buttons of the dialogs
// The dialog buttons "OK" and "Cancel" are the shared ButtonOK / ButtonCancel of msgApp.h.

// Number system conversions
inline constexpr const char *ActNumberSystemConversion = "Number system conversions...";
inline constexpr const char *ActNumberSystemConversionHint = "Convert numbers between HEX, DEC, OCT, BIN and a character";
inline constexpr const char *NumCaption = "Number systems conversions";
inline constexpr const char *NumHex = "&HEX:";
inline constexpr const char *NumDec = "&DEC:";
inline constexpr const char *NumOct = "&OCT:";
inline constexpr const char *NumBin = "&BIN:";
inline constexpr const char *NumAscii = "&ASCII:";
inline constexpr const char *NumResultOK = "Result: OK";
inline constexpr const char *NumConversionError = "Result: Error during conversion.";

// File statistics
inline constexpr const char *ActFileStatistics = "File statistics...";
inline constexpr const char *ActFileStatisticsHint = "Size, lines and characters of the document or of its selection";
inline constexpr const char *StatCaption = "File statistics";
inline constexpr const char *StatHeadCaption = "Caption";
inline constexpr const char *StatHeadValue = "Value";
inline constexpr const char *StatFileName = "FileName";
inline constexpr const char *StatSize = "Size";
inline constexpr const char *StatLines = "Lines";
inline constexpr const char *StatCharsWithoutSpaces = "Chars (without spaces)";
inline constexpr const char *StatCharsWithSpaces = "Chars (with spaces)";
inline constexpr const char *StatSpaces = "Spaces";
inline constexpr const char *StatPCData = "XML PCDATA char";
inline constexpr const char *StatCounting = "Counting...";

// ASCII table
inline constexpr const char *ActAsciiTable = "Ascii table";
inline constexpr const char *ActAsciiTableHint = "Show the table of characters 32 to 255";
inline constexpr const char *AsciiCaption = "ASCII Table";
inline constexpr const char *AsciiColChar = "Char";
inline constexpr const char *AsciiColDec = "Dec";
inline constexpr const char *AsciiColHex = "Hex";
inline constexpr const char *AsciiAlwaysOnTop = "Always on top";
inline constexpr const char *AsciiCopyToEdit = "Copy current char to active edit";

// Table wizard
inline constexpr const char *ActTableWizard = "Table wizard...";
inline constexpr const char *ActTableWizardHint = "Build an HTML, DocBook, text or LaTeX table";
inline constexpr const char *TwCaption = "Table Wizard";
inline constexpr const char *TwIWant = "I want:";
inline constexpr const char *TwHTMLTable = "HTML Table";
inline constexpr const char *TwXMLTable = "XML DocBook Table";
inline constexpr const char *TwTextTable = "Text Table";
inline constexpr const char *TwLatexTable = "LaTeX Tabular";
inline constexpr const char *TwTableSize = "Table size:";
inline constexpr const char *TwColumns = "Columns:";
inline constexpr const char *TwRows = "Rows:";
inline constexpr const char *TwDataSource = "Data source";
inline constexpr const char *TwEmptyTable = "empty table";
inline constexpr const char *TwSelectedBlock = "selected block";
inline constexpr const char *TwWholeText = "whole text";
inline constexpr const char *TwExternalFile = "external file:";
inline constexpr const char *TwToDoList = "ToDo List";
inline constexpr const char *TwDBTable = "DB Table";
inline constexpr const char *TwSeparator = "Separator:";
inline constexpr const char *TwTrimData = "Trim data";
inline constexpr const char *TwBrowse = "...";
inline constexpr const char *TwTableTitle = "Table title:";
inline constexpr const char *TwLabel = "Label (CDATA):";
inline constexpr const char *TwFrame = "Frame";
inline constexpr const char *TwOrientation = "Orientation";
inline constexpr const char *TwDontUse = "[don't use]";
inline constexpr const char *TwUseAttribute = "Use this attribute";
inline constexpr const char *TwAlign = "Align";
inline constexpr const char *TwHeadRows = "Head rows:";
inline constexpr const char *TwFootRows = "Foot rows:";
inline constexpr const char *TwHeadVAlign = "Head valign";
inline constexpr const char *TwBodyVAlign = "Body valign";
inline constexpr const char *TwFootVAlign = "Foot valign";
inline constexpr const char *TwLeftTop = "Left top:";
inline constexpr const char *TwTopMiddle = "Top middle:";
inline constexpr const char *TwRightTop = "Right top:";
inline constexpr const char *TwLeftMiddle = "Left middle:";
inline constexpr const char *TwMiddleMiddle = "Middle middle:";
inline constexpr const char *TwRightMiddle = "Right middle:";
inline constexpr const char *TwLeftBottom = "Left bottom:";
inline constexpr const char *TwMiddleBottom = "Middle bottom:";
inline constexpr const char *TwRightBottom = "Right bottom:";
inline constexpr const char *TwVerticalLine = "Horizontal rule:";
inline constexpr const char *TwHorizontalLine = "Cell wall:";
inline constexpr const char *TwCellWidth = "Cell width:";
inline constexpr const char *TwCellHeight = "Cell height:";
inline constexpr const char *TwCaptionText = "Caption:";
inline constexpr const char *TwTableAlign = "Table align";
inline constexpr const char *TwCaptionAlign = "Caption align";
inline constexpr const char *TwDocumentation = "documentation";
inline constexpr const char *TwSummary = "Summary:";
inline constexpr const char *TwRules = "Rules";
inline constexpr const char *TwDefaultValue = "Default cell value:";
inline constexpr const char *TwResult = "Result source code";
inline constexpr const char *TwLatexColumns = "Columns:";
inline constexpr const char *TwLatexUseHLine = "Use 'hline'";
inline constexpr const char *TwFirstLineBold = "First line bold";
inline constexpr const char *TwWidth = "width";
inline constexpr const char *TwHelp = "&Help";
inline constexpr const char *TwPrevious = "< &Previous";
inline constexpr const char *TwNext = "&Next >";
inline constexpr const char *TwFinish = "&Finish";
inline constexpr const char *TwCannotOpenFile = "Cannot open specified file.";
inline constexpr const char *TwFileNotExistsPrefix = "File ";
inline constexpr const char *TwFileNotExistsSuffix = " not exists.";
inline constexpr const char *TwEnterFileName = "Enter the file name.";
inline constexpr const char *TwNoData = "No data in source.";
inline constexpr const char *TwCannotRunBrowser = "Cannot run your default web browser.";

} // namespace msg

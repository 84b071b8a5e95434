#pragma once
// Texts of the plug-ins: the loader, the database result tabs and the exports.
namespace msg {

// Loader
inline constexpr const char *CannotLoadPluginLibrary = "Cannot load library %s.";
inline constexpr const char *CannotFindFunction = "Cannot find function %s in %s.";
inline constexpr const char *UnsupportedPluginVersion = "Unsupported version of plug-in %s.";
inline constexpr const char *SamePluginGUID = "Plug-in %s has the same GUID as plug-in %s.";
inline constexpr const char *ErrorPluginLoading = "Error during plug-in's loading with error: %s";
inline constexpr const char *ErrorPluginsLoading = "Error during plug-ins' loading: \r\n";
inline constexpr const char *SomePluginsNotLoaded = "Some plug-ins may not be loaded.";
inline constexpr const char *PluginsAlreadyLoaded = "Plugins are already loaded.";
inline constexpr const char *NoPlugins = "There are no plugins.";
inline constexpr const char *NoEnhancedInfo = "Plugin contains no EnhancedInfo procedure.";
inline constexpr const char *LogLoadPlugins = "Load plugins...";
inline constexpr const char *PluginToolBarSuffix = " tool bar";

// Commands
inline constexpr const char *CategoryDBPlugins = "DBPlugins";
inline constexpr const char *ActLoadPlugins = "Load plug-ins";
inline constexpr const char *ActUnloadPlugins = "Unload plug-ins";
inline constexpr const char *ActShowLoadedPlugins = "Show loaded plug-ins...";
inline constexpr const char *ActUnExpandRows = "(Un)Expand visible cells";
inline constexpr const char *ActCopyDBGridAsHTML = "Copy grid to clipboard as HTML Table";
inline constexpr const char *ActCopyDBGridAsSimpleText = "Copy grid to clipboard as simple text";
inline constexpr const char *ActCopyDBGridAsInsert = "Copy grid to clipboard as INSERT commands...";
inline constexpr const char *ActCopyDBGridAsWordTable = "Copy grid to Word table (.docx)";
inline constexpr const char *ActCopyDBGridAsExcelSheet = "Copy grid as Excel sheet (.xlsx)";
inline constexpr const char *ActCopyWholeGridAsHTML = "Copy whole grid to clipboard as HTML";
inline constexpr const char *ActCopyWholeGridAsText = "Copy whole grid to clipboard as simple text";
inline constexpr const char *ActCopyTextGridAsHTML = "Copy selected text to clipboard as HTML";
inline constexpr const char *ActCopyTextGridAsText = "Copy selected text to clipboard as simple text";
inline constexpr const char *TableNameCaption = "Table name";
inline constexpr const char *TableNamePrompt = "Insert table name";
inline constexpr const char *ErrorDuringOperation = "Error during operation: ";
inline constexpr const char *CannotOpenWordTable = "Cannot open the Word document (.docx): no application opens it.";
inline constexpr const char *CannotOpenExcelSheet = "Cannot open the Excel workbook (.xlsx): no application opens it.";
inline constexpr const char *CannotWriteOfficeFile = "Cannot write %s.";

// Result tab
inline constexpr const char *NullValue = "<null>";
inline constexpr const char *SummaryRowNo = " ";
inline constexpr const char *SummaryName = "Name";
inline constexpr const char *SummaryType = "Type";
inline constexpr const char *SummaryLength = "Length";
inline constexpr const char *NotValidFloat = "'%s' is not a valid floating point value";
inline constexpr const char *NotValidDateTime = "'%s' is not a valid date and time";

// About box
inline constexpr const char *PagePlugins = "Plug-ins";
inline constexpr const char *PluginDescriptionColumn = "Plugin description";
inline constexpr const char *PluginFileNameColumn = "Filename";
inline constexpr const char *PluginEnhancedInfoButton = "Enhanced information...";
inline constexpr const char *PluginRow = "%s (version: %s)";

} // namespace msg

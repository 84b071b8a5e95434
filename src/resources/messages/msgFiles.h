#pragma once
// Texts of the files: opening, saving, reloading and closing documents, the check for files changed
// outside, the file properties window and the encoding menus.
namespace msg {

// File commands
inline constexpr const char *ActOpenFile = "Open...";
inline constexpr const char *ActSaveFile = "Save";
inline constexpr const char *ActSaveAs = "Save as...";
inline constexpr const char *ActSaveAll = "Save all";
inline constexpr const char *ActCloseFile = "Close file";
inline constexpr const char *ActCloseAll = "Close all";
inline constexpr const char *ActReloadFile = "Reload";
inline constexpr const char *ActSwapReadOnlyAttribute = "Swap ReadOnly attribute";
inline constexpr const char *ActCopyActualFileName = "Copy actual filename";
inline constexpr const char *ActShowFileProperties = "Show file properties...";
inline constexpr const char *ActWindowsLineBreak = "Window (DOS) - CRLF";
inline constexpr const char *ActUNIXLineBreak = "UNIX - LF";
inline constexpr const char *ActMacLineBreak = "Macintosh - CR";
inline constexpr const char *MenuLineBreaks = "Line breaks";
inline constexpr const char *MenuConvertText = "Convert text";
inline constexpr const char *MenuLoadedFiles = "Encoding of loaded files";
inline constexpr const char *CategorySpecial = "Special";

// Dialogs
inline constexpr const char *AllFilesFilter = "All files (*.*)|*.*";
inline constexpr const char *SaveFileTitlePrefix = "Save file ";
inline constexpr const char *SaveFileTitleSuffix = " as";

// Messages and questions ("File " + name + ... as the texts are put together)
inline constexpr const char *ErrorOccursPrefix = "An error occurs (";
inline constexpr const char *ErrorOccursSuffix = ").";
inline constexpr const char *FilePrefix = "File ";
inline constexpr const char *NotSavedSuffix = " is not saved. ";
inline constexpr const char *WantSaveNow = "Want you save them now?";
inline constexpr const char *ReloadPrefix = "Reload ";
inline constexpr const char *ReloadSuffix = " (all undo information will be lost)?";
inline constexpr const char *FileIsNotSaved = "File is not saved.";
inline constexpr const char *CannotSwapReadOnly = "Cannot swap Read-only attribute.";
inline constexpr const char *CannotOpenFileProperties = "Cannot open File properties dialog.";
inline constexpr const char *WasDeletedSuffix = " was deleted. Close edit window?";
inline constexpr const char *WasChangedSuffix1 = " was changed. Reaload (all undo/redo ";
inline constexpr const char *WasChangedSuffix2 = "informations will be lost)?";
inline constexpr const char *AskOpenLongLine =
    "File %s has a line of %s characters. The editor cannot show lines this long quickly: they will "
    "be shown broken into pieces, read-only, and the file cannot be saved from the editor. Open it anyway?";
inline constexpr const char *LongLinesBroken =
    "File %s has lines longer than %s characters. They are shown broken into pieces; the document is "
    "read-only and cannot be saved.";
inline constexpr const char *CannotSaveBrokenLines =
    "File %s is shown with its long lines broken into pieces and cannot be saved.";

// File properties window
inline constexpr const char *FilePropertiesCaption = "File properties";
inline constexpr const char *PropName = "Name:";
inline constexpr const char *PropFolder = "Folder:";
inline constexpr const char *PropLinkTarget = "Link to:";
inline constexpr const char *PropSize = "Size:";
inline constexpr const char *PropSizeValue = "%s bytes";
inline constexpr const char *PropModified = "Modified:";
inline constexpr const char *PropAccessed = "Accessed:";
inline constexpr const char *PropCreated = "Created:";
inline constexpr const char *PropOwner = "Owner:";
inline constexpr const char *PropPermissions = "Permissions:";
inline constexpr const char *PropReadOnly = "Read-only";
inline constexpr const char *ButtonClose = "Close";

} // namespace msg

#pragma once
// Texts of the documents: the edit control, the document tabs, the status bar and the edit commands.
namespace msg {

inline constexpr const char *ListIndexError = "List index out of bounds (%d)";
inline constexpr const char *TooMuchEndUpdate = "Too much of calling EndUpdate method.";
inline constexpr const char *UntitledCaption = "Untitled";
inline constexpr const char *NoFileNameSpecified = "[No filename specified]";
inline constexpr const char *NoFileOpen = "No file open.";
inline constexpr const char *BadRegularExpression = "Invalid regular expression: %s";

// Document commands
inline constexpr const char *ActNew = "New";
inline constexpr const char *ActNewWithoutHighlighting = "New without highlighting";
inline constexpr const char *ActEnhancedNew = "Enhanced new...";
inline constexpr const char *ActColumnBlock = "Column block";
inline constexpr const char *ActUndo = "&Undo";
inline constexpr const char *ActRedo = "Redo";
inline constexpr const char *ActCut = "Cu&t";
inline constexpr const char *ActCopy = "&Copy";
inline constexpr const char *ActPaste = "&Paste";
inline constexpr const char *ActDelete = "&Delete";
inline constexpr const char *ActSelectAll = "Select &All";
inline constexpr const char *CategoryFile = "File";
inline constexpr const char *CategoryEdit = "Edit";

// Enhanced new
inline constexpr const char *EnhancedNewCaption = "Enhanced new";
inline constexpr const char *NoHighlighter = "No highlighter";

} // namespace msg

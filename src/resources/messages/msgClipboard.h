#pragma once
// Texts of the multi-clipboard.
namespace msg {
inline constexpr const char *CatMultiClipboard = "MultiClipboard";
inline constexpr const char *ActInsertTextFromClipboardN = "Insert text from clipboard %d";
inline constexpr const char *ActInsertTextFromSelectedClipboard = "Insert text from selected clipboard";
inline constexpr const char *ActInsertTextFromSelectedClipboardHint = "Insert text from selected clipboard into active file";
inline constexpr const char *ActDeleteTextInSelectedClipboard = "Delete text in selected clipboard";
inline constexpr const char *ActClipboardViewerOnTop = "Always on top";
inline constexpr const char *ActShowClipboardViewer = "Show multiple clipboard viewer";
inline constexpr const char *MenuMultipleClipboards = "Multiple clipboards";
inline constexpr const char *ClipboardViewerCaption = "Clipboard";
inline constexpr const char *ClipboardChangedError = "ClipboardChanged error: ";
} // namespace msg

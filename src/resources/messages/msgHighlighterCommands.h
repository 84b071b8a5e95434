#pragma once
// Texts of the highlighter commands of the main window.
namespace msg {

inline constexpr const char *MenuNewWithHighlighter = "New with highlighter";

} // namespace msg

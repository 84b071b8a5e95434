#pragma once
// Texts of the workspace browser: the "Computer" page of the left panel.
namespace msg {

inline constexpr const char *CatComputerTreeView = "ComputerTreeView";
inline constexpr const char *ActDesktop = "Show Desktop";
inline constexpr const char *ActMyComputer = "Show My computer";
inline constexpr const char *ActHomeDirectory = "Show home directory";
inline constexpr const char *ActProjectDirectory = "Show project directory";
inline constexpr const char *ActTavlenDirectory = "Show Tavlen directory";
inline constexpr const char *ActSetDrive = "Select drive";
inline constexpr const char *ActRefreshComputerTreeView = "Refresh";
inline constexpr const char *ActShowComputerTreeView = "Computer tree view";
inline constexpr const char *ActShowComputerTreeViewHint = "Show or hide the tree of the computer's folders";
inline constexpr const char *WorkspaceUnknownLabel = "UNKNOWN LABEL";
inline constexpr const char *WorkspaceNotRegularFile = "%s is not a regular file and cannot be opened.";
inline constexpr const char *WorkspaceMissingFile = "%s does not exist.";

} // namespace msg

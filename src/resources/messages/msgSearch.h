#pragma once
// Texts of search and replace.
namespace msg {
inline constexpr const char *CatSearch = "Search";
inline constexpr const char *TextNotFound = "Text not found.";
inline constexpr const char *ActFind = "Find...";
inline constexpr const char *ActFindAndReplace = "Find and replace...";
inline constexpr const char *ActFindAgain = "Search again";
inline constexpr const char *ActFindAgainPrevious = "Search again (Previous)";
inline constexpr const char *ActSelectAndSearchForward = "Select and search forward";
inline constexpr const char *ActSelectAndSearchBackward = "Select and search backward";
inline constexpr const char *ActFindMatchingBracket = "Find matching bracked";
inline constexpr const char *SearchDialogCaption = "Search Text";
inline constexpr const char *ReplaceDialogCaption = "Replace text";
inline constexpr const char *SearchFor = "&Search for:";
inline constexpr const char *ReplaceWith = "&Replace with:";
inline constexpr const char *SearchOptions = "Options";
inline constexpr const char *SearchCaseSensitivity = "C&ase sensitivity";
inline constexpr const char *SearchWholeWords = "&Whole words only";
inline constexpr const char *SearchFromCursor = "Search from &cursor";
inline constexpr const char *SearchSelectedOnly = "Selected text &only";
inline constexpr const char *SearchRegularExpression = "Regular e&xpression";
inline constexpr const char *SearchDirection = "Direction";
inline constexpr const char *SearchForward = "&Forward";
inline constexpr const char *SearchBackward = "&Backward";
inline constexpr const char *ConfirmReplaceCaption = "Confirm replace";
inline constexpr const char *ConfirmReplaceQuestion = "Replace this occurence of ";
inline constexpr const char *ConfirmYes = "&Yes";
inline constexpr const char *ConfirmNo = "&No";
inline constexpr const char *ConfirmYesToAll = "Yes to &all";
} // namespace msg

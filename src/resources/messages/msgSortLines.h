#pragma once
// Texts of line sorting ("Sorting" and "Sorting..." of the wait window are in msgApp.h).
namespace msg {
inline constexpr const char *ActSort = "Sort...";
inline constexpr const char *AskSortWholeText = "Sort whole text?";
inline constexpr const char *SortDialogCaption = "Sorting";
inline constexpr const char *SortSimplePage = "Simple sort";
inline constexpr const char *SortExtendedPage = "Extended sort";
inline constexpr const char *SortAscending = "Ascending";
inline constexpr const char *SortDescending = "Descending";
inline constexpr const char *SortCaseSensitive = "Case sensitive";
inline constexpr const char *SortDeleteDuplicities = "Delete duplicities";
inline constexpr const char *SortPrimaryOrder = "Primary order";
inline constexpr const char *SortSecondaryOrder = "Secondary order";
inline constexpr const char *SortBeginColumn = "Begin column:";
inline constexpr const char *SortEndColumn = "End column:";
inline constexpr const char *SortUseSecondaryOrder = "Use secondary order";
} // namespace msg

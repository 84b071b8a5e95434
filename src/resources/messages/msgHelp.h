#pragma once
// Texts of the help commands and of the help runner.
namespace msg {

inline constexpr const char *ActHelpContents = "Contents";
inline constexpr const char *ActHelpContentsHint = "Contents of help";
inline constexpr const char *ActHelpIndex = "Index";
inline constexpr const char *ActHelpIndexHint = "Index of help";
inline constexpr const char *ActHelpSearch = "Search";
inline constexpr const char *ActHelpSearchHint = "Search in help";
inline constexpr const char *ActWhatsNew = "What's new";
inline constexpr const char *ActWhatsNewHint = "What's new in Tavlen";
inline constexpr const char *WhatsNewTopic = "Historie.htm";
inline constexpr const char *HelpFileMissing = "File %s doesn't exist.";
inline constexpr const char *HelpRunnerMissing = "File %s not exists.";
inline constexpr const char *HelpPleaseWait = "Please wait";
inline constexpr const char *HelpTopicRefused = "The help topic %s is not a page of the help.";
inline constexpr const char *HelpRunnerFailed = "The help could not be started: %s";

// The help runner's window.
inline constexpr const char *HrCaption = "Tavlen Help";
inline constexpr const char *HrContents = "Contents";
inline constexpr const char *HrIndex = "Index";
inline constexpr const char *HrSearch = "Search";
inline constexpr const char *HrSearchButton = "Find";
inline constexpr const char *HrNoMatches = "No page contains all the words.";
inline constexpr const char *HrUsage = "usage: HelpRunner <1-4> <help file> [topic]";
inline constexpr const char *HrCannotOpen = "Cannot open the help file %s.";

} // namespace msg

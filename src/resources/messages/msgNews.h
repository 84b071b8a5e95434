#pragma once
// Texts of the news from the web: the command, the window and its messages.
namespace msg {

inline constexpr const char *ActNewsFromWeb = "News from web";
inline constexpr const char *ActNewsFromWebHint = "News from web";
inline constexpr const char *CatHelp = "Help";
inline constexpr const char *NewsCaption = "News from web";
inline constexpr const char *NewsPrevious = "<< Previous";
inline constexpr const char *NewsNext = "Next >>";
inline constexpr const char *NewsClose = "Close";
inline constexpr const char *NewsReceiving = "Receiving data...";
inline constexpr const char *NewsReady = "Ready";
inline constexpr const char *NewsCommunicationError = "Communication error (%d).";
inline constexpr const char *NewsNoMessage = "No message";
inline constexpr const char *NewsNoDate = "No date";
inline constexpr const char *NewsBadFormat = "Bad news format.";
inline constexpr const char *NewsOldNews = "There is no news about Tavlen. Do you want to see old news?";
inline constexpr const char *NewsStillActive = "Connection is still active. Really close this window?";
inline constexpr const char *NewsAnotherThread = "Another thread is still running.";
inline constexpr const char *NewsAskCheck = "Do you want to check for news?";
inline constexpr const char *NewsLog = "News from web...";

} // namespace msg

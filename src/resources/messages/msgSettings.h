#pragma once
// Texts of the settings store and its files.
namespace msg {

inline constexpr const char *ActSaveSettingsNow = "Save settings now";
inline constexpr const char *ActSaveSettingsNowHint = "Save current settings";
inline constexpr const char *StreamReadError = "Stream read error";
inline constexpr const char *StreamWriteError = "Stream write error";
inline constexpr const char *CannotOpenFile = "Cannot open file %s: %s";
inline constexpr const char *ProxyPasswordNotStored =
    "The proxy password cannot be stored because no secret service (keyring) is available. "
    "It is kept until Tavlen ends; enter it again at the next start.";

} // namespace msg

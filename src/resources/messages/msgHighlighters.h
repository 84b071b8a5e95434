#pragma once
// Texts of the highlighter registry, its settings file and the file-to-highlighter database.
namespace msg {

inline constexpr const char *WrongHighlighterID = "Wrong ID of highlighter.";
inline constexpr const char *NotTavlenFileType = "Not file type of Tavlen.";
inline constexpr const char *UnknownHighlighterInConfig = "Unknown Highlighter in configuration file!";
inline constexpr const char *UnsupportedHighlighter = "Unsupported highlighter!";
inline constexpr const char *NoTavlenConfigFile = "No Tavlen configuration file";
inline constexpr const char *UnsupportedVersion = "Unsupported version";
inline constexpr const char *FileEndsEarly = "The file ends before its content does.";
inline constexpr const char *FilterAllFiles = "All files (*.*)|*.*";
inline constexpr const char *MvkSavedLog = "Settings in MVK file saved.";

// The "Change highlighter" submenu.
inline constexpr const char *MenuChangeHighlighter = "Change highlighter";
inline constexpr const char *MenuHighlighterDefault = "Default";
inline constexpr const char *MenuHighlighterNone = "None";
inline constexpr const char *MenuSQLWithDialect = "SQL with dialect";
inline constexpr const char *DialectStandard = "Standard";
inline constexpr const char *DialectInterbase6 = "Interbase 6";
inline constexpr const char *DialectMSSQL2000 = "MS SQL 2000";
inline constexpr const char *DialectMSSQL7 = "MS SQL 7";
inline constexpr const char *DialectOracle = "Oracle";
inline constexpr const char *DialectSybase = "Sybase";
inline constexpr const char *DialectIngres = "Ingres";
inline constexpr const char *DialectMySQL = "MySQL";

// Command names for the filter and description texts of the registry.
inline constexpr const char *CommandDefaultDescription = "Command %d";

} // namespace msg

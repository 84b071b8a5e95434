#pragma once
// Texts of the application shell: start-up, single instance, shut-down, log, shared windows.
namespace msg {

inline constexpr const char *AppTitle = "Tavlen";
inline constexpr const char *MainCaption = "Tavlen 4.7";
inline constexpr const char *SplashCaption = "Tavlen loading...";
inline constexpr const char *FileNotExistsPrefix = "File ";
inline constexpr const char *FileNotExistsSuffix = " not exists.";
inline constexpr const char *LogHeader = "Tavlen Log file created at ";
inline constexpr const char *BadEncodingMode =
    "FormActivate: not support selected File code page, please contact author.";
inline constexpr const char *AskRegisterProjectExt =
    "Do you want to register %s (Tavlen's projects) extension for Tavlen?\r\n"
    "(Registration can be made any time in Main settings dialog, page System.)";
inline constexpr const char *AskNewsFirstTime =
    "If you have internet connection, you can receive actual news from author. Do you want set up it "
    "now (you can set up it in Settings dialog later or check news immediately in menu Help, item "
    "News from web)?";
inline constexpr const char *NoDisplay =
    "Tavlen needs a graphical display. Without one, run it as: xvfb-run -a ./tavlen.sh";

// Menus
inline constexpr const char *MenuFile = "File";
inline constexpr const char *MenuEdit = "Edit";
inline constexpr const char *MenuSearch = "Search";
inline constexpr const char *MenuView = "View";
inline constexpr const char *MenuProject = "Project";
inline constexpr const char *MenuCompile = "Compile";
inline constexpr const char *MenuSpecial = "Special";
inline constexpr const char *MenuPlugins = "Plugins";
inline constexpr const char *MenuSettings = "Settings";
inline constexpr const char *MenuHelp = "Help";
inline constexpr const char *MenuBlockOperations = "Block Operations";

// Dialog buttons
inline constexpr const char *ButtonOK = "OK";
inline constexpr const char *ButtonCancel = "Cancel";

// Panels
inline constexpr const char *PageProject = "Project";
inline constexpr const char *PageComputer = "Computer";
inline constexpr const char *PageOutput = "Output";
inline constexpr const char *PageBookmarks = "Bookmarks";

// Actions of the shell
inline constexpr const char *ActQuit = "Exit";
inline constexpr const char *ActQuitHint = "Exit this application";
inline constexpr const char *ActAlwaysOnTop = "Always on top";

// Wait window
inline constexpr const char *SortWaitCaption = "Sorting";
inline constexpr const char *SortWaitLabel = "Sorting...";

// Files
inline constexpr const char *CannotReadFile = "Cannot read file %s: %s";
inline constexpr const char *CannotWriteFile = "Cannot write to file %s: %s";
inline constexpr const char *FileTooLarge = "File %s is too large to be opened.";
inline constexpr const char *NotRegularFile = "%s is not a regular file (a folder, device or pipe): it cannot be opened.";
inline constexpr const char *CannotWriteFolder = "Cannot write to folder %s: %s";
inline constexpr const char *PreviousContentKept = "Cannot write to file %s: %s. Its previous content is kept in %s.";

// Action log
inline constexpr const char *ActionLogPrefix = "Application.OnActionExecute: ";

} // namespace msg

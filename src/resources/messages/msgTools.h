#pragma once
// Texts of the external tools: the command runner, its wait window, the output window and the
// error-log analyzer modules.
namespace msg {

// Command runner
inline constexpr const char *WaitingCaption = "Compiling/Running";
inline constexpr const char *WaitingRunning = "Running: ";
inline constexpr const char *WaitingTerminate = "Terminate";
inline constexpr const char *WaitingDontWait = "Don't wait";
inline constexpr const char *NoCompilingData = "No compiling data for this file type (";
inline constexpr const char *NoCompilingDataEnd = ").";
inline constexpr const char *CannotSaveSelection = "Warning: Cannot save text into ";
inline constexpr const char *BadCommandNumber = "Bad command number in RunCommand method.";
inline constexpr const char *SystemError = "System Error.  Code: %d.\r\n%s";
inline constexpr const char *ProcessIsRunning = "Can't perform this operation when process is running";
inline constexpr const char *EmptyCommandLine = "The command line is empty.";
inline constexpr const char *CompileFailedNoRun = "Compiling failed (exit code %d): the program was not run.";
inline constexpr const char *LogCut = "[Tavlen: the log was cut after %d bytes]";

// Compile menu
inline constexpr const char *ActSetMainFile = "Set current file as default";
inline constexpr const char *ActClearMainFile = "Clear default file %s";
inline constexpr const char *ActOpenMainFile = "Open default file";
inline constexpr const char *ActCompile = "Compile";
inline constexpr const char *ActRun = "Run";
inline constexpr const char *ActCompileAndRun = "Compile && Run";
inline constexpr const char *CategoryCompile = "Compile";

// Output window
inline constexpr const char *ActShowHideOutput = "Extended window";
inline constexpr const char *ActToggleWindows = "Toggle edit/Extended window";

// Analyzer modules
inline constexpr const char *CannotLoadLibrary = "Cannot load library.";
inline constexpr const char *NoGetCapability = "Cannot find function GetCapability().";
inline constexpr const char *WrongDllVersion = "Wrong version of DLL file.";
inline constexpr const char *NoGetXYOfFirstError = "Cannot find function GetXYOfFirstError().";
inline constexpr const char *ListModeUnsupported =
    "The analyzer module asks for the log as a list object; only modules that take the log as text are supported.";
inline constexpr const char *AnalyzerCrashed = "The analyzer module %s failed while reading the log (%s).";
inline constexpr const char *AnalyzerHelperMissing = "The analyzer helper program cannot be started: %s";

// Window and view commands
inline constexpr const char *ActNextWindow = "Next window";
inline constexpr const char *ActPreviousWindow = "Previous window";
inline constexpr const char *ActWindowList = "Window List...";
inline constexpr const char *ActGoToLineNumber = "Go to line number...";
inline constexpr const char *ActShowHideRuler = "Ruler";
inline constexpr const char *ActShowSpecialChars = "Special chars";
inline constexpr const char *NoOpenedFile = "There is no opened file.";
inline constexpr const char *WindowListCaption = "Window List";
inline constexpr const char *WindowListName = "Name";
inline constexpr const char *WindowListPath = "File path";
inline constexpr const char *GoToLineCaption = "Go to line number";
inline constexpr const char *GoToLinePrompt = "Enter line number:";

// Tool bars: the "Show" commands and the bars' titles
inline constexpr const char *CategoryShow = "Show";
inline constexpr const char *MenuShowToolBars = "Show";
inline constexpr const char *ActShowFiles = "File tool bar";
inline constexpr const char *ActShowEdits = "Edit tool bar";
inline constexpr const char *ActShowHelp = "Help tool bar";
inline constexpr const char *ActShowSearch = "Search tool bar";
inline constexpr const char *ActShowCompile = "Compile tool bar";
inline constexpr const char *ActShowConnection = "Connection tool bar";

// The bookmark list and the "Pages" submenu of the document's context menu
inline constexpr const char *BookmarkColFileName = "File name";
inline constexpr const char *BookmarkColLineColumn = "Line/Column";
inline constexpr const char *BookmarkColNumber = "Num";
inline constexpr const char *BookmarkColFullName = "Full file name";
inline constexpr const char *BookmarkLineColumn = "%d/%d";
inline constexpr const char *MenuPages = "Pages";

} // namespace msg

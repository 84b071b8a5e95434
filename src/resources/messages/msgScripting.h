#pragma once
// Texts of the script host, the JScript engine and the console script host.
namespace msg {

// Script objects
inline constexpr const char *ScriptTypeMismatch = "Type mismatch";
inline constexpr const char *ScriptOverflow = "Overflow";
inline constexpr const char *ScriptCannotCreateObject = "Automation server can't create object";
inline constexpr const char *ScriptObjectNotSupported = "Object doesn't support this property or method: '%s'";
inline constexpr const char *ScriptWrongArgumentCount = "Wrong number of arguments or invalid property assignment: '%s'";

// Host
inline constexpr const char *AddInterfaceOutsideEvent =
    "AddInterface can be called only from OnAddInterfaces event handler.";
inline constexpr const char *AddNameItemOutsideEvent =
    "AddNameItem can be called only from OnAddNameItens event handler.";
inline constexpr const char *CannotAddNameItem = "Cannot add NameItem %s.";
inline constexpr const char *UnknownScriptEngine = "Unknown script engine.";
inline constexpr const char *UnableToInitEngine = "Unable to initialize scripting engine. Error: %s";
inline constexpr const char *EngineNotPrepared = "The script engine could not be prepared.";
inline constexpr const char *VBScriptNotAvailable = "The VBScript engine is not part of this build.";
inline constexpr const char *EngineBusy = "The script engine cannot be replaced while a script is running.";
inline constexpr const char *MethodNotFound = "The method %s was not found in the script...";
inline constexpr const char *ScriptErrorReport = "File: %s\r\nDescription: %s\r\nLine: %d\r\nColumn %d";

// JScript
inline constexpr const char *JScriptCompilationError = "JScript compilation error";
inline constexpr const char *JScriptRuntimeError = "JScript runtime error";
inline constexpr const char *ScriptTimedOut = "The script was stopped because it ran longer than %d seconds.";
inline constexpr const char *ScriptStopped = "The script was stopped.";
inline constexpr const char *ScriptNamedItemUndefined = "'%s' is undefined";

// Console host
inline constexpr const char *ConsoleUsage =
    "Usage: tavlen-script [//T:seconds] script.vbs|script.js [arguments...]\n"
    "Runs the script with the WScript object; calls its Main function when it defines one.\n"
    "  //T:seconds  stops the script after that many seconds (default: no limit)";
inline constexpr const char *ConsoleCannotRead = "Cannot read the script file %s.";
inline constexpr const char *ConsoleUnknownType = "Unknown script type of %s: use a .vbs or a .js file.";
inline constexpr const char *ConsoleBadOption = "Unknown option %s.";
inline constexpr const char *ConsoleErrorFile = "File: %s";
inline constexpr const char *ConsoleErrorDescription = "Description: %s";
inline constexpr const char *ConsoleErrorLine = "Line: %d";
inline constexpr const char *ConsoleErrorColumn = "Column %d";
inline constexpr const char *ConsoleArgumentRange = "Subscript out of range";
inline constexpr const char *ConsoleInputPastEnd = "Input past end of file";
inline constexpr const char *ConsoleButtonsOK = "[OK]";
inline constexpr const char *ConsoleButtonsOKCancel = "[O]K / [C]ancel";
inline constexpr const char *ConsoleButtonsAbortRetryIgnore = "[A]bort / [R]etry / [I]gnore";
inline constexpr const char *ConsoleButtonsYesNoCancel = "[Y]es / [N]o / [C]ancel";
inline constexpr const char *ConsoleButtonsYesNo = "[Y]es / [N]o";
inline constexpr const char *ConsoleButtonsRetryCancel = "[R]etry / [C]ancel";

} // namespace msg

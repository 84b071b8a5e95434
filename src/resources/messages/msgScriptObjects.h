#pragma once
// Texts of the script object model, the script actions and menus and the stored script values.
namespace msg {

// Stored values
inline constexpr const char *VariableExists = "Variable '%s' already exists.";
inline constexpr const char *VariableUnknown = "Variable '%s' is unknown.";
inline constexpr const char *ConstantExists = "Constant '%s' already exists.";
inline constexpr const char *ConstantUnknown = "Constant '%s' is unknown.";
inline constexpr const char *WrongNumberOfLines = "Wrong nubmer of lines in file %s.";
inline constexpr const char *MemoryLineBreak =
    "The name or value '%s' contains a line break, which the file of script values cannot hold.";

// Object model
inline constexpr const char *MethodNotEnabled = "Method %s is not enabled at this moment.";
inline constexpr const char *UnknownHighlighter = "Unknown highlighter.";
inline constexpr const char *ReadOnlyFlag = "The actual file has read only flag.";
inline constexpr const char *NotHTMLColor = "%s is not HTMLColor.";
inline constexpr const char *NotValidInteger = "'%s' is not a valid integer value";
inline constexpr const char *PartNotAvailable = "%s is not available in this build: %s is missing.";
inline constexpr const char *PartProjectTree = "the project tree";
inline constexpr const char *PartHelpRunner = "the help runner";
inline constexpr const char *PartCommandRunner = "the command runner";
inline constexpr const char *PartOutputPage = "the output page";

// Actions and menus
inline constexpr const char *ActionMustHaveName = "Action must have name.";
inline constexpr const char *ActionExists = "Action with name '%s' already exists.";
inline constexpr const char *ActionDoesNotExist = "Action with name '%s' does not exist.";
inline constexpr const char *CannotCreateAction = "Cannot create action: %s";
inline constexpr const char *MenuItemMustHaveName = "Menu item must have name.";
inline constexpr const char *MenuItemExists = "Menu item named %s already exists.";
inline constexpr const char *MenuItemDoesNotExist = "Menu item named %s does not exists.";
inline constexpr const char *ActionNamedDoesNotExist = "Action named %s does not exists.";
inline constexpr const char *AppMainMenuOnce = "AppMainMenu can be set only once.";
inline constexpr const char *InvalidComponentName = "'%s' is not a valid component name.";

// Running scripts in the window
inline constexpr const char *CannotLoadScripting = "Cannot load scripting engine: %s";
inline constexpr const char *WrongScriptExtension =
    "Scripting file must have .JS (JScript) or .VBS (Visual Basic Script) extension.";
inline constexpr const char *EditedScriptNotSaved = "Edited script is not saved. Save now?";
inline constexpr const char *FunctionNameCaption = "Function name";
inline constexpr const char *FunctionNamePrompt = "Enter function name";
inline constexpr const char *ActRunScript = "Run script";
inline constexpr const char *ActRunScriptHint = "Run script in actual edit";
inline constexpr const char *ActStopScript = "Stop script";
inline constexpr const char *ActStopScriptHint = "Stop the running script";
inline constexpr const char *ScriptsMenu = "Scripts";
inline constexpr const char *ScriptUpdateFailed =
    "The update function %s of the script action %s failed; it is not run again until its script file changes.\n\n%s";
inline constexpr const char *EditorBatchUsage =
    "Usage: tavlen-script --editor script.vbs|script.js [files...]\n"
    "Opens the files in the editor without a window, runs the script's Main with every editor\n"
    "object and ends; unsaved changes are dropped.";

} // namespace msg

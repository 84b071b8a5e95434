#pragma once
// Texts of the project model and the project file.
namespace msg {

inline constexpr const char *ProjectGroupName = "Tavlen Project group";
inline constexpr const char *ProjectSavingError = "Error during project's saving: ";
inline constexpr const char *ProjectCreatingError = "Error during creating project: ";
inline constexpr const char *ProjectUnsupportedVersion = "Unsupported version of project file.";
inline constexpr const char *ProjectNotAProjectFile = "The file is not a Tavlen project file (its root element is not \"project\").";
inline constexpr const char *ProjectForbiddenDtd =
    "The project file declares entities or refers to an external document type; such files are not read.";
inline constexpr const char *ProjectFileTooLarge = "The project file \"%s\" is too large (%d MB at most).";
inline constexpr const char *ProjectCannotOpen = "Cannot open file \"%s\". %s";
inline constexpr const char *ProjectNoFileName = "The project has no file name.";
inline constexpr const char *ProjectXmlError = "%s (line %d, column %d)";
inline constexpr const char *ProjectXmlUnknownError = "The project file is not well-formed XML.";
inline constexpr const char *ProjectXmlWriteError = "The project could not be converted to XML.";
inline constexpr const char *ListIndexOutOfBounds = "List index out of bounds (%d)";

// The project tree, the project operations and their commands.
inline constexpr const char *OtherFilesNode = "Other files";
inline constexpr const char *ProjectEmptyFileWithoutEditor = "Cannot add empty file to the project without edit control.";
inline constexpr const char *ProjectCannotFindFile = "Cannot find project file ";
inline constexpr const char *ActNewProject = "New project...";
inline constexpr const char *ActNewProjectHint = "Create new project";
inline constexpr const char *ActOpenProject = "Open project...";
inline constexpr const char *ActOpenProjectHint = "Open project";
inline constexpr const char *ActSaveProject = "Save project";
inline constexpr const char *ActSaveProjectHint = "Save project";
inline constexpr const char *ActSaveProjectAs = "Save project as...";
inline constexpr const char *ActSaveProjectAsHint = "Save project as";
inline constexpr const char *ActCloseProject = "Close project";
inline constexpr const char *ActCloseProjectHint = "Close project";
inline constexpr const char *ActRenameProject = "Rename project...";
inline constexpr const char *ActRenameProjectHint = "Rename project";
inline constexpr const char *ActInsertOpenedFilesToNewProject = "Insert opened files to the new project...";
inline constexpr const char *ActInsertOpenedFilesToNewProjectHint = "Make new project composed from opened files";
inline constexpr const char *ActProjectInformation = "Project's informations...";
inline constexpr const char *ActProjectInformationHint = "Project's informations";
inline constexpr const char *ActShowHideProjectView = "Project tree view";
inline constexpr const char *ActShowHideProjectViewHint = "Show/Hide Project tree view";
inline constexpr const char *ActSwitchTo = "Switch to";
inline constexpr const char *ActSwitchToHint = "Switch to file";
inline constexpr const char *ActMoveFileToProject = "Move file to project";
inline constexpr const char *ActDeleteFileFromProject = "Delete file from project";
inline constexpr const char *ActMoveAllFromOtherFilesToProject = "Move all from Other files to project";
inline constexpr const char *ActProjectSettings = "Project settings...";
inline constexpr const char *ActProjectsCommands = "Project's commands...";
inline constexpr const char *ActProjectsCommandsHint = "Project's commands";
inline constexpr const char *ActToDoList = "ToDo List...";
inline constexpr const char *ActToDoListHint = "Show ToDo List";
inline constexpr const char *ActSortByName = "Name";
inline constexpr const char *ActSortByExtension = "Extension";
inline constexpr const char *ActSortByDateTime = "Date and time";
inline constexpr const char *MenuSortBy = "Sort by";
inline constexpr const char *CategoryProject = "Project";
inline constexpr const char *NewProjectCaption = "New project";
inline constexpr const char *NewProjectPrompt = "Enter the project's name:";
inline constexpr const char *NewProjectDefaultName = "New project ";
inline constexpr const char *RenameProjectCaption = "Rename project";
inline constexpr const char *RenameProjectPrompt = "Enter new project name:";
inline constexpr const char *ProjectFilter = "Tavlen project file (*.tvp)|*.tvp";
inline constexpr const char *ProjectPrefix = "Project ";
inline constexpr const char *ProjectDoesNotExist = " doesn't exist.";
inline constexpr const char *ProjectWasChanged = " was changed. ";
inline constexpr const char *WantSaveItNow = "Do you want save it now?";
inline constexpr const char *SaveProjectTitlePrefix = "Save project ";
inline constexpr const char *SaveProjectTitleSuffix = " as";
inline constexpr const char *ProjectSavedSuffix = " saved.";
inline constexpr const char *WorkingDirectoryMissing = "Warning: Directory defined in project settings as working doesn't exist.";
inline constexpr const char *ProjectInformation =
    "Project name: %s\nProject filename: %s\nCreated at: %s\nCreated by: %s\nLast edited at: %s\n"
    "Last edited by: %s\nWorking time: %d day(s) %d hour(s) %d minute(s) %d second(s)";
inline constexpr const char *UnknownDate = "(unknown)";

// The project settings and the project commands.
inline constexpr const char *ProjectSettingsCaption = "Project settings";
inline constexpr const char *DefaultDirectoryGroup = "Default directory";
inline constexpr const char *DefaultDirectoryNone = "None";
inline constexpr const char *DefaultDirectoryProjectFile = "Defined by project file location";
inline constexpr const char *DefaultDirectoryUser = "User:";
inline constexpr const char *ProjectDirectoryChooser = "Project directory";
inline constexpr const char *DefaultHighlighterGroup = "Default highlighter";
inline constexpr const char *DependsOnMainSettings = "Depends on main settings";
inline constexpr const char *NoHighlighterEntry = "No highlighter";
inline constexpr const char *ProjectsCommandsCaption = "Project's commands";
inline constexpr const char *ColumnName = "Name";
inline constexpr const char *ColumnCommand = "Command";
inline constexpr const char *ButtonAdd = "Add...";
inline constexpr const char *ButtonEdit = "Edit...";
inline constexpr const char *ButtonRemove = "Remove...";
inline constexpr const char *AskDeleteCommandPrefix = "Do you really want to delete '";
inline constexpr const char *AskDeleteCommandSuffix = "' command?";
inline constexpr const char *CommandPropertiesCaption = "Command properties";
inline constexpr const char *CommandNameLabel = "Name:";
inline constexpr const char *CommandLineLabel = "Command:";

// The to-do list.
inline constexpr const char *ToDoListCaptionPrefix = "ToDo List - ";
inline constexpr const char *ToDoColumnActionItem = "Action Item";
inline constexpr const char *ToDoColumnPriority = "Priority";
inline constexpr const char *ToDoColumnCategory = "Category";
inline constexpr const char *ToDoColumnCreatedAt = "Created at";
inline constexpr const char *ToDoColumnDoneAt = "Done at";
inline constexpr const char *ToDoStatus = "%d items (%d hidden)";
inline constexpr const char *ActNewToDoItem = "New ToDo Item...";
inline constexpr const char *ActNewToDoItemHint = "New ToDo Item";
inline constexpr const char *ActEditToDoItem = "Edit ToDo Item...";
inline constexpr const char *ActEditToDoItemHint = "Edit ToDo Item";
inline constexpr const char *ActDeleteToDoItem = "Delete ToDo Item...";
inline constexpr const char *ActDeleteToDoItemHint = "Delete ToDo Item";
inline constexpr const char *ActSetDone = "Done";
inline constexpr const char *ActSetDoneHint = "Set action as (not) done";
inline constexpr const char *ActShowCompletedItems = "Show completed ToDo Items";
inline constexpr const char *NewToDoItemCaption = "New ToDo item";
inline constexpr const char *EditToDoItemCaption = "Edit ToDo item";
inline constexpr const char *ToDoTextLabel = "Text:";
inline constexpr const char *ToDoPriorityLabel = "Priority:";
inline constexpr const char *ToDoCategoryLabel = "Category:";
inline constexpr const char *ToDoDoneCheck = "Done";
inline constexpr const char *ToDoTextEmpty = "Text of ToDo item cannot be empty.";
inline constexpr const char *AskDeleteToDoItem = "Do you really want to delete selected ToDo item?";

// Recent files and projects.
inline constexpr const char *MenuReopen = "Reopen";
inline constexpr const char *RecentlyUsedAppName = "Tavlen";

} // namespace msg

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

} // namespace msg

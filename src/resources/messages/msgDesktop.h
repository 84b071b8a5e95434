#pragma once
// Texts of the registration with the desktop.
namespace msg {

inline constexpr const char *CannotRegisterExtension = "Cannot register extension: ";
inline constexpr const char *ContextMenuCaption = "Edit with &Tavlen";
inline constexpr const char *RegistrationFailed = "Registration with the desktop failed: %s";
inline constexpr const char *RegistrationDone = "Tavlen is registered with the desktop.";
inline constexpr const char *ProjectTypeName = "TavlenProject";

} // namespace msg

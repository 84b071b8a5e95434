#pragma once
// Texts of crash recovery: the offer to restore the documents of a session that did not end.
namespace msg {

inline constexpr const char *RecoveryQuestion =
    "Tavlen did not shut down properly last time. %d unsaved document(s) can be restored:\n%s\n\n"
    "Restore them? (No discards them.)";
inline constexpr const char *RecoveryItem = "%s (%s)";

} // namespace msg

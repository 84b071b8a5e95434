#pragma once
// Registering the program with the desktop from the settings dialogs and the start-up question:
// the "Edit with Tavlen" entry, the project extension and the languages' checked masks. Failures
// are reported; the desktop's databases are refreshed after a change.
class TMyHighlighter;

namespace desktopcommands {

// Each returns whether everything asked for was registered.
bool RegisterContextMenu();
bool RegisterProjectExtension();
// The checked masks of the entry's working copy, in order; a mask that cannot be registered is
// reported with "Cannot register extension: " and the next one is tried.
bool RegisterExtensions(const TMyHighlighter &entry);

} // namespace desktopcommands

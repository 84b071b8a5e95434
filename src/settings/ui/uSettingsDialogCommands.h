#pragma once
// The settings dialogs in the main window: "Main settings...", "Extensions..." and
// "Change font..." in the Settings menu, and what the open documents and windows do when the
// settings were applied.
#include <QObject>

#include <functional>

class TAction;
class TDocumentAccess;
class TMyHighlighter;
class TWindowServices;

// What applying the settings reaches beyond the documents; the window fills it.
struct TSettingsApplyTargets {
    std::function<void()> ClipboardSettings; // the clipboard store's capacity and duplicates switch
    std::function<void()> AfterExtensions;   // the tab-change handler, so user commands follow
    std::function<void()> RegisterContextMenu;
    std::function<void()> RegisterProjectExtension;
    std::function<void(TMyHighlighter &)> RegisterExtensions;
    std::function<void(const QString &topic)> Help;
};

class TSettingsDialogCommands : public QObject {
    Q_OBJECT
public:
    TSettingsDialogCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);

    TSettingsApplyTargets Targets;

    // Opens the settings dialog: 0 on the page "News from Web", -1 on "Main edit functions".
    void ShowSettings(int page);
    void actExtensionsSettingsExecute();
    void actChangeFontDialogExecute();
    // The settings dialog stored its values: documents, tabs and clipboards take them.
    void SettingsApplied();

    TAction *actSettings = nullptr;
    TAction *actExtensionsSettings = nullptr;
    TAction *actChangeFontDialog = nullptr;

private:
    TWindowServices &m_window;
    TDocumentAccess &m_documents;
};

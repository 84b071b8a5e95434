#pragma once
// The commands of the settings store in the Settings menu.
#include <QObject>

#include <functional>

class TAction;
class TActionList;
class TSettingsHost;

// Writers of files that other parts of the program own; unset ones are skipped.
struct TSaveSettingsHooks {
    std::function<void()> SaveHighlighterSettings; // the highlighter settings file
    std::function<void()> SaveFileHighlighterDB;   // the file-to-highlighter database
};

class TSettingsCommands : public QObject {
    Q_OBJECT
public:
    // Adds actSaveSettingsNow to the list.
    TSettingsCommands(TActionList &actions, TSettingsHost &host, QObject *parent = nullptr);

    TSaveSettingsHooks Hooks;
    TAction *actSaveSettingsNow = nullptr;

    // Writes the highlighter settings, the settings file, the string lists (kept) and the
    // file-to-highlighter database, in this order. A failure of the first two or the last is
    // ignored; a failure of the string lists throws, and the database is then not written.
    void actSaveSettingsNowExecute();

private:
    TSettingsHost &m_host;
};

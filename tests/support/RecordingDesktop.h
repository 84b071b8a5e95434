#pragma once
// A desktop for tests: records what the program hands to the desktop instead of starting a
// browser or a file manager on the test machine. Installed for the lifetime of the scope.
#include "core/uDesktop.h"

#include <QStringList>

class TRecordingDesktop : public TDesktop {
public:
    QStringList Opened;   // addresses and files, in order (files as file: URLs)
    int Refreshes = 0;
    bool Succeeds = true; // what OpenUrl/OpenFile answer

    bool OpenUrl(const QUrl &url) override
    {
        Opened << url.toString();
        return Succeeds;
    }
    bool OpenFile(const QString &path) override
    {
        Opened << QUrl::fromLocalFile(path).toString();
        return Succeeds;
    }
    void RefreshDatabases() override { ++Refreshes; }
};

class TDesktopScope {
public:
    TDesktopScope()
    {
        auto desktop = std::make_unique<TRecordingDesktop>();
        m_desktop = desktop.get();
        m_previous = InstallDesktop(std::move(desktop));
    }
    ~TDesktopScope() { InstallDesktop(std::move(m_previous)); }
    TDesktopScope(const TDesktopScope &) = delete;
    TDesktopScope &operator=(const TDesktopScope &) = delete;
    TRecordingDesktop *operator->() { return m_desktop; }
    TRecordingDesktop &operator*() { return *m_desktop; }

private:
    TRecordingDesktop *m_desktop;
    std::unique_ptr<TDesktop> m_previous;
};

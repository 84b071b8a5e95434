#pragma once
// The help in the main window: "Contents" (F1), "Index", "Search" and "What's new" at the top of
// the Help menu, the one help runner of the program, and the help topics of the dialogs.
#include <QObject>

class TAction;
class THelpInterface;
class TWindowServices;

class THelpCommands : public QObject {
    Q_OBJECT
public:
    // The runner and the help file come from the program's folder table.
    THelpCommands(TWindowServices &window, QObject *parent = nullptr);
    ~THelpCommands() override;

    THelpInterface &Interface() const { return *m_help; }

    TAction *actHelpContents = nullptr;
    TAction *actHelpIndex = nullptr;
    TAction *actHelpSearch = nullptr;
    TAction *actWhatsNew = nullptr;

private:
    void waiting(bool on);

    TWindowServices &m_window;
    THelpInterface *m_help;
    class TfrmSortWait *m_wait = nullptr;
};

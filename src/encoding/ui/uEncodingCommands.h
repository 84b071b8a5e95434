#pragma once
// The sixteen commands that convert the selected text (or the whole document) between the Czech
// character sets, the six commands that choose the encoding mode by which files are read and
// written (the window's encoding mode and the one pending for the next start), and the status bar
// panel that shows the encoding of the current document and offers the six commands.
#include <QObject>

#include <memory>

class TAction;
class TDocumentAccess;
class TfrmSortWait;
class TWindowServices;
class QMenu;
class QToolButton;
class QWidget;

// The wait window "Converting" of whole-text conversions: shown (with the main window disabled
// and the wait cursor) from construction until Close or destruction, also when an error ends the
// conversion. With `show` false it does nothing. The second form names another task (reading a
// file that needs no conversion).
class TConvertingWait {
public:
    TConvertingWait(bool show, QWidget *window);
    TConvertingWait(bool show, QWidget *window, const QString &caption, const QString &label);
    ~TConvertingWait();
    TConvertingWait(const TConvertingWait &) = delete;
    TConvertingWait &operator=(const TConvertingWait &) = delete;
    void Close();

private:
    std::unique_ptr<TfrmSortWait> m_wait;
    QWidget *m_window = nullptr;
};

class TEncodingCommands : public QObject {
    Q_OBJECT
public:
    TEncodingCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);

    void actConvertExecute(TAction &action);
    void actWhatWithLoadedFilesExecute(TAction &action);
    // Checks the action of the mode in force; a mode outside 0..5 shows the start-up message and
    // checks none.
    void CheckEncodingMode();
    // Checks the action of the encoding mode (none for an unknown mode).
    void UpdateModeChecks();

    // The status bar panel: the encoding the current document is read and written in (the
    // window's mode without a document); a click opens the menu of the six modes.
    QToolButton *StatusPanel() const { return m_statusPanel; }
    void UpdateStatusPanel();
    QMenu *miLoadedFiles() const { return m_modeMenu; }

private:
    void watchDocuments();
    QMenu *m_modeMenu = nullptr;
    QToolButton *m_statusPanel = nullptr;

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
};

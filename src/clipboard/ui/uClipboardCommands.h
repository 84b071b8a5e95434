#pragma once
// The multi-clipboard in the main window: the store of the numbered clipboards, collecting from
// the system clipboard (or only from the editor's Copy and Cut), the ten insert commands
// (Shift+Ctrl+Alt+0..9), the viewer window and its commands.
#include "clipboard/ui/ufrmClipboard.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TAction;
class TClipboards;
class TDocumentAccess;
class TWindowServices;


class TClipboardCommands : public QObject {
    Q_OBJECT
public:
    TClipboardCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TClipboardCommands() override;

    // The start sequence's step: the store with the capacity and duplicates switch of the settings,
    // and the watch on the system clipboard.
    void CreateClipboards();
    // The settings changed: the new capacity and duplicates switch apply at once.
    void ApplySettings();
    // Null before CreateClipboards.
    TClipboards *Clipboards() const { return m_clipboards.get(); }
    TfrmClipboard *Viewer() const { return m_viewer; }

    // The system clipboard's text changed.
    void ClipboardChanged();
    // Inserts the text of a slot at the caret of the current document, replacing the selection.
    void InsertText(int slot);
    void ShowClipboardViewer();

private:
    void createActions();
    void addFromClipboard();
    void refillVisibleViewer();
    int selectedRow() const;

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    std::unique_ptr<TClipboards> m_clipboards;
    QPointer<TfrmClipboard> m_viewer;
};

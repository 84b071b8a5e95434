#pragma once
// The script objects that work on the editor's windows: Editor with its EditControl (and that
// object's two Lines), Actions, Menu and SecretClass. The main window gives them what they need
// through TScriptEditorHost. An EditControl follows its edit control through a guarded pointer:
// once the document is closed every member answers "There is no opened file.".
#include "editor/uEnhancedSynEdit.h"
#include "scripting/objects/uScriptObjects.h"

#include <QPointer>

class TAction;
class TInterfaceClass;

class TScriptEditorHost : public TScriptObjectHost {
public:
    virtual TInterfaceClass &Interface() = 0;
    // The active document's edit control (null without one).
    virtual TEnhancedSynEdit *ActiveEdit() = 0;
    // The file name the document record keeps (empty for an untitled document).
    virtual QString FileNameOf(TEnhancedSynEdit *edit) = 0;
    // The registry short name of the document's highlighter (first part of a combined one).
    virtual QString HighlighterNameOf(TEnhancedSynEdit *edit) = 0;
    // A main-window command by name (null when the program has none).
    virtual TAction *Command(const QString &name) = 0;
    // Opens a new untitled document with the highlighter of that short name; false when none has it.
    virtual bool NewFileWithHighlighter(const QString &shortName) = 0;
    virtual bool OpenFile(const QString &fileName) = 0;
    virtual bool OpenProject(const QString &fileName);
    virtual bool LoadFileToOutputWindow(const QString &fileName);
    // The simple word-wrap switch (the open project's, else the setting).
    virtual bool WordWrap() = 0;
    virtual void SetWordWrap(bool wrap) = 0;
    // The application's busy cursor (the host takes it back after every run).
    virtual void SetWaitCursor(bool waiting) = 0;
};

// The lines of an edit control, guarded against its destruction; writes to a read-only document
// are refused.
class TEditLineSource : public TScriptLineSource {
public:
    void SetEdit(TEnhancedSynEdit *edit) { m_edit = edit; }
    QString Unusable(bool write) const override;
    int Count() const override;
    QString Get(int index) const override;
    QStringList All() const override;
    void Replace(const QStringList &lines) override;
    QByteArray LineBreak() const override;

private:
    QPointer<TEnhancedSynEdit> m_edit;
};

class TEditControl : public TTavlenAutoObject {
public:
    explicit TEditControl(TScriptEditorHost &host);
    void SetEdit(TEnhancedSynEdit *edit);
    TEnhancedSynEdit *Edit() const { return m_edit; }

private:
    TEnhancedSynEdit &Edit(bool write);
    TScriptEditorHost &m_host;
    QPointer<TEnhancedSynEdit> m_edit;
    TEditLineSource m_lineSource;
    TScriptLineSnapshot m_selection;
    std::shared_ptr<TScriptLines> m_lines;
    std::shared_ptr<TScriptLines> m_selLines;
};

class TEditor : public TTavlenAutoObject {
public:
    explicit TEditor(TScriptEditorHost &host);
    const std::shared_ptr<TEditControl> &EditControl() const { return m_editControl; }

private:
    void RequireCommand(const char *member, const char *command);
    TScriptEditorHost &m_host;
    std::shared_ptr<TEditControl> m_editControl;
};

class TActions : public TTavlenAutoObject {
public:
    explicit TActions(TScriptEditorHost &host);
};

class TMenu : public TTavlenAutoObject {
public:
    explicit TMenu(TScriptEditorHost &host);
};

class TSecretClass : public TTavlenAutoObject {
public:
    explicit TSecretClass(TScriptEditorHost &host);
};

#pragma once
// The script objects that need no window: Lines, System, Dialogs with its ColorDialog and
// InputDialog, Help, Variables and Constants. What they need of the program beyond QtCore comes
// through TScriptObjectHost, which the main window implements; a member whose part of the
// program is missing raises a script error naming it.
#include "scripting/uAutoObject.h"

#include <QByteArray>
#include <QStringList>

class TScriptingMemory;

class TScriptObjectHost {
public:
    virtual ~TScriptObjectHost() = default;
    virtual TScriptingMemory &Memory() = 0;
    // Runs a command line in a folder behind the wait window and waits for it.
    virtual void RunApplication(const QString &commandLine, const QString &workingDirectory);
    virtual void Beep() {}
    // Shows the colour dialog at Color (red in the low byte); true when the user confirmed.
    virtual bool PickColor(int &color);
    // A colour with its high bit set is a system colour: its red, green and blue.
    virtual int ResolveColor(int color) const { return color & 0xFFFFFF; }
    // Help: kind 1 index, 2 contents, 3 search, 4 a topic.
    virtual void ShowHelp(int kind, const QString &fileName, const QString &topic);
};

// Where a Lines object reads and writes: a document's lines or a snapshot of the selection.
class TScriptLineSource {
public:
    virtual ~TScriptLineSource() = default;
    // Why the lines cannot be read (or, with Write, written) now; empty when they can.
    virtual QString Unusable(bool write) const { return {}; }
    virtual int Count() const = 0;
    // Line Index counted from 0, in range.
    virtual QString Get(int index) const = 0;
    virtual QStringList All() const = 0;
    virtual void Replace(const QStringList &lines) = 0;
    // The break that ends each line when the lines are written to a file ("\r\n", "\n" or "\r").
    virtual QByteArray LineBreak() const = 0;
};

// A snapshot: a list of lines of its own, and the break of the document they came from.
class TScriptLineSnapshot : public TScriptLineSource {
public:
    QStringList Lines;
    QByteArray Break = QByteArrayLiteral("\n");
    QByteArray LineBreak() const override { return Break; }
    int Count() const override { return int(Lines.size()); }
    QString Get(int index) const override { return Lines[index]; }
    QStringList All() const override { return Lines; }
    void Replace(const QStringList &lines) override { Lines = lines; }
};

// The script object Lines (logged and reported as TLines).
class TScriptLines : public TTavlenAutoObject {
public:
    TScriptLines();
    // The source is not owned; null: none (every member fails).
    void SetSource(TScriptLineSource *source) { m_source = source; }
    TScriptLineSource *Source() const { return m_source; }

private:
    TScriptLineSource &Usable(bool write) const;
    TScriptLineSource *m_source = nullptr;
};

class TSystem : public TTavlenAutoObject {
public:
    explicit TSystem(TScriptObjectHost &host);
    // The text of a file: its lines, each followed by CR LF.
    static QString FileToString(const QString &fileName);
};

class TColorDialog : public TTavlenAutoObject {
public:
    explicit TColorDialog(TScriptObjectHost &host);
    int Color() const { return m_color; }
    void SetColorFromHTML(const QString &text);
    QString GetColorAsHTML() const;

private:
    TScriptObjectHost &m_host;
    int m_color = 0;
};

class TInputDialog : public TTavlenAutoObject {
public:
    TInputDialog();
    QString Value;
};

class TDialogs : public TTavlenAutoObject {
public:
    explicit TDialogs(TScriptObjectHost &host);
    const std::shared_ptr<TColorDialog> &ColorDialog() const { return m_color; }
    const std::shared_ptr<TInputDialog> &InputDialog() const { return m_input; }

private:
    std::shared_ptr<TColorDialog> m_color;
    std::shared_ptr<TInputDialog> m_input;
};

class THelp : public TTavlenAutoObject {
public:
    explicit THelp(TScriptObjectHost &host);
};

class TVariables : public TTavlenAutoObject {
public:
    explicit TVariables(TScriptingMemory &memory);
};

class TConstants : public TTavlenAutoObject {
public:
    explicit TConstants(TScriptingMemory &memory);
};

// Splits a text into lines at CR LF, LF or CR; a break at the very end makes no empty last line.
QStringList SplitScriptLines(const QString &text);
// Reads a text file (as the editor reads files: within the size limit, UTF-8 or Windows-1250).
QString ReadScriptTextFile(const QString &fileName);

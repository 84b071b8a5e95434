#pragma once
// One document: its file name, how its file was written (what the text alone does not say), the
// file's state as of the last load or save, and its highlighter. The tab sheet and the edit
// control are views of it: they follow its signals, and loading a file is a load into the model
// followed by a refresh of the views.
#include "encoding/uFileText.h"

#include <QObject>
#include <QString>

class TSynCustomHighlighter;

// Flags of TDocument::WasFileChanged.
enum TFileChange : int {
    fcNothing = 0,
    fcDeleted = 1, // returned alone
    fcAttributes = 2,
    fcSize = 4,
    fcTime = 8,
};

// What a document's text alone does not say about its file, so that saving writes the file back
// as it was read. A document never read from or written to a file has FromFile false and is
// saved with the properties of a new document of the encoding mode.
struct TDocumentFormat {
    bool FromFile = false;
    int FinalLineBreak = flbNone; // the break that ended the file
    bool HadBom = false;          // the file began with a byte-order mark (Unicode modes)
    QByteArray Tail;              // an odd last byte of a UTF-16 file
    bool LinesBroken = false;     // lines too long to show were broken for display: not the file's text
};

// The file as of the last load or save, for the check for changes made by other programs.
struct TDocumentFileState {
    double Time = 0;   // modification time as a date-time value (days)
    qint64 Size = 0;
    bool ReadOnly = false; // the owner may not write the file
};

class TDocument : public QObject {
    Q_OBJECT
public:
    explicit TDocument(QObject *parent = nullptr);

    // --- the file ---
    // Empty for an untitled document.
    QString FileName() const { return m_fileName; }
    bool Untitled() const { return m_fileName.isEmpty(); }
    void SetFileName(const QString &fileName);

    // --- how the file was written ---
    const TDocumentFormat &Format() const { return m_format; }
    // Takes the properties of a text decoded from the document's file (the text itself goes to
    // the edit control).
    void TakeLoadedFormat(const TFileText &text);
    // The properties to write the text with in an encoding mode: the file's own, or those of a
    // new document (NewFileText). The caller puts in the text and the line-break style.
    TFileText FileTextForSave(int mode) const;
    // Whether the document, while it is new (never read from or written to a file), is written in
    // UTF-8 with a byte-order mark. Off by default; the file's own mark wins once there is a file.
    bool NewFileUtf8Bom() const { return m_newFileUtf8Bom; }
    void SetNewFileUtf8Bom(bool bom) { m_newFileUtf8Bom = bom; }
    // After a successful write: the file now has the properties the text was written with.
    void TakeSavedFormat(const TFileText &text);
    // The document's line breaks became another style: a file that ended with a break ends with
    // one of the new style.
    void ChangeFinalLineBreak(int style);
    // The text shows the file's long lines broken (see TTextLoad): read-only, never saved.
    void SetLinesBroken(bool broken) { m_format.LinesBroken = broken; }

    // --- the document's own encoding ---
    // Documents are read and written in the window's encoding mode, except a file that the UTF-8
    // mode read as Windows-1250 because it was not UTF-8: it keeps that mode (0) until it is read
    // again. -1: the window's mode.
    int OwnEncoding() const { return m_ownEncoding; }
    void SetOwnEncoding(int mode);
    // The mode the document's file is written in while the window is in `windowMode`.
    int EncodingModeFor(int windowMode) const { return m_ownEncoding >= 0 ? m_ownEncoding : windowMode; }

    // --- the file's state on disk ---
    const TDocumentFileState &FileState() const { return m_fileState; }
    bool FileReadOnly() const { return m_fileState.ReadOnly; }
    // Reads the state of the document's file; throws ETavlenError when it does not exist.
    void RecordFileState();
    void ClearFileState();
    // How the file differs from the recorded state (TFileChange flags); fcDeleted alone when it is
    // gone, fcNothing for an untitled document.
    int WasFileChanged() const;

    // --- the highlighter ---
    // The registry's highlighter of the document (null for plain text).
    TSynCustomHighlighter *Highlighter() const { return m_highlighter; }
    void SetHighlighter(TSynCustomHighlighter *highlighter) { m_highlighter = highlighter; }
    // The icon of the highlighter on the document's tab (0 without one).
    int HighlighterIcon() const { return m_highlighterIcon; }
    void SetHighlighterIcon(int icon);
    // SQL files: plain SQL chosen in the highlighter menu, and the dialect shown.
    bool PlainSQLChosen() const { return m_plainSQLChosen; }
    void SetPlainSQLChosen(bool chosen) { m_plainSQLChosen = chosen; }
    int SQLDialect() const { return m_sqlDialect; }
    void SetSQLDialect(int dialect) { m_sqlDialect = dialect; }

Q_SIGNALS:
    void FileNameChanged(const QString &fileName);
    // The recorded state of the file changed (its read-only attribute among it).
    void FileStateChanged();
    void HighlighterIconChanged(int icon);
    void OwnEncodingChanged();

private:
    QString m_fileName;
    TDocumentFormat m_format;
    TDocumentFileState m_fileState;
    int m_ownEncoding = -1;
    bool m_newFileUtf8Bom = false;
    TSynCustomHighlighter *m_highlighter = nullptr;
    int m_highlighterIcon = 0;
    bool m_plainSQLChosen = false;
    int m_sqlDialect = 0;
};

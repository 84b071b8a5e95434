/*
 * Keeps a document's file name, its file format and its state on disk, and emits a signal only
 * when a watched value really changes. Loading and saving feed the format in through
 * TakeLoadedFormat and TakeSavedFormat, and RecordFileState and WasFileChanged together detect
 * edits made by other programs.
 */
#include "document/uDocument.h"

#include "core/uErrors.h"
#include "core/uUtils.h"

TDocument::TDocument(QObject *parent) : QObject(parent) {}

void TDocument::SetFileName(const QString &fileName)
{
    if (fileName == m_fileName) return;
    m_fileName = fileName;
    Q_EMIT FileNameChanged(m_fileName);
}

void TDocument::TakeLoadedFormat(const TFileText &text)
{
    // From here on, saves use the file's own properties instead of a new document's; LinesBroken
    // is left as it was.
    m_format.FromFile = true;
    m_format.FinalLineBreak = text.FinalLineBreak;
    m_format.HadBom = text.HadBom;
    m_format.Tail = text.Tail;
}

TFileText TDocument::FileTextForSave(int mode) const
{
    if (!m_format.FromFile) return NewFileText(mode, m_newFileUtf8Bom);
    TFileText text;
    text.FinalLineBreak = m_format.FinalLineBreak;
    text.HadBom = m_format.HadBom;
    text.Tail = m_format.Tail;
    return text;
}

void TDocument::TakeSavedFormat(const TFileText &text)
{
    // Once saved, the document counts as a file document, so its new-file BOM setting no longer
    // applies.
    TakeLoadedFormat(text);
}

void TDocument::ChangeFinalLineBreak(int style)
{
    // A file that ended without a break keeps ending without one.
    if (m_format.FromFile && m_format.FinalLineBreak != flbNone) m_format.FinalLineBreak = style;
}

void TDocument::SetOwnEncoding(int mode)
{
    if (mode == m_ownEncoding) return;
    m_ownEncoding = mode;
    Q_EMIT OwnEncodingChanged();
}

void TDocument::RecordFileState()
{
    TSearchRec rec;
    // Throws when the file is gone; the recorded state and the signal are then left as they were.
    GetFileInformation(m_fileName, rec);
    m_fileState.Time = rec.Time;
    m_fileState.Size = rec.Size;
    m_fileState.ReadOnly = rec.ReadOnly;
    Q_EMIT FileStateChanged();
}

void TDocument::ClearFileState()
{
    m_fileState = TDocumentFileState();
    Q_EMIT FileStateChanged();
}

int TDocument::WasFileChanged() const
{
    if (m_fileName.isEmpty()) return fcNothing;
    TSearchRec rec;
    try {
        GetFileInformation(m_fileName, rec);
    } catch (const ETavlenError &) {
        // The file information routine throws only when the file is gone.
        return fcDeleted;
    }
    int result = fcNothing;
    if (rec.ReadOnly != m_fileState.ReadOnly) result |= fcAttributes;
    if (rec.Size != m_fileState.Size) result |= fcSize;
    if (rec.Time != m_fileState.Time) result |= fcTime;
    // Example: another program appended text, so size and time both differ and the result is
    // fcSize | fcTime = 12.
    return result;
}

void TDocument::SetHighlighterIcon(int icon)
{
    if (icon == m_highlighterIcon) return;
    m_highlighterIcon = icon;
    Q_EMIT HighlighterIconChanged(icon);
}

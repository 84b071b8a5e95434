// The edit control's whole text as bytes: what files are read into and written from.
#include "editor/uEnhancedSynEdit.h"

void TEnhancedSynEdit::LoadUtf8Text(QByteArrayView utf8, int lineBreakStyle)
{
    const bool readOnly = isReadOnly();
    if (readOnly) SendScintilla(SCI_SETREADONLY, 0UL);
    // One call with undo collection off: fast on large files and no undo history of the load.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    // An empty document: setting the style converts nothing.
    m_lines.SetLineBreakStyle(lineBreakStyle);
    if (!utf8.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0UL);
    SendScintilla(SCI_CHOOSECARETX);
    if (readOnly) SendScintilla(SCI_SETREADONLY, 1UL);
    checkStatus(scAll);
}

QByteArray TEnhancedSynEdit::Utf8Text() const
{
    return Utf8TextView().toByteArray();
}

QByteArrayView TEnhancedSynEdit::Utf8TextView() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length <= 0) return {};
    // The character pointer closes the gap of the buffer: the text is one block afterwards.
    const auto *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, length);
}

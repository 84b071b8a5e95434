// The edit control's whole text as bytes: what files are read into and written from.
#include "editor/uEnhancedSynEdit.h"
#include "editor/uTextLoad.h"

void TEnhancedSynEdit::LoadUtf8Text(QByteArrayView utf8, int lineBreakStyle)
{
    TTextLoad load(this, utf8.size());
    load.Append(utf8);
    load.Finish(lineBreakStyle);
    checkStatus(scAll);
}

TLoadedFile TEnhancedSynEdit::LoadFromFile(const QString &fileName, int mode, bool utf8OrCp1250,
                                           qsizetype breakLinesLongerThan, const TLoadProgress &progress)
{
    try {
        TLoadedFile loaded = LoadFileText(fileName, mode, utf8OrCp1250, this, breakLinesLongerThan, progress);
        checkStatus(scAll);
        return loaded;
    } catch (...) {
        checkStatus(scAll);
        throw;
    }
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
    const auto *text = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(text, length);
}

#include "editor/uTextLoad.h"

#include "core/uSafeFile.h"
#include "editor/uEnhancedSynEdit.h"
#include "encoding/uUnicode.h"

#include <algorithm>
#include <cstring>

namespace {
// The size of the pieces a file is read in.
constexpr qint64 kPiece = 1 << 20;
// Lines too long to show are shown in pieces of this many bytes, which the control lays out at once.
constexpr qsizetype kDisplayPiece = 4096;
// Room kept free in the control's buffer beyond a large file's size, so that typing after the load
// does not make the buffer grow (and copy the whole text) at once.
constexpr qint64 kSpareRoom = 16 << 20;
} // namespace

TTextLoad::TTextLoad(TEnhancedSynEdit *edit, qint64 expectedBytes, qsizetype breakLinesLongerThan)
    : m_edit(edit), m_limit(breakLinesLongerThan), m_readOnly(edit->isReadOnly())
{
    if (m_readOnly) m_edit->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // Small texts grow the buffer as they come; a large one gets its room at once.
    if (expectedBytes > kPiece) {
        const qint64 room = expectedBytes + std::min(kSpareRoom, expectedBytes / 4);
        m_room = static_cast<unsigned long>(std::min(room, MaxFileSize));
        m_edit->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, m_room);
    }
}

TTextLoad::~TTextLoad()
{
    if (m_finished) return;
    // An aborted load leaves an empty control in its former state.
    m_edit->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    if (m_readOnly) m_edit->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
}

void TTextLoad::Restart()
{
    // Clearing the whole text hands the control's buffer back: without the room again, a file
    // read a second time as Windows-1250 grew the buffer step by step, copying it each time.
    m_edit->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    if (m_room) m_edit->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, m_room);
    m_lineLength = 0;
    m_inLongLine = false;
    m_broke = false;
}

void TTextLoad::append(QByteArrayView utf8)
{
    if (!utf8.isEmpty())
        m_edit->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
}

void TTextLoad::Append(QByteArrayView utf8)
{
    if (m_limit > 0)
        appendBroken(utf8);
    else
        append(utf8);
    // A text being loaded is no change of the user's: whoever looks while the windows paint
    // between pieces (the recovery copies) sees an unmodified document.
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
}

void TTextLoad::breakAt(long position)
{
    // Never inside a character: back to its first byte.
    for (int back = 0; back < 3; ++back) {
        const int b = int(m_edit->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(position))) & 0xFF;
        if ((b & 0xC0) != 0x80) break;
        --position;
    }
    m_edit->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), "\n");
}

void TTextLoad::appendBroken(QByteArrayView utf8)
{
    const char *p = utf8.data();
    const qsizetype n = utf8.size();
    const qsizetype piece = std::min(kDisplayPiece, m_limit);
    // The pieces with their breaks, appended in one step (one change of the control, not thousands).
    QByteArray broken;
    qsizetype from = 0; // start of what is not appended yet
    qsizetype i = 0;
    while (i < n) {
        // To the next line break, or to where the line reaches its limit: the limit for telling
        // a long line, then the length of the pieces it is shown in.
        const qsizetype limit = m_inLongLine ? piece : m_limit;
        const qsizetype stop = std::min(n, i + (limit - m_lineLength));
        qsizetype j = i;
        while (j < stop && p[j] != '\n' && p[j] != '\r') ++j;
        if (j < n && (p[j] == '\n' || p[j] == '\r')) {
            m_lineLength = 0;
            m_inLongLine = false;
            i = j + 1;
            continue;
        }
        m_lineLength += j - i;
        i = j;
        // The piece ended inside the line, or just where it reaches the limit: whether it goes on
        // is known with the next piece (which never starts inside a character).
        if (i == n) break;
        // Cut before a character that does not fit, never inside one.
        qsizetype cut = i;
        while (cut > from && cut > i - 3 && (static_cast<unsigned char>(p[cut]) & 0xC0) == 0x80) --cut;
        if (broken.isEmpty()) broken.reserve(n + n / piece + 1);
        broken.append(utf8.sliced(from, cut - from));
        from = cut;
        if (!m_inLongLine) {
            append(broken);
            broken.clear();
            const long end = long(m_edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
            // The line turned out too long: its part already in the control is broken into
            // pieces, from its end back (the text there moves by a few hundred kilobytes at most).
            const long shown = long(m_lineLength - (i - cut));
            const long start = end - shown;
            for (long at = start + ((shown - 1) / piece) * piece; at > start; at -= piece)
                breakAt(at);
            m_inLongLine = true;
            m_broke = true;
        }
        // This piece of the line is full: the rest goes on a new one.
        broken.append('\n');
        m_lineLength = i - cut;
    }
    // A piece without long lines goes in as it is.
    if (broken.isEmpty()) {
        append(utf8.sliced(from));
        return;
    }
    broken.append(utf8.sliced(from));
    append(broken);
}

void TTextLoad::Finish(int lineBreakStyle)
{
    m_finished = true;
    m_edit->Lines().SetLineBreakStyle(lineBreakStyle, false);
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    m_edit->SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    if (m_readOnly) m_edit->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
}

TLoadedFile LoadFileText(const QString &fileName, int mode, bool utf8OrCp1250, TEnhancedSynEdit *edit,
                         qsizetype breakLinesLongerThan, const TLoadProgress &progress)
{
    TFileReader reader(fileName);
    TTextLoad load(edit, reader.Size(), breakLinesLongerThan);
    QByteArray buffer(kPiece + 8, Qt::Uninitialized);
    TLoadedFile result;
    result.Mode = mode;
    for (;;) {
        TFileTextDecoder decoder(result.Mode);
        const auto sink = [&load](QByteArrayView text) { load.Append(text); };
        qint64 done = 0;
        qsizetype kept = 0; // undecoded bytes at the start of the buffer
        bool again = false;
        for (;;) {
            const qint64 got = reader.Read(buffer.data() + kept, kPiece);
            const bool last = got == 0;
            done += got;
            const qsizetype have = kept + got;
            const qsizetype used = decoder.Decode(QByteArrayView(buffer.constData(), have), last, sink);
            kept = have - used;
            if (kept) std::memmove(buffer.data(), buffer.constData() + used, size_t(kept));
            // Not UTF-8 after all: the whole file again as Windows-1250.
            if (utf8OrCp1250 && result.Mode == emUTF8 && decoder.HasInvalidBytes() && !decoder.Format().HadBom) {
                again = true;
                break;
            }
            if (progress) progress(done, reader.Size());
            if (last) break;
        }
        if (!again) {
            result.Format = decoder.Format();
            break;
        }
        result.Mode = emNone;
        reader.Rewind();
        load.Restart();
    }
    result.BrokeLines = load.BrokeLines();
    load.Finish(result.Format.LineBreakStyle);
    return result;
}

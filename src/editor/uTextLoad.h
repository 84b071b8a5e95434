#pragma once
// Loading a file's text into an edit control piece by piece: the file is read in pieces of about
// 1 MB, decoded in its encoding mode and appended to the control's own buffer, so that a large file
// is neither held whole nor copied (the control's buffer is the only copy of the text).
#include "encoding/uFileText.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

class TEnhancedSynEdit;

// Lines longer than this (in bytes) take the edit control seconds to minutes to lay out, with the
// window frozen meanwhile: files are loaded with such lines broken for display.
inline constexpr qsizetype LongLineLength = 200000;

// Appends UTF-8 pieces to a control that was emptied for them: construct, Append in order, Finish.
// Undo collection is off meanwhile and the load leaves no undo history. With a line limit, lines
// longer than it are broken for display into pieces of a few kilobytes (the loaded text then differs from the file: the caller
// keeps the document read-only and refuses to save it).
class TTextLoad {
public:
    TTextLoad(TEnhancedSynEdit *edit, qint64 expectedBytes, qsizetype breakLinesLongerThan = 0);
    ~TTextLoad();
    TTextLoad(const TTextLoad &) = delete;
    TTextLoad &operator=(const TTextLoad &) = delete;

    void Append(QByteArrayView utf8);
    // Empties the control again, to load the file once more in another mode.
    void Restart();
    // Makes `lineBreakStyle` the style of new breaks (the breaks of the text stay as they are) and
    // puts the caret at the start.
    void Finish(int lineBreakStyle);
    // Lines were broken for display.
    bool BrokeLines() const { return m_broke; }

private:
    void appendBroken(QByteArrayView utf8);
    void breakAt(long position);
    void append(QByteArrayView utf8);

    TEnhancedSynEdit *m_edit;
    qsizetype m_limit;
    unsigned long m_room = 0; // bytes reserved in the control up front (0: let it grow)
    qsizetype m_lineLength = 0; // bytes since the last line break
    bool m_inLongLine = false;  // the current line is longer than the limit: shown in pieces
    bool m_readOnly;
    bool m_finished = false;
    bool m_broke = false;
};

struct TLoadedFile {
    TFileText Format;       // the file's properties (Text stays empty)
    int Mode = 0;           // the mode the file was decoded in
    bool BrokeLines = false;
};

// Progress of a load: bytes of the file read so far and its size.
using TLoadProgress = std::function<void(qint64 done, qint64 total)>;

// Reads the file into the control, decoding it in `mode`. With `utf8OrCp1250` (UTF-8 mode only) a
// file that is not UTF-8 and has no UTF-8 mark is decoded as Windows-1250 instead (see
// DecodeFileTextOrCp1250). Lines longer than `breakLinesLongerThan` (0: none) are broken for
// display. Throws ETavlenError naming the file and the reason when it cannot be read: a file that
// cannot be opened leaves the control as it was, one that fails while it is read leaves it empty.
TLoadedFile LoadFileText(const QString &fileName, int mode, bool utf8OrCp1250, TEnhancedSynEdit *edit,
                         qsizetype breakLinesLongerThan = 0, const TLoadProgress &progress = {});

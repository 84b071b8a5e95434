#pragma once
// A document's text as it is loaded from and saved to its file, in each of the six encoding modes:
//   0 Windows-1250 (no conversion)   1 IBM 852 (Latin2)   2 Kamenický   3 ISO 8859-2
//   4 UTF-16 little-endian           5 UTF-8
//
// The text is held as UTF-8, the form the edit control keeps, so that a file is decoded in one pass
// and handed over without further copies. What the text alone does not say about the file is kept
// beside it, so that a file opened and saved again without edits comes back byte for byte:
// - the line break that ended the file (the text itself does not end with it, so the editor shows
//   no empty line after the last one); the breaks inside the text stay as they were, mixed or not;
// - whether the file began with a byte-order mark (modes 4 and 5);
// - bytes that the mode cannot decode. In mode 5 they stay in the text as the raw bytes themselves
//   (the edit control keeps them; uUnicode.h maps them to U+DC80..U+DCFF in a QString). In mode 4 a
//   lone surrogate is held in its three-byte form and a last odd byte is kept in `Tail`.
// U+0000 is an ordinary character in every mode: the text may contain NUL bytes, so hand it to the
// edit control with its length, never as a NUL-terminated string.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

enum TEncodingMode : int {
    emNone = 0,
    emLatin2 = 1,
    emKamenicky = 2,
    emISO8859_2 = 3,
    emUnicode = 4,
    emUTF8 = 5,
};
inline constexpr int EncodingModeCount = 6;

enum TFileLineBreak : int {
    flbNone = -1, // for FinalLineBreak: the file did not end with a line break
    flbWindows = 0, // CR LF
    flbUnix = 1,    // LF
    flbMac = 2,     // CR
};

struct TFileText {
    QByteArray Text;               // UTF-8, without the mark and without the final line break
    int LineBreakStyle = flbWindows; // CR only: Mac; LF only: Unix; otherwise Windows
    int FinalLineBreak = flbNone;  // the break that ended the file, written back after the text
    bool HadBom = false;
    bool HasInvalidBytes = false;  // the file held bytes the mode cannot decode (kept, see above)
    QByteArray Tail;               // UTF-16: an odd byte after the last code unit

    bool HadFinalLineBreak() const { return FinalLineBreak != flbNone; }
};

// The line break of a style: "\r\n", "\n" or "\r" (empty for flbNone).
QByteArrayView LineBreakOf(int style);

// Decodes file bytes in an encoding mode. Throws ETavlenError for an unknown mode.
TFileText DecodeFileText(QByteArray fileBytes, int mode);

// Decodes file bytes in the window's encoding mode, except that in UTF-8 mode bytes that are not
// UTF-8 (and do not begin with the UTF-8 mark) are decoded as Windows-1250 (mode 0), whose bytes
// all come back unchanged when the text is encoded again: a file from a Central European Windows
// system opens readable on a UTF-8 desktop. `*usedMode` gets the mode the bytes were decoded in.
// Valid UTF-8 is scanned once. Throws ETavlenError for an unknown mode.
TFileText DecodeFileTextOrCp1250(QByteArray fileBytes, int mode, int *usedMode);

// Decodes a file piece by piece, for loading a large file straight into the edit control without
// holding the whole file or a second copy of its text. The result is DecodeFileText's, split into
// pieces: feed the file's bytes in order; every call hands the UTF-8 decoded so far to `out` (in
// one or more views, valid only during the call). The final line break is not handed out but
// reported in Format().FinalLineBreak, like DecodeFileText takes it off the text.
class TFileTextDecoder {
public:
    using TSink = std::function<void(QByteArrayView)>;
    // Throws ETavlenError for an unknown mode.
    explicit TFileTextDecoder(int mode);
    // Decodes from the start of `bytes` and returns how many bytes were used. The rest (a few
    // bytes of a character cut at the end of the piece, or the first bytes of the file until the
    // mark can be told) must start the next call. `last` says that no bytes follow.
    qsizetype Decode(QByteArrayView bytes, bool last, const TSink &out);
    // The file's properties once the last piece was decoded (Text stays empty).
    const TFileText &Format() const { return m_format; }
    // Known as soon as such bytes were decoded.
    bool HasInvalidBytes() const { return m_format.HasInvalidBytes; }
    // The most UTF-8 bytes one piece of n file bytes becomes.
    static qsizetype MaxOutput(qsizetype n) { return n * 3 + 8; }

private:
    void emitText(QByteArrayView text, const TSink &out);
    void finish(const TSink &out);

    int m_mode;
    bool m_started = false; // the mark was looked for
    bool m_cr = false;
    bool m_lf = false;
    QByteArray m_held;   // line-break bytes at the end of what was decoded: perhaps the final one
    QByteArray m_buffer; // the UTF-8 of a piece in the converting modes
    TFileText m_format;
};

// The properties of a new document saved in an encoding mode: Unix line breaks (LF), no final
// break, and a byte-order mark only where it is needed or asked for: always in UTF-16 (mode 4; a
// UTF-16 file without one is unreadable for most tools), in UTF-8 (mode 5) only with `utf8Bom`
// (a script that starts with the mark is no script to the shell).
TFileText NewFileText(int mode, bool utf8Bom = false);

// Characters that an encoding mode cannot hold.
struct TUnencodable {
    qsizetype Count = 0;        // how many characters (or undecodable bytes) the text has that cannot be written
    qsizetype FirstOffset = -1; // byte offset of the first one in the text
    QList<char32_t> Characters; // the first distinct ones (an undecodable byte b as U+DC00 + b)
    bool Any() const { return Count > 0; }
};
inline constexpr int UnencodableSampleSize = 10;

// What the mode cannot hold of a UTF-8 text. Modes 0..3 hold only their code page's characters,
// mode 4 every character (not bytes that are not UTF-8), mode 5 everything.
TUnencodable FindUnencodable(QByteArrayView text, int mode);

// Encodes text and its properties back into file bytes: the mark when HadBom (modes 4 and 5), the
// text, the final line break, the tail. What the mode cannot hold is written as "?" (code pages) or
// U+FFFD (UTF-16) and reported in *unencodable, so that the caller can ask before writing anything.
// Throws ETavlenError for an unknown mode.
QByteArray EncodeFileText(const TFileText &text, int mode, TUnencodable *unencodable = nullptr);

// EncodeFileText in pieces, for writing a large document straight to its file: `out` gets the
// file's bytes in order, in one or more views valid only during the call. In UTF-8 the text is
// handed out as it stands, never copied, with the mark and the final line break as pieces of their
// own. The bytes and the report are EncodeFileText's. Throws ETavlenError for an unknown mode.
using TFileBytesSink = std::function<void(QByteArrayView)>;
void EncodeFileTextPieces(const TFileText &text, int mode, const TFileBytesSink &out,
                          TUnencodable *unencodable = nullptr);

// A readable list of unencodable characters for a question: „€“ (U+20AC), byte 0x80...
QString UnencodableDescription(const TUnencodable &u);
// The caption of an encoding mode's action ("Loaded files are in UTF-8"...).
QString EncodingModeName(int mode);
// The short name of the encoding of a mode for the status bar ("UTF-8", "Windows-1250"...).
QString EncodingShortName(int mode);
// The encoding mode that suits the system's text encoding (the locale's codeset): UTF-8 (mode 5)
// on a UTF-8 system, else Windows-1250 (mode 0).
int EncodingModeForCodeset(const QByteArray &codeset);
// The same for the codeset of the running program's locale (LC_CTYPE).
int SystemEncodingMode();
// The character that replaces what a mode cannot hold.
QString ReplacementOf(int mode);

#pragma once
// Texts of the encodings: code pages, conversion commands, Unicode files.
namespace msg {

// Conversion commands
inline constexpr const char *ConvertCP1250ToNothing = "Convert text from CP1250 to „Nothing“";
inline constexpr const char *ConvertCP1250ToKam = "Convert text from CP1250 to Kameničtí";
inline constexpr const char *ConvertCP1250ToLat = "Convert text from CP1250 to Latin2";
inline constexpr const char *ConvertCP1250ToISO8859_2 = "Convert text from CP1250 to ISO 8859-2";
inline constexpr const char *ConvertKamToNothing = "Convert text from Kameničtí to „Nothing“";
inline constexpr const char *ConvertKamToCP1250 = "Convert text from Kameničtí to CP1250";
inline constexpr const char *ConvertKamToLat = "Convert text from Kameničtí to Latin2";
inline constexpr const char *ConvertKamToISO8859_2 = "Convert text from Kameničtí to ISO 8859-2";
inline constexpr const char *ConvertLatToNothing = "Convert text from Latin2 to „Nothing“";
inline constexpr const char *ConvertLatToCP1250 = "Convert text from Latin2 to CP1250";
inline constexpr const char *ConvertLatToKam = "Convert text from Latin2 to Kameničtí";
inline constexpr const char *ConvertLatToISO8859_2 = "Convert text from Latin2 to ISO 8859-2";
inline constexpr const char *ConvertISO8859_2ToNothing = "Convert text from ISO 8859-2 to „Nothing“";
inline constexpr const char *ConvertISO8859_2ToCP1250 = "Convert text from ISO 8859-2 to CP1250";
inline constexpr const char *ConvertISO8859_2ToKam = "Convert text from ISO 8859-2 to Kameničtí";
inline constexpr const char *ConvertISO8859_2ToLat = "Convert text from ISO 8859-2 to Latin2";

// Encoding modes
inline constexpr const char *SourceFilesLeaveAlone = "Don't convert loaded files";
inline constexpr const char *SourceFilesInLatin2 = "Loaded files are in Latin2";
inline constexpr const char *SourceFilesInKamenici = "Loaded files are in Kameničtí";
inline constexpr const char *SourceFilesInISO8859_2 = "Loaded files are in ISO 8859-2";
inline constexpr const char *SourceFilesInUNICODE = "Loaded files are in UNICODE";
inline constexpr const char *SourceFilesInUTF8 = "Loaded files are in UTF-8";

// Wait window and questions
inline constexpr const char *ConvertingCaption = "Converting";
inline constexpr const char *ConvertingLabel = "Converting...";
inline constexpr const char *LoadingCaption = "Loading";
inline constexpr const char *LoadingLabel = "Loading %s...";
inline constexpr const char *AskConvertWithCodePage =
    "The file code page differs from Default. It may cause unexpected character after save/load "
    "file. Do you really want process this operation?";
inline constexpr const char *AskConvertWholeText = "Convert whole text?";
inline constexpr const char *AskLossyEncoding = "You choose file encoding, which is lossy. Are you sure?";
inline constexpr const char *EncodingAfterRestart =
    "This change will be active after restarting application or closing all files and choosing "
    "this item again.";
inline constexpr const char *FileWasNotConverted = "File was not converted, please contact author of Tavlen.";
inline constexpr const char *FileWasNotSaved = "File wasn't saved. Please contact author of Tavlen.";

// Reading and writing files
inline constexpr const char *UnknownCharSet = "Unknown character set %d.";
inline constexpr const char *InvalidBytesKept =
    "File %s contains bytes that are not valid in the chosen encoding (%s). They are kept as they are "
    "and written back unchanged when the file is saved.";
inline constexpr const char *AskSaveUnencodable =
    "The chosen encoding (%s) cannot hold %d character(s) of the text: %s. They will be saved as "
    "\"%s\". Save anyway?";
inline constexpr const char *OpenedAsWindows1250 =
    "File %s is not valid UTF-8. It was opened as Windows-1250 and will be saved as Windows-1250; "
    "the other files keep UTF-8.";

// Short names of the encodings (status bar)
inline constexpr const char *EncodingWindows1250 = "Windows-1250";
inline constexpr const char *EncodingLatin2 = "Latin2 (IBM 852)";
inline constexpr const char *EncodingKamenicky = "Kamenický";
inline constexpr const char *EncodingISO8859_2 = "ISO 8859-2";
inline constexpr const char *EncodingUTF16 = "UTF-16";
inline constexpr const char *EncodingUTF8 = "UTF-8";
inline constexpr const char *EncodingOwnTip =
    "This file is not valid UTF-8: it was opened as Windows-1250 and is saved as Windows-1250.";

inline constexpr const char *UnencodableCharName = "„%s“ (U+%s)";
inline constexpr const char *RawByteName = "byte 0x%2.2x";

} // namespace msg

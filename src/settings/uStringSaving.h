#pragma once
// Stream primitives of Tavlen's binary files and the string-list file.
//
// A counted string is a 32-bit little-endian byte length followed by that many bytes of text,
// without a terminator. Text is written as UTF-8; reading takes UTF-8 and falls back to
// Windows-1250 for the files of older editions. Readers never trust a length beyond the bytes
// left in the stream.
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;

// Write errors throw ETavlenError.
void WriteStringToStream(QIODevice &stream, const QString &text);
void WriteInt32ToStream(QIODevice &stream, std::int32_t value);
// Read errors (end of the stream, a length beyond it) throw ETavlenError; a truncated record
// leaves the stream at its end.
QString ReadStringFromStream(QIODevice &stream);
std::int32_t ReadInt32FromStream(QIODevice &stream);

// One record of the string-list file: the counted text of the list's lines (each followed by
// CR LF; only the first `maxCount` lines, all of them when maxCount < 0), then the 32-bit tag.
void SaveStringListToStream(const QStringList &list, QIODevice &stream, std::int32_t tag, int maxCount);
// Replaces the list's lines by those of the record; returns the tag. On an error the list is left
// as it was.
std::int32_t LoadStringListFromStream(QStringList &list, QIODevice &stream);

// The five lists of the string-list file, in file order.
struct TStringLists {
    QStringList TagNames;           // history of tag names
    QStringList SearchHistory;      // search texts
    QStringList ReplaceHistory;     // replace texts
    QStringList TemplateVariables;  // "name=value" lines
    QStringList InsertToBeginHistory; // texts inserted at the beginning of lines

    // The lists as they start before the file is read: list 4 holds six default variables.
    static TStringLists Defaults();
};

// The string lists of the running program.
TStringLists &StringLists();

// The number of lines kept of each history list.
inline constexpr int MaxHistoryLines = 20;

// Resets the lists to their start contents and fills them from the file. A missing file keeps
// the start contents; a list that cannot be read keeps what it had and the next list is read from
// where the stream stands. Throws ETavlenError when the file exists but cannot be opened.
void ReadStringLists(const QString &fileName);
// Writes the five lists, replacing the file atomically (a failed write leaves the old file).
// When `release` is true the lists are emptied afterwards (shut-down). Throws ETavlenError.
void SaveStringLists(const QString &fileName, bool release);
// The same on given lists (the global ones use these).
void ReadStringLists(const QString &fileName, TStringLists &lists);
void SaveStringLists(const QString &fileName, const TStringLists &lists);

#pragma once
// Whether two names of the user's files name the same file. Linux file names are case-sensitive,
// so "Notes.txt" and "notes.txt" are two files; two different names are still one file when they
// reach the same inode (a hard link, a symbolic link, a path through a linked folder).
#include <QString>

// Equal when the cleaned absolute paths are exactly equal, or when both files exist and have the
// same device and inode. Empty names are never the same file.
bool SameFile(const QString &a, const QString &b);

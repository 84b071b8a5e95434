#pragma once
// A position in a text: Char is the 1-based column (a character; a tab counts one), Line the
// 1-based line. The edit control, the text tools and the scripts all speak in these positions.
struct TBufferCoord {
    int Char = 1;
    int Line = 1;
    friend bool operator==(const TBufferCoord &, const TBufferCoord &) = default;
    friend bool operator<(const TBufferCoord &a, const TBufferCoord &b)
    {
        return a.Line != b.Line ? a.Line < b.Line : a.Char < b.Char;
    }
};

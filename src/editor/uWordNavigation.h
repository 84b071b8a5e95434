#pragma once
// Word navigation of the edit control (word right and word left), on any list of lines.
#include "editor/uSynEditTypes.h"

#include <QChar>
#include <QString>

#include <bitset>
#include <functional>

// A set of characters given by their Windows-1250 bytes. A character that the code page cannot
// hold counts as a member when it is a letter or a digit (text beyond the code page keeps words).
class TWordChars {
public:
    void Include(unsigned char byte) { m_bytes.set(byte); }
    void Exclude(unsigned char byte) { m_bytes.reset(byte); }
    bool HasByte(unsigned char byte) const { return m_bytes.test(byte); }
    bool Contains(QChar c) const;
    bool Empty() const { return m_bytes.none(); }
    TWordChars &operator|=(const TWordChars &other)
    {
        m_bytes |= other.m_bytes;
        return *this;
    }
    TWordChars Complement() const; // bytes 1..255 that are not members
    // ASCII letters and digits.
    static TWordChars LettersAndDigits();
    // The 30 Czech accented letters of Windows-1250.
    static TWordChars CzechLetters();

private:
    std::bitset<256> m_bytes;
};

// The lines of a text, counted from 1.
struct TLineSource {
    int Count = 0;
    std::function<QString(int line)> Line;
};

// Word right from (X, Y): the start of the next word, skipping lines without word characters.
// At the end of the text the caret goes to the end of the last line examined.
TBufferCoord NextWordPos(const TLineSource &lines, const TWordChars &wordChars, TBufferCoord from);
// Word left from (X, Y): the start of the previous word; stops on an empty line.
TBufferCoord PrevWordPos(const TLineSource &lines, const TWordChars &wordChars, TBufferCoord from);

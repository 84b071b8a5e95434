#include "editor/uWordNavigation.h"

#include "encoding/uCp1250.h"

bool TWordChars::Contains(QChar c) const
{
    const int byte = unicodeToCp1250(c.unicode());
    if (byte >= 0) return byte != 0 && m_bytes.test(std::size_t(byte));
    return c.isLetterOrNumber();
}

TWordChars TWordChars::Complement() const
{
    TWordChars out;
    for (int b = 1; b < 256; ++b)
        if (!m_bytes.test(std::size_t(b))) out.Include(static_cast<unsigned char>(b));
    return out;
}

TWordChars TWordChars::LettersAndDigits()
{
    TWordChars out;
    for (int b = '0'; b <= '9'; ++b) out.Include(static_cast<unsigned char>(b));
    for (int b = 'A'; b <= 'Z'; ++b) out.Include(static_cast<unsigned char>(b));
    for (int b = 'a'; b <= 'z'; ++b) out.Include(static_cast<unsigned char>(b));
    return out;
}

TWordChars TWordChars::CzechLetters()
{
    static const unsigned char bytes[] = {0x8A, 0x8D, 0x8E, 0x9A, 0x9D, 0x9E, 0xC1, 0xC8, 0xC9, 0xCC,
                                          0xCD, 0xCF, 0xD2, 0xD3, 0xD8, 0xD9, 0xDA, 0xDD, 0xE1, 0xE8,
                                          0xE9, 0xEC, 0xED, 0xEF, 0xF2, 0xF3, 0xF8, 0xF9, 0xFA, 0xFD};
    TWordChars out;
    for (unsigned char b : bytes) out.Include(b);
    return out;
}

namespace {

// Positions are 1-based columns; 0 means "none".
int firstFrom(const QString &line, int from, const TWordChars &word, bool wantWord)
{
    for (int p = std::max(from, 1); p <= line.size(); ++p)
        if (word.Contains(line[p - 1]) == wantWord) return p;
    return 0;
}

int lastBefore(const QString &line, int before, const TWordChars &word, bool wantWord)
{
    for (int p = std::min<int>(before - 1, int(line.size())); p >= 1; --p)
        if (word.Contains(line[p - 1]) == wantWord) return p;
    return 0;
}

} // namespace

TBufferCoord NextWordPos(const TLineSource &lines, const TWordChars &word, TBufferCoord from)
{
    int x = std::max(from.Char, 1);
    int y = from.Line;
    if (y < 1 || y > lines.Count) return from;
    const QString line = lines.Line(y);
    const int n = int(line.size());
    if (x < n) {
        if (word.Contains(line[x - 1])) x = firstFrom(line, x, word, false);
        if (x > 0 && x < n) {
            x = firstFrom(line, x, word, true);
            if (x > 0) return {x, y};
        }
    }
    // The next line that holds a word character.
    if (y < lines.Count) {
        QString next;
        do {
            ++y;
            next = lines.Line(y);
            x = firstFrom(next, 1, word, true);
        } while (x == 0 && y < lines.Count);
        if (x == 0) x = int(next.size()) + 1; // no further word: the end of the last line
    } else if (x == 0) {
        x = n + 1; // the last word of the text: its end
    }
    return {x, y};
}

TBufferCoord PrevWordPos(const TLineSource &lines, const TWordChars &word, TBufferCoord from)
{
    int x = from.Char;
    int y = from.Line;
    if (y < 1 || y > lines.Count) return from;
    QString line = lines.Line(y);
    x = std::max(1, std::min(x, int(line.size()) + 1));

    auto wordStart = [&] {
        for (;;) {
            if (!word.Contains(line[x - 2])) x = lastBefore(line, x - 1, word, true);
            if (x > 0) {
                x = lastBefore(line, x, word, false) + 1;
                return;
            }
            if (y <= 1) {
                x = 1;
                return;
            }
            do {
                --y;
                line = lines.Line(y);
            } while (y > 1 && line.isEmpty());
            if (line.isEmpty()) {
                x = 1;
                return;
            }
            x = int(line.size()) + 1;
        }
    };

    if (x > 1) {
        wordStart();
    } else if (y > 1) {
        --y;
        line = lines.Line(y);
        x = int(line.size()) + 1;
        if (x > 1) wordStart();
    } else {
        x = 1;
    }
    return {x, y};
}

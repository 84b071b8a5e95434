// The store of the numbered clipboards.
#include "clipboard/uClipboards.h"

#include <gtest/gtest.h>

namespace {

// Reads the stored texts from slot 0 up to the actual count, so the list comes out in slot order,
// newest first.
QStringList stored(const TClipboards &c)
{
    QStringList out;
    for (int i = 0; i < c.GetActualStringsCount(); ++i) out << c.GetClipboardString(i);
    return out;
}

} // namespace

// Only a copy equal to the newest text is dropped. In "a b b c a" the second "b" is refused, but
// the final "a" is kept because "c" was newest. With duplicates allowed, both copies of "b" are
// stored.
TEST(Clipboards, NewestFirstWithinTheCapacityAndNoRepeatOfTheNewest)
{
    const struct {
        const char *name;
        int capacity;
        bool duplicates;
        QStringList copies;
        QStringList expected;
    } cases[] = {
        {"only a repeat of the newest is refused", 3, false, {"a", "b", "b", "c", "a"}, {"a", "c", "b"}},
        {"duplicates allowed", 3, true, {"a", "b", "b"}, {"b", "b", "a"}},
        {"a text and the same with a line break are two", 5, false, {"x", "x\n"}, {"x\n", "x"}},
        {"texts are kept exactly", 5, false, {"one\r\ntwo\r\n", "a\tb\n"}, {"a\tb\n", "one\r\ntwo\r\n"}},
        {"an empty text is never stored", 5, false, {"a", "", "b"}, {"b", "a"}},
        {"case counts", 5, false, {"A", "a"}, {"a", "A"}},
    };
    for (const auto &c : cases) {
        TClipboards store(c.capacity, c.duplicates);
        for (const QString &t : c.copies) store.AddString(t);
        EXPECT_EQ(stored(store), c.expected) << c.name;
    }
}

TEST(Clipboards, CapacityChangesAndRemoval)
{
    TClipboards store(25, false);
    for (int i = 0; i < 25; ++i) store.AddString(QString::number(i));
    // Shrinking from 25 to 5 keeps the five newest, 24 down to 20. Growing back to 10 adds no
    // entries.
    store.SetMaxStringsCount(5);
    EXPECT_EQ(stored(store), (QStringList{"24", "23", "22", "21", "20"}));
    store.SetMaxStringsCount(10);
    EXPECT_EQ(store.GetActualStringsCount(), 5);
    // Removing slot 0 shifts the rest up, so "23" becomes slot 0. Reading slot 7, past the four
    // that remain, gives an empty string.
    store.RemoveString(0);
    EXPECT_EQ(store.GetClipboardString(0), QStringLiteral("23"));
    EXPECT_EQ(store.GetClipboardString(7), QString());
    store.RemoveString(9); // beyond the stored ones: nothing
    EXPECT_EQ(store.GetActualStringsCount(), 4);
}

TEST(Clipboards, CaptionsAreOneShortLine)
{
    // Captions turn line breaks, CRLF and LF alike, into ↵ and tabs into →. A 500-character text
    // cut at 100 keeps 100 characters plus an ellipsis, 101 in all.
    EXPECT_EQ(TClipboards::Caption(QStringLiteral("a\r\nb\tc\n")), QStringLiteral("a\u21B5b\u2192c\u21B5"));
    const QString caption = TClipboards::Caption(QString(500, QLatin1Char('x')), 100);
    EXPECT_EQ(caption.size(), 101);
    EXPECT_EQ(caption.back(), QChar(0x2026));
}

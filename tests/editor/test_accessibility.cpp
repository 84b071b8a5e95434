// The edit component tells an active accessibility client (a screen reader) about inserts,
// deletions at the right character offsets, and costs nothing when none is active.
// Run on a real accessibility bus (run-accessibility-test.sh): the program's own update handler
// stands in for the screen reader once Qt's bridge reports an active client.
#include "editor/uEnhancedSynEdit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>

namespace {

struct TReported {
    QAccessible::Event Type;
    int Position;
    QString Text;
};

QList<TReported> &reported()
{
    static QList<TReported> events;
    return events;
}

// The fake client: records the text events it is sent.
void recordEvent(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        reported().append({event->type(), e->changePosition(), e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        reported().append({event->type(), e->changePosition(), e->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        const auto *e = static_cast<QAccessibleTextCursorEvent *>(event);
        reported().append({event->type(), e->cursorPosition(), QString()});
        break;
    }
    default:
        break;
    }
}

// Qt's bridge turns active once it has talked to the accessibility bus; the offscreen platform
// has none (test_editor_accessibility_bus runs these tests on a bus).
bool onAccessibilityBus()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

bool waitForActiveBridge()
{
    const QDeadlineTimer deadline(20000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

class ActiveClient {
public:
    ActiveClient()
    {
        reported().clear();
        m_previous = QAccessible::installUpdateHandler(recordEvent);
    }
    ~ActiveClient() { QAccessible::installUpdateHandler(m_previous); }

private:
    QAccessible::UpdateHandler m_previous;
};

long bytePosition(TEnhancedSynEdit &edit, int line, int index)
{
    return edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + index;
}

void insertAt(TEnhancedSynEdit &edit, long position, const QByteArray &utf8)
{
    edit.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), utf8.constData());
}

// The caret offsets told since the last clear, once the edit control has gone idle and told them.
QList<int> caretMovesAfterIdle(int expectedLast)
{
    const QDeadlineTimer deadline(10000);
    auto last = [] {
        for (qsizetype i = reported().size() - 1; i >= 0; --i)
            if (reported()[i].Type == QAccessible::TextCaretMoved) return reported()[i].Position;
        return -1;
    };
    while (last() != expectedLast && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QList<int> moves;
    for (const TReported &r : reported())
        if (r.Type == QAccessible::TextCaretMoved) moves << r.Position;
    return moves;
}

} // namespace

TEST(Accessibility, AnActiveClientHearsOfChangesAtCharacterOffsets)
{
    TEnhancedSynEdit edit;
    // Two-, three- and four-byte characters before the places that change.
    edit.LoadUtf8Text("\xC5\xBE\xE2\x82\xAC\n\xF0\x9F\x98\x80" "b\nc", 0); // ž€ / 😀b / c
    if (!onAccessibilityBus()) GTEST_SKIP() << "runs on the accessibility bus";
    ASSERT_TRUE(waitForActiveBridge()) << "the accessibility bridge did not become active";
    ActiveClient client;

    // After ž, €, the break and 😀: the fourth character, the tenth byte.
    insertAt(edit, bytePosition(edit, 1, 4), "X\xC3\xA9");
    ASSERT_EQ(reported().size(), 1);
    EXPECT_EQ(reported()[0].Type, QAccessible::TextInserted);
    EXPECT_EQ(reported()[0].Position, 4);
    EXPECT_EQ(reported()[0].Text, QString::fromUtf8("X\xC3\xA9"));

    // 'b' is now after X and é: character 6.
    reported().clear();
    const long b = bytePosition(edit, 1, 4 + 3);
    edit.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(b), 1L);
    ASSERT_EQ(reported().size(), 1);
    EXPECT_EQ(reported()[0].Type, QAccessible::TextRemoved);
    EXPECT_EQ(reported()[0].Position, 6);
    EXPECT_EQ(reported()[0].Text, QStringLiteral("b"));

}

TEST(Accessibility, ALargeInsertIsToldAtItsOffsetWithoutCopyingItWhole)
{
    TEnhancedSynEdit edit;
    edit.LoadUtf8Text("\xC3\xA1\xC3\xA1\n", 0); // áá and a break: three characters
    if (!onAccessibilityBus()) GTEST_SKIP() << "runs on the accessibility bus";
    ASSERT_TRUE(waitForActiveBridge());
    ActiveClient client;
    QByteArray large;
    for (int i = 0; i < 100000; ++i) large.append("\xC3\xA9"); // é: 200,000 bytes
    insertAt(edit, 5, large);
    ASSERT_EQ(reported().size(), 1);
    EXPECT_EQ(reported()[0].Position, 3);
    const QString told = reported()[0].Text;
    EXPECT_GT(told.size(), 1000);
    EXPECT_LE(told.size(), 64 * 1024 / 2);
    // Cut between characters: é only, no replacement character.
    EXPECT_EQ(told, QString(told.size(), QChar(0xE9)));
    // Later changes still count right past it.
    reported().clear();
    insertAt(edit, 5 + large.size(), "z");
    ASSERT_EQ(reported().size(), 1);
    EXPECT_EQ(reported()[0].Position, 3 + 100000);
}

// The caret is told in characters, not bytes, also after an edit before it moved it; the text
// interface counts, reads and places the caret in characters through the same line index.
TEST(Accessibility, CaretMovesAndCharacterCountAreInCharacters)
{
    TEnhancedSynEdit edit;
    edit.LoadUtf8Text("\xC5\xBE\xE2\x82\xAC\n\xF0\x9F\x98\x80" "b\nc", 0); // ž€ / 😀b / c
    if (!onAccessibilityBus()) GTEST_SKIP() << "runs on the accessibility bus";
    ASSERT_TRUE(waitForActiveBridge());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface *text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    edit.show();
    ActiveClient client;

    // ž € break 😀 b break c
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->text(3, 5), QString::fromUtf8("\xF0\x9F\x98\x80" "b"));

    // Before 'b': byte 10, character 4.
    edit.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(bytePosition(edit, 1, 4)));
    EXPECT_EQ(caretMovesAfterIdle(4).value(0, -1), 4);
    EXPECT_EQ(text->cursorPosition(), 4);

    // Three bytes, one character inserted before the caret move it by one character.
    reported().clear();
    insertAt(edit, 0, "\xE2\x82\xAC");
    EXPECT_EQ(caretMovesAfterIdle(5).value(0, -1), 5);
    EXPECT_EQ(text->characterCount(), 8);

    // The caret placed by the client lands on the byte of that character: the end of the text.
    reported().clear();
    text->setCursorPosition(8);
    EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), edit.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH));
    EXPECT_EQ(caretMovesAfterIdle(8).value(0, -1), 8);
    // An empty document counts nothing.
    edit.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    EXPECT_EQ(text->characterCount(), 0);
}

TEST(Accessibility, NothingIsToldWhenNoClientIsActive)
{
    // The offscreen platform has no accessibility bridge: never active.
    if (onAccessibilityBus()) GTEST_SKIP() << "checked on the offscreen platform";
    TEnhancedSynEdit edit;
    reported().clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordEvent);
    ASSERT_FALSE(QAccessible::isActive());
    edit.LoadUtf8Text("one\ntwo", 0);
    insertAt(edit, 3, "more");
    edit.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 2L);
    QApplication::processEvents();
    QAccessible::installUpdateHandler(previous);
    EXPECT_TRUE(reported().isEmpty());
}

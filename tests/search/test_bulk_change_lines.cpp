// A replace-all puts back megabytes of text in one change; the edit control then finds the line
// breaks in what was deleted and inserted by skipping from one to the next. Its lines must be
// those of the text, for every kind of break and for breaks split or joined at the change's ends.
#include "editor/uEnhancedSynEdit.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QVector>

namespace {

using SB = QsciScintillaBase;

// Where each line starts, with CR LF, CR and LF as breaks.
QVector<long> lineStarts(const QByteArray &text)
{
    QVector<long> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') starts.push_back(long(i + 1));
    }
    return starts;
}

QVector<long> controlLineStarts(TEnhancedSynEdit &edit)
{
    QVector<long> starts;
    const long lines = edit.SendScintilla(SB::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        starts.push_back(edit.SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    return starts;
}

QByteArray controlText(TEnhancedSynEdit &edit)
{
    return edit.Utf8TextView().toByteArray();
}

} // namespace

TEST(BulkChangeLines, ReplacingRangesKeepsTheLinesOfTheText)
{
    const QByteArray base = QByteArray("ab\r\ncd\ref\ngh\n\rij\r\n\r\nkl").repeated(3);
    const QByteArray many = QByteArray("one\ntwo\r\nthree\rfour\n").repeated(5000);
    const struct {
        const char *name;
        int from, to; // the range replaced
        QByteArray with;
    } cases[] = {
        {"insert into a CR LF pair", 3, 3, "x"},
        {"insert LF after a CR", 3, 3, "\n"},
        {"insert CR before an LF", 3, 3, "\r"},
        {"insert a CR that ends a line before an LF", 7, 7, "z\r"},
        {"insert many lines of every kind", 5, 5, many},
        {"insert many lines into a CR LF pair", 3, 3, many},
        {"delete the LF of a pair", 3, 4, ""},
        {"delete the CR of a pair", 2, 3, ""},
        {"delete so that CR meets LF", 6, 10, ""},
        {"delete a range ending inside a CR LF pair", 1, 3, ""},
        {"delete everything but the ends", 1, int(base.size()) - 1, ""},
        {"replace all with many lines", 0, int(base.size()), many},
        {"replace a range with many lines ending in CR before an LF", 4, 10, many + "\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEnhancedSynEdit edit;
        edit.LoadUtf8Text(base, lbsUnix);
        ASSERT_EQ(controlLineStarts(edit), lineStarts(base));
        edit.BeginUndoBlock();
        edit.SendScintilla(SB::SCI_SETTARGETRANGE, static_cast<unsigned long>(c.from), static_cast<long>(c.to));
        edit.SendScintilla(SB::SCI_REPLACETARGET, static_cast<unsigned long>(c.with.size()), c.with.constData());
        edit.EndUndoBlock();
        const QByteArray expected = base.left(c.from) + c.with + base.mid(c.to);
        ASSERT_EQ(controlText(edit), expected);
        EXPECT_EQ(controlLineStarts(edit), lineStarts(expected));
        // Undo and redo go through the same code.
        edit.SendScintilla(SB::SCI_UNDO);
        EXPECT_EQ(controlText(edit), base);
        EXPECT_EQ(controlLineStarts(edit), lineStarts(base));
        edit.SendScintilla(SB::SCI_REDO);
        EXPECT_EQ(controlLineStarts(edit), lineStarts(expected));
    }
}

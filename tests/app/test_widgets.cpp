/*
 * Exercises three widgets under Qt Test and GoogleTest. For TNumEdit it checks how characters are
 * filtered in text that is set, pasted or typed, and that its Changed signal carries only filtered
 * text. For TfrmSortWait it checks the default caption, label and size, and for TfrmAncestor the
 * log lines written across show, hide, close and destruction. Each test builds its own widget on
 * the stack. The lifecycle test points the log at a temporary folder and compares only lines
 * written after the test starts.
 */
#include "ui/uAncestor.h"
#include "core/uLog.h"
#include "ui/uNumEdit.h"
#include "ui/ufrmSortWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(NumEdit, KeepsOnlyAllowedCharacters)
{
    TNumEdit edit;
    // A new edit starts with the text "0" and with hexadecimal digits allowed.
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_TRUE(edit.EnableHexa());
    struct Case { bool hexa; const char *input; const char *expected; };
    // Each case sets the mode before the text. For example, "x1Fg2" in hex mode keeps 1, F and 2
    // because x and g are not hex digits, while "-3.5e2" without hex loses its sign, point and e,
    // leaving "352". An empty input stays empty.
    const Case cases[] = {
        {true, "12ab", "12ab"}, {false, "12ab", "12"}, {true, "x1Fg2", "1F2"},
        {false, "-3.5e2", "352"}, {true, "", ""},
    };
    // The same edit is reused, so each case relies on setText replacing the whole previous text.
    for (const Case &c : cases) {
        edit.SetEnableHexa(c.hexa);
        edit.setText(QString::fromLatin1(c.input));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.input;
    }
}

TEST(NumEdit, PasteAndSwitchingHexaOff)
{
    TNumEdit edit;
    edit.SetEnableHexa(false);
    edit.clear();
    // Pasting goes through the system clipboard, so the test overwrites whatever the clipboard
    // held.
    QApplication::clipboard()->setText(QStringLiteral("12ab"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("12"));

    edit.SetEnableHexa(true);
    edit.setText(QStringLiteral("7fA"));
    EXPECT_EQ(edit.text(), QStringLiteral("7fA"));
    // Switching hex off refilters the text already present: "7fA" keeps only the decimal "7".
    edit.SetEnableHexa(false);
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
}

TEST(NumEdit, TypedKeysAreFiltered)
{
    TNumEdit edit;
    edit.SetEnableHexa(false);
    edit.clear();
    // Keys are sent one at a time, so the letter and the minus are refused as they are typed;
    // Backspace then removes the last kept digit, "3".
    QTest::keyClicks(&edit, QStringLiteral("1a2-3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

TEST(NumEdit, ChangeEventSeesFilteredText)
{
    TNumEdit edit;
    edit.SetEnableHexa(false);
    QStringList seen;
    // Records every text sent by Changed, to show that the signal never carries the unfiltered
    // input.
    QObject::connect(&edit, &TNumEdit::Changed, [&](const QString &t) { seen << t; });
    edit.setText(QStringLiteral("4x2"));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), QStringLiteral("42"));
    EXPECT_FALSE(seen.contains(QStringLiteral("4x2")));
}

TEST(SortWait, CaptionAndLabel)
{
    TfrmSortWait wait;
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Sorting"));
    EXPECT_EQ(wait.Label(), QStringLiteral("Sorting..."));
    EXPECT_EQ(wait.size(), QSize(126, 31));
    wait.setWindowTitle(QStringLiteral("Converting"));
    wait.SetLabel(QStringLiteral("Converting..."));
    EXPECT_EQ(wait.Label(), QStringLiteral("Converting..."));
}

TEST(Ancestor, LogsTheLifeCycle)
{
    QTemporaryDir dir;
    // The log goes to a file in a temporary folder that is removed when the test ends, and only
    // lines after the count held in before are compared.
    LogSetFile(dir.filePath(QStringLiteral("Tavlen.log")));
    LogSetEnabled(true);
    const int before = int(LogLines().size());
    {
        // The inner scope ends the form's life, so its destruction lines are written before
        // logging is switched off.
        TfrmAncestor form(QStringLiteral("frmTest"));
        form.show();
        form.hide();
        form.close();
    }
    LogSetEnabled(false);
    QStringList tails;
    const QStringList lines = LogLines().mid(before);
    // Cuts each line from the form's name onward, which drops whatever prefix the log writes
    // before it.
    for (const QString &l : lines) tails << l.mid(l.indexOf(QStringLiteral("frmTest")));
    const QStringList expected = {
        QStringLiteral("frmTest: Before DoShow"), QStringLiteral("frmTest: After DoShow"),
        QStringLiteral("frmTest: Before DoHide"), QStringLiteral("frmTest: After DoHide"),
        QStringLiteral("frmTest: Before DoClose"), QStringLiteral("frmTest: After DoClose"),
        QStringLiteral("frmTest: Before DoDestroy"), QStringLiteral("frmTest: After DoDestry"),
    };
    // All eight lines are checked for presence separately from order; the only ordering checks are
    // show before hide and destruction last.
    for (const QString &e : expected) EXPECT_TRUE(tails.contains(e)) << e.toStdString();
    EXPECT_LT(tails.indexOf(expected[0]), tails.indexOf(expected[2]));
    // The last tail must be the final destruction line, so nothing the form logs may follow it.
    EXPECT_EQ(tails.last(), expected.last());
}

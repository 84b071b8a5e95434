// The about box: the credits sequence, boot time from /proc/stat, the running-since text, the
// e-mail link, the window's hidden page and a failing link's message.
#include "about/uAbout.h"
#include "about/ui/ufrmAbout.h"
#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(About, TheCreditsSequenceNeedsOnlyAltAndTheLettersInOrder)
{
    // Each key is fed to TCreditsSequence::Feed with its letter and its two flags as they stand.
    struct Key {
        char Letter;
        bool OnlyAlt;
        bool Other;
    };
    struct Case {
        const char *Name;
        std::vector<Key> Keys;
        bool Completes;
    };
    // The "Ctrl key ignored" case puts an X with Other set between the letters and still
    // completes, while the same X with OnlyAlt set makes the sequence start over.
    const Case cases[] = {
        {"plain", {{'T', 1, 0}, {'A', 1, 0}, {'V', 1, 0}, {'L', 1, 0}, {'E', 1, 0}, {'N', 1, 0}}, true},
        {"Ctrl key ignored", {{'T', 1, 0}, {'X', 0, 1}, {'A', 1, 0}, {'V', 1, 0}, {'L', 1, 0}, {'E', 1, 0}, {'N', 1, 0}}, true},
        {"wrong Alt key restarts", {{'T', 1, 0}, {'A', 1, 0}, {'X', 1, 0}, {'V', 1, 0}, {'L', 1, 0}, {'E', 1, 0}, {'N', 1, 0}}, false},
        {"without Alt", {{'T', 0, 0}, {'A', 0, 0}, {'V', 0, 0}, {'L', 0, 0}, {'E', 0, 0}, {'N', 0, 0}}, false},
    };
    for (const Case &c : cases) {
        TCreditsSequence s;
        bool done = false;
        // Only the last Feed's result is compared, so a completing case has to complete on its
        // final key.
        for (const Key &k : c.Keys) done = s.Feed(k.Letter, k.OnlyAlt, k.Other);
        EXPECT_EQ(done, c.Completes) << c.Name;
    }
}

TEST(About, TimesAndLinks)
{
    // The boot time is read from the btime line's seconds; text without that line gives an invalid
    // time.
    EXPECT_EQ(BootTimeFromProcStat("cpu 1 2 3\nbtime 1700000000\nprocesses 5\n").toSecsSinceEpoch(), 1700000000);
    EXPECT_FALSE(BootTimeFromProcStat("cpu 1 2 3\n").isValid());
    EXPECT_TRUE(SystemBootTime().isValid());
    const QDateTime start = ProcessStartTime();
    // The process start has to lie between boot and now, with one second of slack at each end.
    EXPECT_LE(start, QDateTime::currentDateTime().addSecs(1));
    EXPECT_GT(start, SystemBootTime().addSecs(-1));
    const QDateTime s(QDate(2026, 1, 1), QTime(10, 0));
    // Two days and one hour later; only the closing parenthesis of the text is checked.
    EXPECT_TRUE(RunningSinceText(s, s.addDays(2).addSecs(3600)).endsWith(u')'));
    EXPECT_EQ(AboutMailUrl(QStringLiteral("a@b.org"), QStringLiteral("4.7.0.0")),
              QStringLiteral("mailto:a@b.org?subject=Tavlen%204.7.0.0"));
}

TEST(AboutWindow, AltTavlenShowsOnlyTheCreditsAndBackRestoresTheTabs)
{
    TfrmAbout about;
    const int tabs = about.Pages()->count();
    EXPECT_EQ(tabs, 5); // main, licence, actual, thanks and the loaded plug-ins
    EXPECT_FALSE(about.MainValue(QStringLiteral("File version:")).isEmpty());
    EXPECT_FALSE(about.MainValue(QStringLiteral("Logged user:")).isEmpty());
    EXPECT_TRUE(about.MainValue(QStringLiteral("System running since:")).endsWith(u')'));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Qt's key codes for capital letters equal their ASCII codes, so each letter is sent as itself
    // with Alt held.
    for (char c : QByteArray("TAVLEN")) QTest::keyClick(&about, Qt::Key(c), Qt::AltModifier);
    EXPECT_TRUE(about.CreditsShown());
    // Showing the credits leaves a single page; Back brings all the pages back and selects the
    // first.
    EXPECT_EQ(about.Pages()->count(), 1);
    about.findChild<QPushButton *>(QStringLiteral("btnBack"))->click();
    EXPECT_EQ(about.Pages()->count(), tabs);
    EXPECT_EQ(about.Pages()->currentIndex(), 0);
}

TEST(AboutWindow, AFailingMailHandlerIsReported)
{
    TPrompterScope prompts;
    TfrmAbout about;
    // The opener always fails, so both links fail, and the mail message comes before the browser
    // message in call order.
    about.UrlOpener = [](const QString &) { return false; };
    EXPECT_FALSE(about.OpenLink(QStringLiteral("mailto:a@b.org")));
    EXPECT_FALSE(about.OpenLink(QStringLiteral("https://tavlen.org/")));
    EXPECT_EQ(prompts->Messages(), (QStringList{QStringLiteral("Cannot run your default mail client."),
                                                QStringLiteral("Cannot run your default web browser.")}));
}

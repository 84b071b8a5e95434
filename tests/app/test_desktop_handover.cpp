// What the program hands to the desktop: one argument per address or file, never a command
// string, and a file name that looks like an option stays a file.
#include "core/uDesktop.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

TEST(DesktopHandOver, AddressesAndFilesAreOneArgumentEach)
{
    struct Case {
        QUrl Url;
        QString Argument;
    };
    const Case cases[] = {
        {QUrl(QStringLiteral("https://tavlen.org/help?a=1&b=2")), QStringLiteral("https://tavlen.org/help?a=1&b=2")},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/-rf x;touch PWNED.txt")),
         QStringLiteral("file:///tmp/-rf%20x;touch%20PWNED.txt")},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/$(id).html")), QStringLiteral("file:///tmp/$(id).html")},
    };
    for (const Case &c : cases) {
        const TDesktopCommand command = DesktopOpenCommand(c.Url);
        EXPECT_EQ(command.Program, QStringLiteral("xdg-open"));
        EXPECT_EQ(command.Arguments, QStringList{c.Argument}) << c.Url.toString().toStdString();
    }
}

TEST(DesktopHandOver, RefreshNamesTheUsersDataFolders)
{
    const QVector<TDesktopCommand> commands = DesktopRefreshCommands(QStringLiteral("/home/u/.local/share"));
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0].Arguments, QStringList{QStringLiteral("/home/u/.local/share/applications")});
    EXPECT_EQ(commands[1].Arguments, QStringList{QStringLiteral("/home/u/.local/share/mime")});
}

TEST(DesktopHandOver, ScopeRecordsAndRestores)
{
    TDesktop *before = &Desktop();
    {
        TDesktopScope desktop;
        EXPECT_TRUE(Desktop().OpenFile(QStringLiteral("/tmp/a b.txt")));
        EXPECT_EQ(desktop->Opened, QStringList{QStringLiteral("file:///tmp/a b.txt")});
    }
    EXPECT_EQ(&Desktop(), before);
}

// The help runner's window: commands, pages, search, and links that leave the help.
#include "uHelpWindow.h"
#include "support/RecordingDesktop.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// Each test gets a fresh program folder: a contents page linking to two pages, page a.htm with a
// web link, a link and an image leading out of the help folder, and a secret page beside that
// folder; Desk records in Opened the URLs handed to the desktop.
class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir.Write(QStringLiteral("help/Tavlen.html"),
                  "<title>Main</title><a href=\"a.htm\">A</a> <a href=\"b.htm#end\">B</a>");
        Dir.Write(QStringLiteral("help/a.htm"),
                  "<title>Alpha</title><p>alpha text</p><a href=\"https://example.org/x\">web</a>"
                  "<a href=\"../secret.htm\">out</a><img src=\"../secret.png\">");
        Dir.Write(QStringLiteral("help/b.htm"), "<title>Beta</title><p>beta words</p><a name=\"end\">end</a>");
        Dir.Write(QStringLiteral("secret.htm"), "<title>Secret</title>secret");
    }
    TTempProgramDir Dir;
    TDesktopScope Desk;
};

} // namespace

TEST_F(HelpWindow, CommandsOpenTheirTabAndPage)
{
    THelpWindow w(Dir.File(QStringLiteral("help/Tavlen.html")));
    // Index opens the second tab and lists the three pages sorted by title; Search opens the third
    // tab.
    EXPECT_TRUE(w.Run(THelpCommand::Index));
    EXPECT_EQ(w.Tabs()->currentIndex(), 1);
    EXPECT_EQ(w.IndexList()->count(), 3);
    EXPECT_EQ(w.IndexList()->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(w.Run(THelpCommand::Search));
    EXPECT_EQ(w.Tabs()->currentIndex(), 2);
    EXPECT_TRUE(w.Run(THelpCommand::Contents));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("Tavlen.html"));
    EXPECT_TRUE(w.Run(THelpCommand::Topic, QStringLiteral("b.htm")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("b.htm"));
    EXPECT_TRUE(w.Browser()->toPlainText().contains(QStringLiteral("beta words")));
    // A refused topic returns false and leaves the current page as it was.
    EXPECT_FALSE(w.Run(THelpCommand::Topic, QStringLiteral("../secret.htm")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("b.htm"));
}

TEST_F(HelpWindow, SearchListsThePagesWithEveryWord)
{
    THelpWindow w(Dir.File(QStringLiteral("help/Tavlen.html")));
    // Every word must occur in a page, regardless of case.
    w.Search(QStringLiteral("beta WORDS"));
    ASSERT_EQ(w.Results()->count(), 1);
    EXPECT_EQ(w.Results()->item(0)->text(), QStringLiteral("Beta"));
    w.Search(QStringLiteral("nowhere"));
    // A search without a match still leaves one row, whose user-role data holds an empty page
    // name.
    ASSERT_EQ(w.Results()->count(), 1);
    EXPECT_EQ(w.Results()->item(0)->data(Qt::UserRole).toString(), QString());
}

TEST_F(HelpWindow, WebLinksGoToTheDesktopAndLinksOutOfTheFolderAreIgnored)
{
    THelpWindow w(Dir.File(QStringLiteral("help/Tavlen.html")));
    ASSERT_TRUE(w.Run(THelpCommand::Topic, QStringLiteral("a.htm")));
    // A web link goes to the desktop and the browser stays on the current page.
    Q_EMIT w.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/x")));
    EXPECT_EQ(Desk->Opened, QStringList{QStringLiteral("https://example.org/x")});
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("a.htm"));
    // A relative link leading out of the folder is ignored, while a link to a sibling page opens
    // it.
    Q_EMIT w.Browser()->anchorClicked(QUrl(QStringLiteral("../secret.htm")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("a.htm"));
    Q_EMIT w.Browser()->anchorClicked(QUrl(QStringLiteral("b.htm")));
    EXPECT_EQ(w.CurrentPage(), QStringLiteral("b.htm"));
    // Nothing outside the folder is loaded, also not as an image.
    EXPECT_FALSE(w.Browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../secret.htm"))).isValid());
    EXPECT_FALSE(
        w.Browser()->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("https://example.org/a.png"))).isValid());
    EXPECT_TRUE(w.Browser()->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("a.htm"))).isValid());
}

// The help folder as the runner reads it, and the runner's arguments.
#include "help/uHelpBook.h"
#include "help/uHelpInterface.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Builds the path of the shipped contents page from the TAVLEN_SOURCE_DIR environment variable;
// when that variable is unset the path becomes "/dist/help/Tavlen.html", and the test using it
// then stops at its Exists check.
QString shippedHelp()
{
    return qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/dist/help/Tavlen.html");
}

// The topics the program's dialogs and commands open.
const char *const ProgramTopics[] = {
    "Historie.htm", "Základní_nastavení.htm", "Nastavení_barev.htm", "Nastavení_přípon.htm",
    "Nastavení_překládání.htm", "Uživatelské_příkazy.htm", "Rozšířené_nastavení.htm", "Šablony.htm",
    "Třídění.htm", "TableWizard.htm", "Projektové_nastavení.htm",
};

} // namespace

// Walks every indexed page and requires each link it carries to resolve through ResolveTopic, so
// any broken link fails with the page and the link named; the floor of 20 contents links catches a
// contents page that parses to almost nothing.
TEST(HelpBook, EveryPageLinkedFromTheContentsExistsAndLinksBackOnlyInside)
{
    const THelpBook book(shippedHelp());
    ASSERT_TRUE(book.Exists());
    const QStringList contents = book.LinksOf(QStringLiteral("Tavlen.html"));
    EXPECT_GE(contents.size(), 20);
    for (const THelpPage &page : book.Index()) {
        // A title is required because the index shows and sorts pages by title.
        EXPECT_FALSE(page.Title.isEmpty()) << page.FileName.toStdString();
        for (const QString &link : book.LinksOf(page.FileName))
            EXPECT_FALSE(book.ResolveTopic(link).isEmpty())
                << page.FileName.toStdString() << " links to missing " << link.toStdString();
    }
    // Each topic the program opens must both resolve as a page and be listed on the contents page,
    // not merely exist as a file.
    for (const char *topic : ProgramTopics) {
        EXPECT_FALSE(book.ResolveTopic(QString::fromUtf8(topic)).isEmpty()) << topic;
        EXPECT_TRUE(contents.contains(QString::fromUtf8(topic))) << topic << " is not in the contents";
    }
}

// Checks every .htm and .html file of the shipped folder by its bytes: the exact meta charset tag
// must be present, and decoding as UTF-8 and encoding again must give the same bytes, which fails
// on any invalid sequence because QString::fromUtf8 replaces it.
TEST(HelpBook, PagesAreUtf8WithAMetaCharset)
{
    const QDir dir(qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/dist/help"));
    for (const QString &f : dir.entryList({QStringLiteral("*.htm*")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">")) << f.toStdString();
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << f.toStdString();
    }
}

// Builds a small help folder with a page in a subfolder, a page beside the help folder and a
// symbolic link inside the folder pointing at that outside page.
TEST(HelpBook, TopicsOutsideTheHelpFolderAreRefused)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("help/Tavlen.html"), "<title>Main</title><a href=\"a.htm\">a</a>");
    dir.Write(QStringLiteral("help/a.htm"), "<title>Alpha page</title>the quick brown fox");
    dir.Write(QStringLiteral("help/sub/b.htm"), "<title>B</title>");
    dir.Write(QStringLiteral("secret.htm"), "<title>Secret</title>");
    QFile::link(dir.File(QStringLiteral("secret.htm")), dir.File(QStringLiteral("help/link.htm")));
    const THelpBook book(dir.File(QStringLiteral("help/Tavlen.html")));
    struct Case {
        const char *Topic;
        bool Accepted;
    };
    // Only plain names of existing top-level pages are accepted, with an optional fragment;
    // "sub/b.htm" is refused although it lies inside the folder, so subfolders count as outside
    // too, and the empty topic and ".." are refused.
    const Case cases[] = {
        {"a.htm", true},
        {"a.htm#part", true},
        {"Tavlen.html", true},
        {"../../etc/passwd", false},
        {"../secret.htm", false},
        {"/etc/passwd", false},
        {"sub/b.htm", false},
        {"link.htm", false}, // a link leading out of the folder
        {"missing.htm", false},
        {"", false},
        {"..", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!book.ResolveTopic(QString::fromUtf8(c.Topic)).isEmpty(), c.Accepted) << c.Topic;
}

// The index order ignores case: by plain code units "Main" would come before "beta", since 'M' is
// 0x4D and 'b' is 0x62, but the expected order puts "beta" first.
TEST(HelpBook, IndexIsSortedByTitleAndSearchNeedsEveryWord)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("help/Tavlen.html"), "<title>Main</title>contents");
    dir.Write(QStringLiteral("help/b.htm"), "<title>beta</title><p>Quick <b>brown</b> fox &amp; dog, it&#x27;s &#39;quoted&#39;</p>");
    dir.Write(QStringLiteral("help/a.htm"), "<title>Alpha</title><p>quick cat</p><script>brown</script>");
    const THelpBook book(dir.File(QStringLiteral("help/Tavlen.html")));
    QStringList titles;
    for (const THelpPage &p : book.Index()) titles << p.Title;
    EXPECT_EQ(titles, (QStringList{"Alpha", "beta", "Main"}));
    auto names = [&](const char *query) {
        QStringList out;
        for (const THelpPage &p : book.Search(QString::fromUtf8(query))) out << p.FileName;
        return out;
    };
    // Search ignores case and a page must contain every word of the query; the word "brown" inside
    // a.htm's script element does not count as text.
    EXPECT_EQ(names("QUICK"), (QStringList{"a.htm", "b.htm"}));
    EXPECT_EQ(names("quick brown"), QStringList{"b.htm"}); // markup and scripts are not text
    // The "&amp;" in b.htm is decoded, so the "&" of the query matches it.
    EXPECT_EQ(names("fox & dog"), QStringList{"b.htm"});
    EXPECT_EQ(names("it's 'quoted'"), QStringList{"b.htm"}); // character references are text too
    // A query of blanks only finds no page.
    EXPECT_TRUE(names("   ").isEmpty());
}

// The command number comes first (Index 1, Contents 2, Search 3, Topic 4), then the help file as
// one element even though its path contains a space, and only the Topic command adds the topic as
// a third element.
TEST(HelpInterface, RunnerArgumentsAreOneArgumentEach)
{
    const QString file = QStringLiteral("/opt/my help/Tavlen.html");
    EXPECT_EQ(HelpRunnerArguments(THelpCommand::Index, file), (QStringList{"1", file}));
    EXPECT_EQ(HelpRunnerArguments(THelpCommand::Contents, file), (QStringList{"2", file}));
    EXPECT_EQ(HelpRunnerArguments(THelpCommand::Search, file), (QStringList{"3", file}));
    EXPECT_EQ(HelpRunnerArguments(THelpCommand::Topic, file, QStringLiteral("Historie.htm")),
              (QStringList{"4", file, "Historie.htm"}));
}

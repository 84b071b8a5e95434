// Template files: what a file gives, which files are refused with which message, what never
// leaves the file (external entities), the choice of templates for a typed word, and the files
// we ship.
#include "core/uErrors.h"
#include "support/TempProgramDir.h"
#include "templates/uTemplateCompletion.h"
#include "templates/uTemplateVariables.h"
#include "templates/uXMLTemplates.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString LoadError(const QString &fileName)
{
    try {
        LoadTemplateSet(fileName);
    } catch (const ETavlenError &e) {
        return e.Message();
    }
    return {};
}

TTemplateSet Parse(const QByteArray &xml)
{
    return ParseTemplateSet(xml, QStringLiteral("test.xml"));
}

QStringList Names(const TTemplateSet &set, const QVector<int> &entries)
{
    QStringList names;
    for (int i : entries) names << set.Templates[i].Name;
    return names;
}

} // namespace

TEST(TemplateFiles, ReadsAttributesAndContentWithoutComments)
{
    const TTemplateSet set = Parse(
        "<?xml version=\"1.0\"?>\n<templates>\n"
        " <head><templatename>T</templatename><highlightersystemname>cpp</highlightersystemname></head>\n"
        " <template name=\"if\" shortcut=\"if\" inputdesc=\"cond\" inputdesc2=\"two\" inputdesc10=\"ten\">"
        "a<!-- not this --><![CDATA[<b> & c]]>d &lt;e&gt; &#x263A;<x>in element</x></template>\n"
        " <template name=\"only comment\"><!-- nothing --></template>\n"
        " <other name=\"not a template\"/>\n"
        "</templates>\n");
    ASSERT_EQ(set.Templates.size(), 2);
    const TTemplate &t = set.Templates[0];
    EXPECT_EQ(t.Name, "if");
    EXPECT_EQ(t.Shortcut, "if");
    EXPECT_EQ(t.InputDesc, "cond");
    EXPECT_EQ(t.InputDescs[1], "two");
    EXPECT_EQ(t.InputDescs[9], "ten");
    EXPECT_TRUE(t.InputDescs[0].isEmpty());
    EXPECT_EQ(t.Text, QString::fromUtf8("a<b> & cd <e> \u263Ain element"));
    EXPECT_TRUE(set.Templates[1].Text.isEmpty());
    EXPECT_TRUE(set.Templates[1].Shortcut.isEmpty());
    // Without head and without templates: an empty set.
    EXPECT_TRUE(Parse("<templates/>").Templates.isEmpty());
}

TEST(TemplateFiles, MissingAndFaultyFilesGiveTheirMessages)
{
    TTempProgramDir dir;
    const QString missing = dir.File(QStringLiteral("templates/html.xml"));
    EXPECT_EQ(LoadError(missing), QStringLiteral("Couldn't find ") + missing + u'.');

    const QString prefix = QStringLiteral("Error during reading templates.\r\nError text: ");
    const struct {
        const char *what;
        QByteArray bytes;
        const char *reasonPart;
    } cases[] = {
        {"truncated", "<templates><template name=\"x\">abc", "line"},
        {"not XML", "just text", "line"},
        {"empty", "", ""},
        {"wrong root", "<settings><template/></settings>", "\"templates\""},
        {"undefined entity", "<templates><template>&nope;</template></templates>", "nope"},
    };
    for (const auto &c : cases) {
        dir.Write(QStringLiteral("templates/bad.xml"), c.bytes);
        const QString message = LoadError(dir.File(QStringLiteral("templates/bad.xml")));
        EXPECT_TRUE(message.startsWith(prefix)) << c.what << ": " << message.toStdString();
        EXPECT_GT(message.size(), prefix.size()) << c.what;
        EXPECT_TRUE(message.contains(QLatin1String(c.reasonPart))) << c.what << ": " << message.toStdString();
    }
    // A folder in the file's place is reported, not read.
    QDir().mkpath(dir.File(QStringLiteral("templates/folder.xml")));
    EXPECT_TRUE(LoadError(dir.File(QStringLiteral("templates/folder.xml"))).startsWith(prefix));
}

TEST(TemplateFiles, ExternalEntitiesAndDocumentTypesAreNeverRead)
{
    TTempProgramDir dir;
    dir.Write(QStringLiteral("secret.txt"), "SECRET-CONTENT");
    dir.Write(QStringLiteral("evil.dtd"), "<!ENTITY injected \"FROM-DTD\">");
    const QByteArray secret = QUrl::fromLocalFile(dir.File(QStringLiteral("secret.txt"))).toEncoded();
    const QByteArray dtd = QUrl::fromLocalFile(dir.File(QStringLiteral("evil.dtd"))).toEncoded();
    const QByteArray files[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY x SYSTEM \"" + secret +
            "\">]><templates><template shortcut=\"x\">[&x;]</template></templates>",
        "<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<templates><template shortcut=\"x\">[&x;]</template></templates>",
        "<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY % p SYSTEM \"" + dtd +
            "\"> %p;]><templates><template shortcut=\"x\">[]</template></templates>",
        "<?xml version=\"1.0\"?><!DOCTYPE templates SYSTEM \"" + dtd +
            "\"><templates><template shortcut=\"x\">[]</template></templates>",
    };
    for (const QByteArray &bytes : files) {
        const TTemplateSet set = Parse(bytes);
        ASSERT_EQ(set.Templates.size(), 1) << bytes.constData();
        EXPECT_EQ(set.Templates[0].Text, "[]") << bytes.constData();
    }
    // Internal entities give their text.
    const TTemplateSet internal = Parse("<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY nbsp \"&#160;\">"
                                        "<!ENTITY me \"Jan\">]><templates><template>a&nbsp;b &me;</template></templates>");
    EXPECT_EQ(internal.Templates[0].Text, QString::fromUtf8("a\u00A0b Jan"));
}

TEST(TemplateFiles, NestedEntitiesCostABoundedAmount)
{
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE templates [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        bomb += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&l" + QByteArray::number(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><templates><template>&l9;</template></templates>";
    // Either refused by the parser's own limits or read with a bounded text: never a billion copies.
    try {
        const TTemplateSet set = Parse(bomb);
        ASSERT_EQ(set.Templates.size(), 1);
        EXPECT_LT(set.Templates[0].Text.size(), 1'000'000);
    } catch (const ETavlenError &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

TEST(TemplateChoice, ShortcutPrefixRules)
{
    const TTemplateSet set = Parse("<templates>"
                                   "<template name=\"foreach loop\" shortcut=\"foreach\">a</template>"
                                   "<template name=\"For loop\" shortcut=\"for\">b</template>"
                                   "<template name=\"while\" shortcut=\"while\">c</template>"
                                   "<template name=\"any\">d</template>"
                                   "</templates>");
    const struct {
        const char *word;
        bool atOnce, cleared;
        QStringList listed;
    } cases[] = {
        {"fore", true, false, {"foreach loop"}},
        {"for", false, false, {"For loop", "foreach loop"}},
        {"xyz", false, true, {"any", "For loop", "foreach loop", "while"}},
        {"For", false, true, {"any", "For loop", "foreach loop", "while"}}, // case-sensitive
        {"", false, false, {"any", "For loop", "foreach loop", "while"}},
        {"w", true, false, {"while"}},
    };
    for (const auto &c : cases) {
        const TTemplateChoice choice = ChooseTemplates(set, QString::fromLatin1(c.word));
        EXPECT_EQ(choice.ChooseAtOnce, c.atOnce) << c.word;
        EXPECT_EQ(choice.WordCleared, c.cleared) << c.word;
        EXPECT_EQ(Names(set, choice.Entries), c.listed) << c.word;
    }
    EXPECT_TRUE(ChooseTemplates(Parse("<templates/>"), QStringLiteral("x")).Entries.isEmpty());
}

TEST(ShippedTemplates, EveryFileLoadsAndEveryTemplateExpands)
{
    const QDir folder(qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/dist/templates"));
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    for (const char *needed : {"default.xml", "cpp.xml", "pascal.xml", "html.xml", "php.xml", "python.xml",
                               "java.xml", "jscript.xml", "sql.xml", "batch.xml", "xml.xml"})
        EXPECT_TRUE(files.contains(QLatin1String(needed))) << needed;
    TTemplateValues values;
    values.Input = QStringLiteral("Name");
    for (int i = 0; i < 10; ++i) values.Inputs[size_t(i)] = QStringLiteral("in%1").arg(i + 1);
    values.FileName = QStringLiteral("/home/u/file.txt");
    values.Variables = DefaultTemplateVariables();
    values.Now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    values.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    values.Guid = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    for (const QString &name : files) {
        std::shared_ptr<TTemplateSet> set;
        try {
            set = LoadTemplateSet(folder.filePath(name));
        } catch (const ETavlenError &e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.Message().toStdString();
            continue;
        }
        EXPECT_FALSE(set->Templates.isEmpty()) << name.toStdString();
        QStringList shortcuts;
        for (const TTemplate &t : set->Templates) {
            const std::string what = (name + u':' + t.Name).toStdString();
            EXPECT_FALSE(t.Name.isEmpty()) << what;
            EXPECT_FALSE(t.Shortcut.isEmpty()) << what;
            EXPECT_FALSE(shortcuts.contains(t.Shortcut)) << what;
            shortcuts << t.Shortcut;
            // Every input the text asks for has its prompt.
            for (int n = 1; n <= 10; ++n) {
                if (t.Text.contains(QStringLiteral("%input%1%").arg(n), Qt::CaseInsensitive)) {
                    EXPECT_FALSE(t.InputDescs[size_t(n - 1)].isEmpty()) << what << " input " << n;
                }
            }
            const QString text = ProcessVariables(t.Text, values);
            EXPECT_FALSE(text.contains(QLatin1String("%input"), Qt::CaseInsensitive)) << what;
            const TCompletion c = PrepareCompletion(text, 5, 1, QStringLiteral("    "));
            EXPECT_TRUE(c.Insert) << what;
            EXPECT_FALSE(c.Text.isEmpty()) << what;
        }
    }
}

// The highlighter settings file: every version's layout, the load errors and partial loads.
#include "core/uErrors.h"
#include "core/uLog.h"
#include "highlighters/uBinaryStream.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The fields writeRecord writes for one record, with defaults describing a Pascal record; each
// attribute pairs a name with a foreground and gets the same background and Bold style.
struct RecordSpec {
    QString component = QStringLiteral("SynPasSyn");
    bool smart = false;
    QVector<QPair<QString, quint32>> attributes; // name, foreground
    QString filterName = QStringLiteral("Old Pascal");
    QStringList masks{QStringLiteral("*.pas"), QStringLiteral("*.pp")};
    QString compile = QStringLiteral("dcc32 %FILENAME%");
    int commands = 6;
    quint8 dialect = 0;
    QString xmlString;
};

// A record as the given version writes it.
void writeRecord(TBinaryWriter &w, qint64 version, const RecordSpec &s)
{
    // Fields follow the order the loader reads; the version adds the following: from 2 a dialect
    // byte for SQL, from 3 to 7 a string for XML, from 4 six commands instead of two, from 5 a log
    // file per command, from 6 a compile log file, from 7 a third colour triple, and from 9 a flag
    // per command.
    w.WriteCountedString(s.component);
    w.WriteBool(s.smart);
    w.WriteU32(quint32(s.attributes.size()));
    for (const auto &a : s.attributes) {
        w.WriteCountedString(a.first);
        w.WriteU32(a.second);
        w.WriteU32(0x1FFFFFFF);
        w.WriteU8(fs::Bold);
    }
    w.WriteU32(0x111111); // selected text
    w.WriteU32(0x222222);
    w.WriteU8(0);
    w.WriteU32(0x333333); // gutter, right edge
    w.WriteU32(0x444444);
    w.WriteU8(0);
    if (version >= 7) {
        // The third triple is the error-line colours; files before version 7 leave them at their
        // defaults.
        w.WriteU32(0x555555);
        w.WriteU32(0x666666);
        w.WriteU8(1);
    }
    w.WriteCountedString(s.filterName);
    w.WriteU32(quint32(s.masks.size()));
    for (const QString &m : s.masks) {
        w.WriteCountedString(m);
        w.WriteBool(true);
    }
    w.WriteCountedString(s.compile);
    w.WriteCountedString(QStringLiteral("run"));
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteCountedString(QStringLiteral("open.txt"));
    w.WriteU32(1);
    w.WriteU32(2);
    w.WriteCountedString(QStringLiteral("/work"));
    if (version >= 6) w.WriteCountedString(QStringLiteral("compile.log"));
    const int commands = version >= 4 ? 6 : 2;
    for (int i = 0; i < commands; ++i) {
        w.WriteCountedString(QStringLiteral("cmd%1").arg(i + 1));
        w.WriteCountedString(QStringLiteral("Desc %1").arg(i + 1));
        w.WriteBool(true);
        w.WriteU8(0);
        if (version >= 5) w.WriteCountedString(QStringLiteral("log%1").arg(i + 1));
        if (version >= 9) w.WriteBool(false);
    }
    if (version >= 2 && s.component == QLatin1String("SynSQLSyn")) w.WriteU8(s.dialect);
    if (version >= 3 && version <= 7 && s.component == QLatin1String("SynXMLSyn")) w.WriteCountedString(s.xmlString);
}

// A whole file: header string, 64-bit version, record count, then the records; the header
// parameter lets a test write a foreign header.
QByteArray file(qint64 version, const QVector<RecordSpec> &records, const QString &header = TdmHighlighters::MvkHeader())
{
    TBinaryWriter w;
    w.WriteCountedString(header);
    w.WriteI64(version);
    w.WriteU32(quint32(records.size()));
    for (const auto &r : records) writeRecord(w, version, r);
    return w.Data();
}

struct Mvk : ::testing::Test {
    QTemporaryDir dir;
    // The file sits in a temporary directory that is removed with the fixture.
    QString path = dir.filePath(QStringLiteral("Tavlen.mvk"));
    TdmHighlighters dm;
    void write(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Returns the message of the ETavlenError that LoadFromFile throws, or an empty string when
    // loading succeeds.
    QString loadError()
    {
        try {
            dm.LoadFromFile(path);
        } catch (const ETavlenError &e) {
            return e.Message();
        }
        return {};
    }
    // Entry 0 is the Pascal highlighter, which the default RecordSpec writes.
    const THighlightRecord &pascal() { return dm.Entry(0)->Record(); }
};
} // namespace

TEST_F(Mvk, Version1LoadsCommandsOneAndTwoOnly)
{
    RecordSpec s;
    // An attribute name the highlighter lacks does not stop the load; the known one still gets its
    // colour.
    s.attributes = {{QStringLiteral("Comment"), 0x0000AA}, {QStringLiteral("No such attribute"), 0x0000BB}};
    write(file(1, {s}));
    ASSERT_EQ(loadError(), QString());
    const THighlightRecord &r = pascal();
    EXPECT_EQ(r.FilterName, QStringLiteral("Old Pascal"));
    ASSERT_EQ(r.Extensions.size(), 2);
    EXPECT_TRUE(r.Extensions[1].Register);
    EXPECT_EQ(r.CompileCommand, QStringLiteral("dcc32 %FILENAME%"));
    EXPECT_TRUE(r.OpenFileAfterCompile);
    EXPECT_EQ(r.BeforeCompile, 1);
    EXPECT_EQ(r.WorkingDirectory, 2);
    EXPECT_EQ(r.Commands[1].CommandLine, QStringLiteral("cmd2"));
    EXPECT_EQ(r.Commands[1].Action, 0);
    EXPECT_EQ(r.Commands[1].LogFile, QString());  // from version 5
    EXPECT_TRUE(r.Commands[1].WaitForEnd);         // from version 9
    // Commands a version 1 file lacks stay empty, with a numbered default description.
    EXPECT_EQ(r.Commands[2].CommandLine, QString());
    EXPECT_EQ(r.Commands[2].Description, QStringLiteral("Command 3"));
    EXPECT_EQ(r.CompileLogFile, QString());        // from version 6
    EXPECT_EQ(r.ErrorLineBack, 255);               // from version 7
    EXPECT_EQ(r.SelectedFore, 0x111111);
    EXPECT_EQ(r.GutterColor, 0x333333);
    EXPECT_EQ(r.RightEdgeColor, 0x444444);
    const TSynCustomHighlighter *h = dm.Entry(0)->Highlighter();
    EXPECT_EQ(h->Attribute(h->AttributeIndex(QStringLiteral("Comment"))).Foreground, 0x0000AA);
    EXPECT_EQ(h->Attribute(h->AttributeIndex(QStringLiteral("Comment"))).Style, fs::Bold);
    EXPECT_EQ(h->DefaultFilter(), QStringLiteral("Old Pascal (*.pas;*.pp)|*.pas;*.pp"));
}

TEST_F(Mvk, Version3XmlStringIsReadAndNotWrittenAgain)
{
    RecordSpec xml;
    xml.component = QStringLiteral("SynXMLSyn");
    xml.filterName = QStringLiteral("XML");
    xml.masks = {QStringLiteral("*.xml")};
    xml.xmlString = QStringLiteral("LEGACY-XML-SCHEME");
    RecordSpec sql;
    sql.component = QStringLiteral("SynSQLSyn");
    sql.filterName = QStringLiteral("SQL");
    sql.masks = {QStringLiteral("*.sql")};
    sql.dialect = sqlOracle;
    RecordSpec after; // read correctly only when the XML string was consumed
    after.compile = QStringLiteral("after xml");
    // The third record loads correctly only if the XML string was read, and the SQL record checks
    // the version-2 dialect byte.
    write(file(3, {xml, sql, after}));
    ASSERT_EQ(loadError(), QString());
    EXPECT_EQ(pascal().CompileCommand, QStringLiteral("after xml"));
    EXPECT_EQ(dm.SynSQLSyn()->SQLDialect(), int(sqlOracle));
    EXPECT_EQ(pascal().Commands[5].CommandLine, QString()); // commands 3 to 6 from version 4
    // Logging is on only around the save, so the last log line is the save's message.
    LogSetEnabled(true);
    dm.SaveToFile(path);
    LogSetEnabled(false);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_FALSE(saved.contains("LEGACY-XML-SCHEME"));
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral(": Settings in MVK file saved."))) << LogLines().last().toStdString();
}

TEST_F(Mvk, Version9RoundTripKeepsEverything)
{
    // Entry 14 is SQL; the changes are made between DuplicateAll and UpdateAll, and loading the
    // file into a second module shows they were saved.
    TMyHighlighter *e = dm.Entry(14); // SQL
    e->DuplicateAll();
    e->Colors[2] = {0x010203, 0x040506, fs::Italic | fs::Underline};
    e->Work.Commands[5] = {QStringLiteral("psql -f %FILENAME%"), QStringLiteral("Run it"), true, 1, QStringLiteral("out.log"), false};
    e->Work.CompileLogFile = QStringLiteral("c.log");
    e->Work.SmartHighlighting = false;
    e->SQLDialect = sqlMySQL;
    e->AddExtension(QStringLiteral("*.ddl"), true);
    // Colors past the attribute count hold the record's colour pairs, background first: index a +
    // 2 comes back as ErrorLineBack and ErrorLineFore.
    int a = e->Highlighter()->AttributeCount();
    e->Colors[a + 2] = {0x0A0B0C, 0x0D0E0F, fs::Bold};
    e->UpdateAll();
    dm.SaveToFile(path);

    TdmHighlighters other;
    other.LoadFromFile(path);
    const THighlightRecord &r = other.Entry(14)->Record();
    EXPECT_EQ(r.Commands[5], e->Record().Commands[5]);
    EXPECT_EQ(r.CompileLogFile, QStringLiteral("c.log"));
    EXPECT_EQ(r.Extensions, e->Record().Extensions);
    EXPECT_EQ(r.ErrorLineBack, 0x0A0B0C);
    EXPECT_EQ(r.ErrorLineFore, 0x0D0E0F);
    EXPECT_EQ(other.SynSQLSyn()->SQLDialect(), int(sqlMySQL));
    const auto &attr = other.SynSQLSyn()->Attribute(2);
    EXPECT_EQ(attr.Background, 0x010203);
    EXPECT_EQ(attr.Foreground, 0x040506);
    EXPECT_EQ(attr.Style, fs::Italic | fs::Underline);
    // Header, version 9 and the registry size.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TBinaryReader reader(f.readAll());
    EXPECT_EQ(reader.ReadCountedString(), QStringLiteral("Morvik/Tavlen configuration file"));
    EXPECT_EQ(reader.ReadI64(), 9);
    // One record per highlighter, 27 in all.
    EXPECT_EQ(reader.ReadU32(), 27u);
}

TEST_F(Mvk, LoadErrorsLeaveTheLiveSettingsUnchanged)
{
    RecordSpec good;
    good.compile = QStringLiteral("must not arrive");
    RecordSpec unknown = good;
    unknown.component = QStringLiteral("SynNoSuchSyn");
    RecordSpec combined = good;
    combined.component = QStringLiteral("SynMultiHTMLSyn");
    QByteArray truncated = file(9, {good});
    // Cutting off the last three bytes leaves the final field short.
    truncated.chop(3);
    QByteArray hugeString = file(9, {});
    // Dropping the zero record count makes room to append a count of one, followed by a record
    // whose name length runs far past the end of the file.
    hugeString.chop(4);
    hugeString += QByteArray("\x01\x00\x00\x00", 4); // one record...
    hugeString += QByteArray("\xF0\xFF\xFF\x7F", 4) + "SynPasSyn"; // ...whose name claims 2 GB
    struct Case {
        QByteArray bytes;
        const char *error;
    };
    const Case cases[] = {
        {file(9, {good}, QStringLiteral("Some other file")), "Not file type of Tavlen."},
        {file(9, {good, unknown}), "Unknown Highlighter in configuration file!"},
        {file(9, {good, combined}), "Unsupported highlighter!"},
        {file(10, {good}), "Unsupported version"},
        {truncated, "The file ends before its content does."},
        {hugeString, "The file ends before its content does."},
        {QByteArray(), "The file ends before its content does."},
    };
    // Each failing load is checked to leave Pascal's compile command as it was, including loads
    // that fail after a good record was read.
    const QString before = pascal().CompileCommand;
    for (const Case &c : cases) {
        write(c.bytes);
        EXPECT_EQ(loadError(), QLatin1String(c.error));
        EXPECT_EQ(pascal().CompileCommand, before);
    }
    // The last file written, an empty one, fails again on a second load.
    EXPECT_FALSE(loadError().isEmpty());
    QFile::remove(path);
    EXPECT_FALSE(loadError().isEmpty()); // a missing file is an error the start sequence ignores
}

TEST_F(Mvk, FailedSaveKeepsTheOldFileAndThrows)
{
    // No file can go where a folder stands, nor into a folder whose place a file takes.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    // An ordinary file named "plain" blocks any path beneath it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = dir.filePath(QStringLiteral("folder.mvk"));
    // A non-empty folder stands where folder.mvk would go, and it must survive the failed save.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    for (const QString &target : {dir.filePath(QStringLiteral("plain/Tavlen.mvk")), folder}) {
        EXPECT_THROW(dm.SaveToFile(target), ETavlenError) << target.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    dm.SaveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    ASSERT_GT(old.size(), 100);
    // The disk fills up in the middle of the save: it fails and the file stays as it was.
    dm.Entry(0)->Record().CompileCommand = QStringLiteral("changed");
    {
        // The limit of 100 bytes is below the old file's size, checked above, so the save runs out
        // of room before it finishes.
        const TFileSizeLimit full(100);
        EXPECT_THROW(dm.SaveToFile(path), ETavlenError);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Tavlen.mvk"), QStringLiteral("plain")}));
}

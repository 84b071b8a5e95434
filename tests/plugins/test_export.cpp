// The exports of a result set against golden texts, on a real SQLite result: quotes, NULL, HTML
// characters, a float under a Czech locale, every row of a result larger than one fetch; and the
// summary grid's exports and sorting.
#include "plugins/uExportDataSets.h"

#include "core/uErrors.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <functional>
#include <vector>

namespace {

// Each test gets a fresh in-memory SQLite connection named "export" with table t holding four
// rows, and runs with the default locale set to Czech; TearDown undoes both.
class ResultExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old default locale is saved so TearDown can restore it. Czech uses a decimal comma,
        // so the goldens' "3.14" and "-0.5" fail if an export formats numbers by the default
        // locale.
        m_oldLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        {
            // The local handle ends with the inner block, leaving only the named connection, which
            // Exec, Select and TearDown look up by name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("export"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            // An ASSERT in SetUp ends SetUp only; gtest then skips the test body.
            ASSERT_TRUE(db.open());
            Exec(QStringLiteral("CREATE TABLE t (ID INTEGER, NAME TEXT, PRICE REAL, DATA BLOB)"));
            // The doubled apostrophe stores O'Hara. Row 8 has a NULL name and price and a two-byte
            // blob, row 9 has HTML special characters, and row 10 has the separator and double
            // quotes.
            Exec(QStringLiteral("INSERT INTO t VALUES (7, 'O''Hara', 3.14, NULL), (8, NULL, NULL, x'00ff'), "
                                "(9, '<b>&', 2, NULL), (10, 'a;b \"c\"', -0.5, NULL)"));
        }
    }
    void TearDown() override
    {
        // The model drops its query before the connection is closed and removed; otherwise Qt
        // warns that the connection is still in use.
        Model.clear();
        QSqlDatabase::database(QStringLiteral("export")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("export"));
        QLocale::setDefault(m_oldLocale);
    }
    void Exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("export")));
        // A failed ASSERT here returns from Exec only, not from the calling test; the streamed
        // text carries SQLite's error.
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // QSqlQueryModel fetches rows lazily, so after Select an export may see only the rows fetched
    // so far until it fetches more.
    void Select(const QString &sql) { Model.setQuery(sql, QSqlDatabase::database(QStringLiteral("export"))); }

    QSqlQueryModel Model;
    QLocale m_oldLocale;
};

TEST_F(ResultExport, GoldenTexts)
{
    Select(QStringLiteral("SELECT ID, NAME, PRICE FROM t ORDER BY ID"));
    // NULL becomes &nbsp;. <, > and & and the double quote are escaped, but the apostrophe is not.
    EXPECT_EQ(GetDBGridToHTMLTable(Model), (QStringList{
        QStringLiteral("<TABLE BORDER=\"1\">"),
        QStringLiteral("<TR><TD>ID</TD><TD>NAME</TD><TD>PRICE</TD></TR>"),
        QStringLiteral("<TR><TD>7</TD><TD>O'Hara</TD><TD>3.14</TD></TR>"),
        QStringLiteral("<TR><TD>8</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>"),
        QStringLiteral("<TR><TD>9</TD><TD>&lt;b&gt;&amp;</TD><TD>2</TD></TR>"),
        QStringLiteral("<TR><TD>10</TD><TD>a;b &quot;c&quot;</TD><TD>-0.5</TD></TR>"),
        QStringLiteral("</TABLE>")}));
    // With true, every data line ends with the separator, but the header does not. A field holding
    // the separator or a quote is wrapped in quotes with its quotes doubled, and NULL is an empty
    // field.
    EXPECT_EQ(GetDBGridToText(Model, QStringLiteral(";"), true), (QStringList{
        QStringLiteral("ID;NAME;PRICE"),
        QStringLiteral("7;O'Hara;3.14;"),
        QStringLiteral("8;;;"),
        QStringLiteral("9;<b>&;2;"),
        QStringLiteral("10;\"a;b \"\"c\"\"\";-0.5;")}));
    // With false, the data lines have no trailing separator. The header stays at index 0, so index
    // 1 is the row with ID 7.
    EXPECT_EQ(GetDBGridToText(Model, QStringLiteral(","), false).at(1), QStringLiteral("7,O'Hara,3.14"));
    // The table name "  T " comes out trimmed. Each row gives two lines, with NULL bare, text
    // single-quoted with apostrophes doubled, and numbers unquoted.
    EXPECT_EQ(GetDBGridToInsertCommand(Model, QStringLiteral("  T "), {}), (QStringList{
        QStringLiteral("INSERT INTO T (ID, NAME, PRICE)"), QStringLiteral("VALUES (7, 'O''Hara', 3.14);"),
        QStringLiteral("INSERT INTO T (ID, NAME, PRICE)"), QStringLiteral("VALUES (8, NULL, NULL);"),
        QStringLiteral("INSERT INTO T (ID, NAME, PRICE)"), QStringLiteral("VALUES (9, '<b>&', 2);"),
        QStringLiteral("INSERT INTO T (ID, NAME, PRICE)"), QStringLiteral("VALUES (10, 'a;b \"c\"', -0.5);")}));
    // Every line ends with CR LF, the last one included.
    EXPECT_EQ(JoinExportLines({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\r\nb\r\n"));
}

// The copy commands write one text straight away: it is the lines joined, for every export, with
// values that need escaping or quoting (a line break, a separator of two characters).
TEST_F(ResultExport, ClipboardTextIsTheLinesJoined)
{
    // char(13, 10) puts CR LF inside a value, 1e300 needs an exponent, and "x::y" contains the
    // two-character separator.
    Exec(QStringLiteral("INSERT INTO t VALUES (11, 'two' || char(13, 10) || 'lines', 1e300, NULL), (12, 'x::y', 0.1, NULL)"));
    Select(QStringLiteral("SELECT ID, NAME, PRICE FROM t ORDER BY ID"));
    using TExport = std::function<void(TExportLines &)>;
    const std::vector<std::pair<const char *, TExport>> exports{
        {"html", [&](TExportLines &out) { GetDBGridToHTMLTable(Model, out); }},
        {"text ;", [&](TExportLines &out) { GetDBGridToText(Model, QStringLiteral(";"), true, out); }},
        {"text ::", [&](TExportLines &out) { GetDBGridToText(Model, QStringLiteral("::"), false, out); }},
        {"insert", [&](TExportLines &out) { GetDBGridToInsertCommand(Model, QStringLiteral("T"), {}, out); }},
    };
    for (const auto &[name, write] : exports) {
        // Each export writes once into a line collector and once into an AsText collector, so both
        // modes are compared on the same model.
        TExportLines lines, text(TExportLines::AsText);
        write(lines);
        write(text);
        EXPECT_EQ(text.Text(), JoinExportLines(lines.Lines())) << name;
        EXPECT_EQ(lines.Text(), text.Text()) << name;
    }
    const QStringList csv = GetDBGridToText(Model, QStringLiteral("::"), false);
    // Index 0 is the header, and IDs 7 to 10 fill indexes 1–4, so ID 11 is at 5. The value with a
    // line break is quoted, and 1e300 is written as 1e+300.
    EXPECT_EQ(csv.at(5), QStringLiteral("11::\"two\r\nlines\"::1e+300"));
    EXPECT_EQ(csv.at(6), QStringLiteral("12::\"x::y\"::0.1"));
    // The table tag and the header fill indexes 0–1, so ID 11, the fifth row, is at 6. HTML keeps
    // the CR LF unescaped.
    EXPECT_EQ(GetDBGridToHTMLTable(Model).at(6), QStringLiteral("<TR><TD>11</TD><TD>two\r\nlines</TD><TD>1e+300</TD></TR>"));
    // With two lines per row, the VALUES line of the sixth row (ID 12) is at 2*5+1 = 11.
    EXPECT_EQ(GetDBGridToInsertCommand(Model, QStringLiteral("T"), {}).at(11), QStringLiteral("VALUES (12, 'x::y', 0.1);"));
}

TEST_F(ResultExport, BinaryIsAHexLiteral)
{
    Select(QStringLiteral("SELECT ID, DATA FROM t WHERE ID = 8"));
    // The blob x'00ff' comes back as an upper-case hex literal.
    EXPECT_EQ(GetDBGridToInsertCommand(Model, QStringLiteral("T"), {}).at(1), QStringLiteral("VALUES (8, X'00FF');"));
}

TEST_F(ResultExport, EveryRowOfALargeResult)
{
    Exec(QStringLiteral("CREATE TABLE big (N INTEGER)"));
    Exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300) "
                        "INSERT INTO big SELECT n FROM c"));
    // Re-selecting before each kind gives every export a model that has not yet fetched all 300
    // rows.
    for (int kind = 0; kind < 3; ++kind) {
        Select(QStringLiteral("SELECT N FROM big ORDER BY N"));
        QStringList lines;
        if (kind == 0) lines = GetDBGridToHTMLTable(Model);
        else if (kind == 1) lines = GetDBGridToText(Model, QStringLiteral(";"), false);
        else lines = GetDBGridToInsertCommand(Model, QStringLiteral("big"), {});
        // For HTML, 300 rows plus the opening tag, header and closing tag give 303. Text is 300
        // rows plus a header, 301. Insert writes 2 lines per row, 600.
        const int expected = kind == 0 ? 303 : kind == 1 ? 301 : 600;
        EXPECT_EQ(lines.size(), expected) << kind;
        // Only N = 300 contains "300", so this shows the last row was exported.
        EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("300"))) << kind;
    }
}

TEST(SummaryGrid, ExportsAndSorting)
{
    const QVector<QStringList> cells{{QStringLiteral(" "), QStringLiteral("Name")},
                                     {QStringLiteral("1"), QString()},
                                     {QStringLiteral("2"), QStringLiteral("a,b")}};
    // The first row of cells is written like any other row. The empty QString becomes &nbsp;,
    // while " " is kept as it is.
    EXPECT_EQ(GetStringGridToHTML(cells), (QStringList{QStringLiteral("<TABLE BORDER=\"1\">"),
                                                       QStringLiteral("<TR><TD> </TD><TD>Name</TD></TR>"),
                                                       QStringLiteral("<TR><TD>1</TD><TD>&nbsp;</TD></TR>"),
                                                       QStringLiteral("<TR><TD>2</TD><TD>a,b</TD></TR>"),
                                                       QStringLiteral("</TABLE>")}));
    // Index 2 is the third row; "a,b" is quoted because it holds the separator.
    EXPECT_EQ(GetStringGridToSimpleText(cells, QStringLiteral(","), true).at(2), QStringLiteral("2,\"a,b\","));

    QVector<QStringList> rows{{QStringLiteral("1"), QStringLiteral("beta"), QStringLiteral("10")},
                              {QStringLiteral("2"), QStringLiteral("Alpha"), QStringLiteral("9")},
                              {QStringLiteral("3"), QStringLiteral("gamma"), QStringLiteral("100")}};
    // Sorting on column 2 as integers gives 9, 10, 100. Sorting as strings would have given "10",
    // "100", "9".
    SortGridRows(rows, 2, TSortDataType::dtIntNumber, false, false);
    EXPECT_EQ(rows[0][2], QStringLiteral("9"));
    EXPECT_EQ(rows[2][2], QStringLiteral("100"));
    SortGridRows(rows, 1, TSortDataType::dtString, false, false);
    EXPECT_EQ(rows[0][1], QStringLiteral("Alpha"));
    EXPECT_EQ(rows[1][1], QStringLiteral("beta"));
    // The first flag reverses the order: gamma, beta, Alpha.
    SortGridRows(rows, 1, TSortDataType::dtString, true, false);
    EXPECT_EQ(rows[0][1], QStringLiteral("gamma"));

    // A key that does not convert: the message, and the rows as they were.
    const QVector<QStringList> before = rows;
    // Column 1 holds words, so the integer sort must throw; ADD_FAILURE records the case where it
    // returns instead.
    try {
        SortGridRows(rows, 1, TSortDataType::dtIntNumber, false, false);
        ADD_FAILURE() << "no error";
    } catch (const ETavlenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'gamma' is not a valid integer value"));
    }
    // The failed sort must leave the rows in the order they had before the call.
    EXPECT_EQ(rows, before);
}

} // namespace

// The result exports on 100,000 rows of 10 fields, against the sqlite3 shell writing the same
// result as HTML (-html), CSV (-csv) and INSERT commands (.mode insert); and the first paint of
// the result grid bound to a 1,000,000-row result. The target: within three times sqlite3.
#include "plugins/uExportDataSets.h"
#include "plugins/ui/uDatabaseTabSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

QTemporaryDir *Folder = nullptr;

QString databaseFile()
{
    static QString file;
    if (!file.isEmpty()) return file;
    file = Folder->filePath(QStringLiteral("bench.db"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT, c REAL, d TEXT, e INTEGER, f TEXT, g REAL, h TEXT, i INTEGER, j TEXT)"));
    q.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000) "
                          "INSERT INTO t SELECT n, 'name ' || n, n * 1.5, 'O''Hara', n % 7, '<b>&', n / 3.0, NULL, n * 2, 'x;y' FROM c"));
    q.exec(QStringLiteral("CREATE TABLE million (n INTEGER, s TEXT)"));
    q.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000) "
                          "INSERT INTO million SELECT n, 'row ' || n FROM c"));
    return file;
}

void exportRows(benchmark::State &state, int kind)
{
    (void)databaseFile();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM t"), db);
        QStringList lines = kind == 0   ? GetDBGridToHTMLTable(model)
                            : kind == 1 ? GetDBGridToText(model, QStringLiteral(","), false)
                                        : GetDBGridToInsertCommand(model, QStringLiteral("t"), {});
        benchmark::DoNotOptimize(JoinExportLines(lines));
    }
}

void sqlite3Shell(benchmark::State &state, const QStringList &mode)
{
    const QString file = databaseFile();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), QStringList(mode) << file << QStringLiteral("SELECT * FROM t"));
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("sqlite3 did not run (install it: scripts/install-deps.sh --tests)");
            return;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}

void BM_ExportHtml(benchmark::State &state) { exportRows(state, 0); }
void BM_ExportCsv(benchmark::State &state) { exportRows(state, 1); }
void BM_ExportInsert(benchmark::State &state) { exportRows(state, 2); }
void BM_Sqlite3Html(benchmark::State &state) { sqlite3Shell(state, {QStringLiteral("-html")}); }
void BM_Sqlite3Csv(benchmark::State &state) { sqlite3Shell(state, {QStringLiteral("-csv")}); }
void BM_Sqlite3Insert(benchmark::State &state) { sqlite3Shell(state, {QStringLiteral("-cmd"), QStringLiteral(".mode insert t")}); }

// From binding a million-row result to the grid to its first paint.
void BM_FirstPaintMillionRows(benchmark::State &state)
{
    (void)databaseFile();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    for (auto _ : state) {
        TfDatabaseEnhancedTabSheet frame;
        frame.resize(800, 400);
        frame.show();
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM million"), db);
        frame.SetDataSource(&model);
        benchmark::DoNotOptimize(frame.dbgSelect()->viewport()->grab());
        frame.SetDataSource(nullptr);
    }
}

BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Html)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintMillionRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QSqlDatabase::database(QStringLiteral("bench")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}

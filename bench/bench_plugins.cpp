// The result exports on 100,000 rows of 10 fields, against the sqlite3 shell writing the same
// result as HTML (-html), CSV (-csv) and INSERT commands (.mode insert); and the first paint of
// the result grid bound to a 1,000,000-row result. The target: within three times sqlite3.
// BM_ReadResult is the floor under every export: the query run, every row fetched into the model
// and every cell read as text.
//
// The counter cpu_ms is user + system time per iteration, the sqlite3 child's included (the CPU
// column counts this process only). On a loaded machine run them interleaved, with the options
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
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

#include <sys/resource.h>

namespace {

QTemporaryDir *Folder = nullptr;

// User + system milliseconds of this process or of its finished children.
double cpuMilliseconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Reports cpu_ms for the iterations of a benchmark.
class TCpuCounter {
public:
    TCpuCounter(benchmark::State &state, int who) : m_state(state), m_who(who), m_start(cpuMilliseconds(who)) {}
    ~TCpuCounter()
    {
        m_state.counters["cpu_ms"] = benchmark::Counter(cpuMilliseconds(m_who) - m_start, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State &m_state;
    int m_who;
    double m_start;
};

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
    TCpuCounter cpu(state, RUSAGE_SELF);
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM t"), db);
        // As the copy commands do: one text for the clipboard.
        TExportLines out(TExportLines::AsText);
        if (kind == 0) GetDBGridToHTMLTable(model, out);
        else if (kind == 1) GetDBGridToText(model, QStringLiteral(","), false, out);
        else GetDBGridToInsertCommand(model, QStringLiteral("t"), {}, out);
        benchmark::DoNotOptimize(out.Text());
    }
}

void BM_ReadResult(benchmark::State &state)
{
    (void)databaseFile();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    TCpuCounter cpu(state, RUSAGE_SELF);
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT * FROM t"), db);
        FetchAll(model);
        qsizetype characters = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) characters += FieldText(model.data(model.index(r, c))).size();
        benchmark::DoNotOptimize(characters);
    }
}

void sqlite3Shell(benchmark::State &state, const QStringList &mode)
{
    const QString file = databaseFile();
    TCpuCounter cpu(state, RUSAGE_CHILDREN);
    // Into a file: reading a pipe here would count our reading into its time.
    const QString output = Folder->filePath(QStringLiteral("sqlite3.out"));
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(output);
        p.start(QStringLiteral("sqlite3"), QStringList(mode) << file << QStringLiteral("SELECT * FROM t"));
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("sqlite3 did not run (install it: scripts/install-deps.sh --tests)");
            return;
        }
    }
}

void BM_ExportHtml(benchmark::State &state) { exportRows(state, 0); }
void BM_ExportCsv(benchmark::State &state) { exportRows(state, 1); }
void BM_ExportInsert(benchmark::State &state) { exportRows(state, 2); }
// With the header row, as our exports write it.
void BM_Sqlite3Html(benchmark::State &state) { sqlite3Shell(state, {QStringLiteral("-html"), QStringLiteral("-header")}); }
void BM_Sqlite3Csv(benchmark::State &state) { sqlite3Shell(state, {QStringLiteral("-csv"), QStringLiteral("-header")}); }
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

BENCHMARK(BM_ReadResult)->Unit(benchmark::kMillisecond);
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

// Opening a project of 2,000 member files: reading the project file into the model, filling and
// sorting the project tree, and, for comparison, `xmllint --noout` of the same file (a parse
// without building anything).
//
//   ./build/bench/bench_projects
#include "BenchMain.h"
#include "projects/uProject.h"
#include "projects/ui/uProjectTreeView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A project file with 2,000 members in 40 folders, as the program writes it.
QString WriteProject(const QTemporaryDir &dir)
{
    // The XML declaration names windows-1250, but the project name and every member path are plain
    // ASCII, so the bytes read the same in either encoding.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<project ptvwidth=\"150\" ptvvisible=\"1\" "
                     "version=\"1.1\">\n  <projectname>Big</projectname>\n  <files>\n";
    // i % 40 deals the members out in turn over module0 to module39, 50 in each; file 41, for
    // example, lands in module1 next to file 1.
    for (int i = 0; i < 2000; ++i)
        xml += "    <file>src/module" + QByteArray::number(i % 40) + "/file" + QByteArray::number(i) + ".c</file>\n";
    xml += "  </files>\n  <todo sort=\"0\" asc=\"1\"/>\n</project>\n";
    const QString name = dir.filePath(QStringLiteral("big.tvp"));
    QFile f(name);
    // If the open fails, nothing is written and the path is still returned, so the error shows up
    // later as a wrong member count.
    if (f.open(QIODevice::WriteOnly)) f.write(xml);
    return name;
}

void BM_ReadTwoThousandMembers(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = WriteProject(dir);
    for (auto _ : state) {
        // A new TProject is built from the file in every iteration, so each pass times reading the
        // whole file into the model.
        TProject project(QString(), file);
        // Any count other than the 2,000 written marks the run as an error, but the loop still
        // goes on.
        if (project.GetFilesCount() != 2000) state.SkipWithError("members missing");
        benchmark::DoNotOptimize(project.GetFilesCount());
    }
}
BENCHMARK(BM_ReadTwoThousandMembers)->Unit(benchmark::kMillisecond);

void BM_FillTreeWithTwoThousandMembers(benchmark::State &state)
{
    QTemporaryDir dir;
    // The project is read once, outside the loop, so only creating and sorting the tree nodes is
    // timed.
    const TProject project(QString(), WriteProject(dir));
    for (auto _ : state) {
        TProjectTreeView tree;
        // Every member node is created directly under this one root, with the file's name as its
        // text and its full path passed alongside.
        QTreeWidgetItem *root = tree.CreateChildNode(nullptr, QStringLiteral("Big"), nkProjectRoot, nullptr);
        for (int i = 0; i < project.GetFilesCount(); ++i) {
            const QString path = project.GetFiles(i).FileName;
            tree.CreateFileNode(root, QFileInfo(path).fileName(), path, true, nullptr);
        }
        tree.SortChildren(root);
        benchmark::DoNotOptimize(root->childCount());
    }
}
BENCHMARK(BM_FillTreeWithTwoThousandMembers)->Unit(benchmark::kMillisecond);

void BM_XmllintNoout(benchmark::State &state)
{
    // If xmllint is not on PATH, the benchmark is skipped rather than counted as failed.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed (libxml2-utils)");
        return;
    }
    QTemporaryDir dir;
    const QString file = WriteProject(dir);
    for (auto _ : state) {
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), file});
        p.waitForFinished();
        // With --noout nothing is printed, so the exit code is the only sign of whether the file
        // parsed.
        if (p.exitCode() != 0) state.SkipWithError("xmllint refused the file");
    }
}
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

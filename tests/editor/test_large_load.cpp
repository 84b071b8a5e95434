// A 100 MB file loads with the edit control's buffer as the only copy of its text: the peak memory
// of the process grows by less than two and a half times the file's size (the control keeps a
// style byte beside every text byte).
#include "editor/uEnhancedSynEdit.h"
#include "editor/uTextLoad.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {
qint64 peakBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}
} // namespace

TEST(LargeLoad, PeakMemoryStaysUnderTwoAndAHalfTimesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    const qint64 size = 100LL << 20;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += "    int value" + QByteArray::number(i) + " = compute(value, " + QByteArray::number(i * 7) + "); // note\n";
        for (qint64 written = 0; written < size; written += block.size()) f.write(block);
    }
    const qint64 fileSize = QFileInfo(path).size();
    TEnhancedSynEdit edit;
    const qint64 before = peakBytes();
    const TLoadedFile loaded = edit.LoadFromFile(path, emUTF8, true);
    const qint64 growth = peakBytes() - before;
    EXPECT_EQ(loaded.Mode, emUTF8);
    EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), fileSize - 1); // without the final break
    EXPECT_LT(growth, fileSize * 5 / 2) << "peak grew by " << growth / (1 << 20) << " MiB for " << fileSize / (1 << 20) << " MiB";
}

#include "settings/uStringSaving.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include "core/uSafeFile.h"

#include <QBuffer>
#include <QtEndian>

namespace {

[[noreturn]] void readError(QIODevice &stream)
{
    // A record that cannot be complete leaves nothing to read after it.
    if (!stream.isSequential()) stream.seek(stream.size());
    throw ETavlenError(Msg(msg::StreamReadError));
}

void writeBytes(QIODevice &stream, const char *data, qint64 size)
{
    if (stream.write(data, size) != size) throw ETavlenError(Msg(msg::StreamWriteError));
}

qint64 bytesLeft(QIODevice &stream)
{
    return stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
}

} // namespace

void WriteInt32ToStream(QIODevice &stream, std::int32_t value)
{
    char buf[4];
    qToLittleEndian<std::int32_t>(value, buf);
    writeBytes(stream, buf, 4);
}

std::int32_t ReadInt32FromStream(QIODevice &stream)
{
    char buf[4];
    if (stream.read(buf, 4) != 4) readError(stream);
    return qFromLittleEndian<std::int32_t>(buf);
}

void WriteStringToStream(QIODevice &stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > INT32_MAX) throw ETavlenError(Msg(msg::StreamWriteError));
    WriteInt32ToStream(stream, std::int32_t(bytes.size()));
    writeBytes(stream, bytes.constData(), bytes.size());
}

QString ReadStringFromStream(QIODevice &stream)
{
    const std::int32_t length = ReadInt32FromStream(stream);
    if (length < 0 || length > bytesLeft(stream)) readError(stream);
    const QByteArray bytes = stream.read(length);
    if (bytes.size() != length) readError(stream);
    return decodeUtf8OrCp1250(bytes);
}

void SaveStringListToStream(const QStringList &list, QIODevice &stream, std::int32_t tag, int maxCount)
{
    const qsizetype count = maxCount < 0 ? list.size() : std::min<qsizetype>(list.size(), maxCount);
    QString text;
    for (qsizetype i = 0; i < count; ++i) text += list[i] + QStringLiteral("\r\n");
    WriteStringToStream(stream, text);
    WriteInt32ToStream(stream, tag);
}

std::int32_t LoadStringListFromStream(QStringList &list, QIODevice &stream)
{
    const QString text = ReadStringFromStream(stream);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // The text ends with a line break after the last line, which opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const std::int32_t tag = ReadInt32FromStream(stream);
    list = lines;
    return tag;
}

TStringLists TStringLists::Defaults()
{
    TStringLists lists;
    lists.TemplateVariables = {QStringLiteral("date=dddd, d. mm. yyyy"), QStringLiteral("time=hh:nn.ss"),
                               QStringLiteral("email="), QStringLiteral("www="), QStringLiteral("firstname="),
                               QStringLiteral("surname=")};
    return lists;
}

TStringLists &StringLists()
{
    static TStringLists lists = TStringLists::Defaults();
    return lists;
}

void ReadStringLists(const QString &fileName, TStringLists &lists)
{
    lists = TStringLists::Defaults();
    QFile f(fileName);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly))
        throw ETavlenError(FormatMsg(msg::CannotOpenFile, {fileName, f.errorString()}));
    for (QStringList *list : {&lists.TagNames, &lists.SearchHistory, &lists.ReplaceHistory,
                              &lists.TemplateVariables, &lists.InsertToBeginHistory}) {
        try {
            LoadStringListFromStream(*list, f);
        } catch (const ETavlenError &e) {
            // A damaged list costs only itself: it keeps its start contents, and the next one is
            // read from where the stream is.
            WriteLog(QStringLiteral("String list not read: ") + e.Message());
        }
    }
}

void SaveStringLists(const QString &fileName, const TStringLists &lists)
{
    QBuffer f;
    f.open(QIODevice::WriteOnly);
    SaveStringListToStream(lists.TagNames, f, 0, MaxHistoryLines);
    SaveStringListToStream(lists.SearchHistory, f, 0, MaxHistoryLines);
    SaveStringListToStream(lists.ReplaceHistory, f, 0, MaxHistoryLines);
    SaveStringListToStream(lists.TemplateVariables, f, 0, -1);
    SaveStringListToStream(lists.InsertToBeginHistory, f, 0, MaxHistoryLines);
    WriteFileBytes(fileName, f.data());
}

void ReadStringLists(const QString &fileName)
{
    ReadStringLists(fileName, StringLists());
}

void SaveStringLists(const QString &fileName, bool release)
{
    struct Release {
        bool on;
        ~Release()
        {
            if (on) StringLists() = TStringLists{};
        }
    } releaseAfter{release};
    SaveStringLists(fileName, StringLists());
}

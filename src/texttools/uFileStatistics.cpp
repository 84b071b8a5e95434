#include "texttools/uFileStatistics.h"

#include <QMutexLocker>

#include <array>

namespace {

// A UTF-8 byte that continues a code point begun before it.
inline bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Byte classes of the counter.
enum : unsigned char { ccChar, ccSpace, ccOpen, ccClose, ccBreak, ccSkip };

constexpr std::array<unsigned char, 256> byteClasses()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = (b & 0xC0) == 0x80 ? ccSkip : ccChar;
    t[' '] = ccSpace;
    t['<'] = ccOpen;
    t['>'] = ccClose;
    t['\r'] = ccBreak;
    t['\n'] = ccBreak;
    return t;
}

constexpr auto Classes = byteClasses();

// The stop flag is looked at once per block, so stopping is quick without slowing the loop.
constexpr qsizetype BlockSize = 1 << 16;

} // namespace

TTextSize MeasureText(QByteArrayView utf8)
{
    TTextSize r;
    qint64 chars = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b == '\n') {
            ++r.Lines;
        } else if (b == '\r') {
            ++r.Lines;
            if (i + 1 < n && p[i + 1] == '\n') ++i;
        } else {
            chars += !isContinuation(b);
        }
    }
    // The last line has no break of its own unless the text ends with one.
    if (n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r') ++r.Lines;
    r.Size = chars + 2 * r.Lines;
    return r;
}

bool CountChars(QByteArrayView utf8, TCharCounts &counts, const std::atomic_bool *stop)
{
    counts = {};
    qint64 chars = 0, spaces = 0, pcdata = 0;
    qint64 depth = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype start = 0; start < n; start += BlockSize) {
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        const qsizetype end = std::min(n, start + BlockSize);
        for (qsizetype i = start; i < end; ++i) {
            switch (Classes[p[i]]) {
            case ccChar:
                ++chars;
                pcdata += depth == 0;
                break;
            case ccSpace:
                ++spaces;
                pcdata += depth == 0;
                break;
            case ccOpen: ++depth; break;
            case ccClose:
                if (depth > 0) --depth;
                break;
            default: break;
            }
        }
    }
    counts.CharsWithoutSpaces = chars;
    counts.Spaces = spaces;
    counts.PCData = pcdata;
    return true;
}

TCharCount::TCharCount(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<TCharCounts>();
}

TCharCount::~TCharCount()
{
    m_stop = true;
    wait();
}

void TCharCount::SetText(const QByteArray &utf8)
{
    // A count under way ends without a result before the new text is counted.
    m_stop = true;
    wait();
    {
        QMutexLocker lock(&m_textLock);
        m_text = utf8;
    }
    m_stop = false;
    start();
}

QByteArray TCharCount::GetText() const
{
    QMutexLocker lock(&m_textLock);
    return m_text;
}

void TCharCount::run()
{
    Q_EMIT Begin();
    const QByteArray text = GetText();
    TCharCounts counts;
    if (!CountChars(text, counts, &m_stop) || m_stop) return;
    Q_EMIT Done(counts);
}

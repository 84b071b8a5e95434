// The news server's files: the index (16-bit numbers) and a message file. Any bytes give a list
// or a message; a message that is not valid carries the texts the window shows instead.
#include "FuzzSupport.h"

#include "news/uNews.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVector<int> index = ParseNewsIndex(bytes);
    fuzz::Check(index.size() == qsizetype(size / 2));
    for (int n : index) fuzz::Check(n >= 0 && n <= 0xFFFF);
    const TNewsMessage message = ParseNewsMessage(bytes);
    if (!message.Valid) fuzz::Check(!message.Caption.isEmpty() && !message.Body.isEmpty());
    return 0;
}

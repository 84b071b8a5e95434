// The string lists file (Settings/<base>.sls): refused with a message or read, never a crash.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "settings/uStringSaving.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::ScratchFile(data, size, ".sls");
    TStringLists lists;
    try {
        ReadStringLists(path, lists);
    } catch (const ETavlenError &) {
    }
    return 0;
}

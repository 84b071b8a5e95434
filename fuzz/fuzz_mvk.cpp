// The highlighter settings file (.mvk): refused with a message or loaded, never a crash.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "highlighters/udmHighlighters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    static TdmHighlighters *dm = new TdmHighlighters;
    const QString path = fuzz::ScratchFile(data, size, ".mvk");
    try {
        dm->LoadFromFile(path);
    } catch (const ETavlenError &) {
    }
    return 0;
}

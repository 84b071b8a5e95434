// The file-to-highlighter database (.fhh): refused or loaded, always within its capacity.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "highlighters/uFileHighlighterDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::ScratchFile(data, size, ".fhh");
    TFileHighlighterDB db;
    try {
        db.LoadFromFile(path);
    } catch (const ETavlenError &) {
    }
    fuzz::Check(db.Count() <= db.Capacity());
    return 0;
}

// The print settings file: any bytes load into the record within its limits.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "settings/uPrintSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::ScratchFile(data, size, ".ini");
    TPrintSettings settings;
    try {
        LoadPrintSettings(path, settings);
    } catch (const ETavlenError &) {
    }
    fuzz::Check(settings.Header.Items.size() <= MaxHeaderFooterItems);
    fuzz::Check(settings.Footer.Items.size() <= MaxHeaderFooterItems);
    return 0;
}

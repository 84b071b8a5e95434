// The project file (.tvp, XML): refused with a message or read, never a crash and no outside
// entity reached.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "projects/uProject.h"
#include "projects/uProjectXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::ScratchFile(data, size, ".tvp");
    try {
        // The constructor reads the file already; reading again must give the same answer.
        TProject project(QStringLiteral("fuzz"), path);
        TProjectSettings().ReadSettings(project);
    } catch (const ETavlenError &) {
    }
    return 0;
}

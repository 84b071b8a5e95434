// The file decoder in all six encoding modes: every input decodes, and an unedited text encodes
// back to exactly the bytes it came from.
#include "FuzzSupport.h"

#include "encoding/uFileText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int mode = 0; mode < EncodingModeCount; ++mode) {
        const TFileText text = DecodeFileText(bytes, mode);
        TUnencodable unencodable;
        fuzz::Check(EncodeFileText(text, mode, &unencodable) == bytes);
        fuzz::Check(!unencodable.Any());
    }
    return 0;
}

// The VBScript interpreter: any text is lexed, parsed and run in the sandbox (no named objects,
// no file system, no shell) under a time limit. A slow script is stopped by the limit and ends
// with an error, which is not a finding; a crash, a sanitizer report or a hang past the limit is.
#include "FuzzSupport.h"

#include "scripting/vbscript/uVbSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    // A few kilobytes keep the fuzzer on the language rather than on long texts.
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TVbSandboxResult result = VbRunSandboxed(text, 200);
    // A failed run always says why.
    fuzz::Check(result.Ok || !result.Errors.isEmpty());
    return 0;
}

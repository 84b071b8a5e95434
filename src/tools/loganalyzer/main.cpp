// tavlen-loganalyzer: asks one analyzer module for the first error of a log, in a process of its
// own, so that a module that crashes or hangs never takes the editor (and its unsaved documents)
// with it. Usage: tavlen-loganalyzer MODULE < log
// Answer on standard output, one line: "found X Y LOGX LOGY", "none X Y LOGX LOGY", or
// "error TEXT" for a module the program refuses. Exit status 0 for every answer.
#include "tools/sdk/TavlenLogAnalyzer.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The texts are the message table's; this small program links none of Qt.
const char *const kCannotLoad = "Cannot load library.";
const char *const kNoCapability = "Cannot find function GetCapability().";
const char *const kWrongVersion = "Wrong version of DLL file.";
const char *const kNoSearch = "Cannot find function GetXYOfFirstError().";
const char *const kListMode = "list";

int answerError(const char *text)
{
    std::printf("error %s\n", text);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE < log\n", argv[0]);
        return 2;
    }
    std::string log;
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) log.append(chunk, n);

    void *lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) return answerError(kCannotLoad);
    auto getCapability = reinterpret_cast<TGetCapability>(dlsym(lib, "GetCapability"));
    if (!getCapability) return answerError(kNoCapability);
    TCapabilityRecord cap{};
    getCapability(&cap);
    const std::string version = cap.Version ? cap.Version : "";
    if (version != TAVLEN_ANALYZER_VERSION) return answerError(kWrongVersion);
    if (!cap.TextMode) return answerError(kListMode);
    auto search = reinterpret_cast<TGetXYOfFirstError>(dlsym(lib, "GetXYOfFirstError"));
    if (!search) return answerError(kNoSearch);
    int32_t x = -1, y = -1, lx = -1, ly = -1;
    const int32_t r = search(log.c_str(), &x, &y, &lx, &ly);
    std::printf("%s %d %d %d %d\n", r == 0 ? "found" : "none", int(x), int(y), int(lx), int(ly));
    std::fflush(stdout);
    // The module is not unloaded: the process ends here, and a module's own clean-up cannot hurt.
    std::_Exit(0);
}

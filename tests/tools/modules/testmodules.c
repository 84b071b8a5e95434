/* Analyzer modules that misbehave in one way each, for the tests of the analyzer host. */
#include "tools/sdk/TavlenLogAnalyzer.h"

#include <signal.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT void GetCapability(TCapabilityRecord *capability)
{
#if defined(WRONG_DIGIT)
    capability->Version = "Tavlen DLLs 1.0.0.2";
#elif defined(WRONG_CASE)
    capability->Version = "tavlen dlls 1.0.0.1";
#else
    capability->Version = TAVLEN_ANALYZER_VERSION;
#endif
#if defined(LIST_MODE)
    capability->TextMode = 0;
#else
    capability->TextMode = 1;
#endif
}

#if !defined(NO_SEARCH)
EXPORT int32_t GetXYOfFirstError(const char *log, int32_t *x, int32_t *y, int32_t *logX, int32_t *logY)
{
#if defined(CRASH)
    raise(SIGSEGV);
#elif defined(HANG)
    for (;;) {
    }
#endif
    /* Echo: Y the length of the log, X 1 when it ends with CR LF, LogX and LogY untouched. */
    size_t n = strlen(log);
    *y = (int32_t)n;
    *x = n >= 2 && log[n - 2] == '\r' && log[n - 1] == '\n' ? 1 : 0;
    (void)logX;
    (void)logY;
    return 0;
}
#endif

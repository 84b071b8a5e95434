/* The interface of Tavlen's error-log analyzer modules: a shared object DLLs/<short name>.so
 * with two C exports. The program passes the log of a compile or user command and asks for the
 * first error in it. Build a module with: cc -shared -fPIC -o cpp.so my_analyzer.c */
#ifndef TAVLEN_LOG_ANALYZER_H
#define TAVLEN_LOG_ANALYZER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version text a module must name, exactly. */
#define TAVLEN_ANALYZER_VERSION "Tavlen DLLs 1.0.0.1"

/* Filled by GetCapability. */
typedef struct TCapabilityRecord {
    /* The module's version text; it stays owned by the module and is copied at once. */
    const char *Version;
    /* Non-zero: the module takes the log as one text. Zero asks for a list object, which the
     * Linux edition does not offer: such modules are refused. */
    uint8_t TextMode;
} TCapabilityRecord;

typedef void (*TGetCapability)(TCapabilityRecord *capability);

/* Log: all lines of the log, each followed by CR LF, NUL-terminated (UTF-8).
 * X, Y: column and line of the first error in the source file; LogX, LogY: column and line of its
 * message in the log; all 1-based and set to -1 before the call; the module overwrites those it
 * knows. Returns 0 when it found an error, any other value when it found none. */
typedef int32_t (*TGetXYOfFirstError)(const char *log, int32_t *x, int32_t *y, int32_t *logX, int32_t *logY);

#ifdef __cplusplus
}
#endif

#endif

// The VBScript lexer and parser: any text parses to a unit or is refused with a script error.
// (The interpreter is not run here: a script may reach the file system through its objects.)
#include "FuzzSupport.h"

#include "scripting/vbscript/uVbParser.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    // Deep nesting is limited by the interpreter's own depth rules; inputs of a few kilobytes keep
    // the fuzzer on the grammar.
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)VbParse(text);
    } catch (const EVbError &) {
        // a script error: the refusal the parser is meant to give
    }
    return 0;
}

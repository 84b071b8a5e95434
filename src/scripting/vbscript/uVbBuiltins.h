#pragma once
// The built-in functions and constants, registered by family.
#include "scripting/vbscript/uVbInterpreter.h"

#include <QHash>

using TVbBuiltinTable = QHash<QString, const TVbBuiltin *>;
void VbRegisterStringBuiltins(TVbBuiltinTable &table);
void VbRegisterMathBuiltins(TVbBuiltinTable &table);
void VbRegisterDateBuiltins(TVbBuiltinTable &table);
void VbRegisterOtherBuiltins(TVbBuiltinTable &table);

namespace vbb {
// Argument helpers: Null passes through the functions that return Null for it.
QString Str(const TVbArgs &a, size_t i);
int Int(const TVbArgs &a, size_t i, int def);
bool AnyNull(const TVbArgs &a, size_t count);
int CompareMode(const TVbArgs &a, size_t i); // 0 binary, 1 text
TVbValue MakeArray(std::vector<TVbValue> values);
} // namespace vbb

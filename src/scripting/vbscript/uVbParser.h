#pragma once
// Turns VBScript text into a TVbUnit: global code, procedures and classes, with the names inside
// procedures bound to their local slots and class members. Errors are thrown as EVbError
// (Compile) with VBScript's compilation error number, text and position.
#include "scripting/vbscript/uVbAst.h"

#include <QString>

TVbUnit VbParse(const QString &text);
// A single expression (Eval), its names bound to the locals of Scope when given; throws like VbParse.
TVbAstP VbParseExpression(const QString &text, TVbProc *scope = nullptr);
// Binds statements run inside a procedure (Execute) to its locals and class members.
void VbBindInScope(TVbBlock &code, TVbProc &scope);

#pragma once
// The languages of the registry: one factory per highlighter component.
#include "highlighters/uSynGenericSyn.h"

#include <memory>

// The table definitions of the languages that a table describes.
TSynLanguageDef PascalDef();
TSynLanguageDef DfmDef();
TSynLanguageDef CppDef();
TSynLanguageDef CSiemensDef();
TSynLanguageDef CSharpDef();
TSynLanguageDef AsmDef();
TSynLanguageDef Asm51Def();
TSynLanguageDef VBDef();
TSynLanguageDef JavaDef();
TSynLanguageDef PythonDef();
TSynLanguageDef JScriptDef();
TSynLanguageDef VBScriptDef();
TSynLanguageDef ProgressDef();
TSynLanguageDef FoxproDef();
TSynLanguageDef AWKDef();
TSynLanguageDef IdlDef();

// The highlighter of a component name ("SynPasSyn"), or null for an unknown name.
std::unique_ptr<TSynCustomHighlighter> CreateHighlighter(const QString &componentName);
// Every component name, in the order of the registry.
QStringList HighlighterComponentNames();

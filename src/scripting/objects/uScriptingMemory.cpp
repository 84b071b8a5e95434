/*
 * Keeps two tables, variables and constants, each as parallel name and value lists, and runs both
 * through the same static helpers; only the error messages passed in differ. Define refuses a name
 * already present, ignoring case, and Require turns a name into its index or raises the Unknown
 * message. Get, set and delete then work on that index. Save writes all names, then all values;
 * Load reads them back through SplitScriptLines.
 */
#include "scripting/objects/uScriptingMemory.h"

#include "core/uErrors.h"
#include "core/uSafeFile.h"
#include "resources/uMessages.h"
#include "scripting/objects/uScriptObjects.h"

namespace {
// Index 0 is the "exists" message and index 1 the "unknown" message, passed on as a
// TTableMessages.
const char *const VariableMsgs[] = {msg::VariableExists, msg::VariableUnknown};
const char *const ConstantMsgs[] = {msg::ConstantExists, msg::ConstantUnknown};

bool HasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}
} // namespace

// A linear search ignoring case, so "ABC" finds "abc". It returns the first match, or -1 when the
// name is absent.
int TScriptingMemory::TTable::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < Names.size(); ++i)
        if (Names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void TScriptingMemory::Define(TTable &table, const TTableMessages &m, const QString &name, const QString &value)
{
    // Defining "X" after "x" raises the Exists message and leaves the table unchanged.
    if (table.IndexOf(name) >= 0) throw ETavlenError(FormatMsg(m.Exists, {name}));
    table.Names << name;
    table.Values << value;
}

int TScriptingMemory::Require(const TTable &table, const TTableMessages &m, const QString &name)
{
    const int i = table.IndexOf(name);
    if (i < 0) throw ETavlenError(FormatMsg(m.Unknown, {name}));
    return i;
}

// Every entry is checked before any byte is written, so a refused table leaves the file untouched.
void TScriptingMemory::Save(const TTable &table, const QString &fileName)
{
    // The format has no escape for a line break: such an entry would read back as other pairs.
    for (const QStringList *list : {&table.Names, &table.Values})
        for (const QString &s : *list)
            if (HasLineBreak(s)) throw ETavlenError(FormatMsg(msg::MemoryLineBreak, {s}));
    QByteArray data;
    // Names first, then values. {a:1, b:2} is written as "a\r\nb\r\n1\r\n2\r\n".
    for (const QStringList *list : {&table.Names, &table.Values})
        for (const QString &s : *list) data += s.toUtf8() + "\r\n";
    WriteFileBytes(fileName, data);
}

void TScriptingMemory::Load(TTable &table, const TTableMessages &m, const QString &fileName)
{
    const QStringList lines = SplitScriptLines(ReadScriptTextFile(fileName));
    // An odd number of lines cannot split into names and values. An empty file gives zero lines,
    // and so an empty table.
    if (lines.size() % 2 != 0) throw ETavlenError(FormatMsg(msg::WrongNumberOfLines, {fileName}));
    TTable loaded;
    const qsizetype n = lines.size() / 2;
    // The value for name i sits at n+i. A duplicate name in the file raises Exists while the old
    // table is still untouched.
    for (qsizetype i = 0; i < n; ++i) Define(loaded, m, lines[i], lines[n + i]);
    // The old table is replaced only after every pair has been defined.
    table = std::move(loaded);
}

// --- variables ---

void TScriptingMemory::NewVariable(const QString &name, const QString &value)
{
    Define(m_variables, {VariableMsgs[0], VariableMsgs[1]}, name, value);
}

void TScriptingMemory::SetVariable(const QString &name, const QString &value)
{
    // Only an existing name can be set; an unknown name raises Unknown and never creates a
    // variable.
    m_variables.Values[Require(m_variables, {VariableMsgs[0], VariableMsgs[1]}, name)] = value;
}

QString TScriptingMemory::GetVariable(const QString &name) const
{
    return m_variables.Values[Require(m_variables, {VariableMsgs[0], VariableMsgs[1]}, name)];
}

void TScriptingMemory::DeleteVariable(const QString &name)
{
    const int i = Require(m_variables, {VariableMsgs[0], VariableMsgs[1]}, name);
    // Both lists drop the same index, which keeps names and values aligned.
    m_variables.Names.removeAt(i);
    m_variables.Values.removeAt(i);
}

bool TScriptingMemory::IsVariableDefined(const QString &name) const
{
    return m_variables.IndexOf(name) >= 0;
}

void TScriptingMemory::ClearVariables()
{
    m_variables = {};
}

void TScriptingMemory::VariablesSaveToFile(const QString &fileName) const
{
    Save(m_variables, fileName);
}

void TScriptingMemory::VariablesLoadFromFile(const QString &fileName)
{
    Load(m_variables, {VariableMsgs[0], VariableMsgs[1]}, fileName);
}

// --- constants ---

void TScriptingMemory::NewConstant(const QString &name, const QString &value)
{
    Define(m_constants, {ConstantMsgs[0], ConstantMsgs[1]}, name, value);
}

QString TScriptingMemory::GetConstant(const QString &name) const
{
    return m_constants.Values[Require(m_constants, {ConstantMsgs[0], ConstantMsgs[1]}, name)];
}

void TScriptingMemory::DeleteConstant(const QString &name)
{
    const int i = Require(m_constants, {ConstantMsgs[0], ConstantMsgs[1]}, name);
    m_constants.Names.removeAt(i);
    m_constants.Values.removeAt(i);
}

bool TScriptingMemory::IsConstantDefined(const QString &name) const
{
    return m_constants.IndexOf(name) >= 0;
}

void TScriptingMemory::ClearConstants()
{
    m_constants = {};
}

void TScriptingMemory::ConstantsSaveToFile(const QString &fileName) const
{
    Save(m_constants, fileName);
}

void TScriptingMemory::ConstantsLoadFromFile(const QString &fileName)
{
    Load(m_constants, {ConstantMsgs[0], ConstantMsgs[1]}, fileName);
}

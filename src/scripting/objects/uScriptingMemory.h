#pragma once
// The named text values scripts keep between runs: variables (changeable) and constants (fixed
// from their definition). Each table keeps its definition order and compares names ignoring case.
// A table is saved as a text file of 2·N lines: the N names, then the N values, CR LF after
// every line, UTF-8 (a file written as Windows-1250 reads too).
#include <QString>
#include <QStringList>

class TScriptingMemory {
public:
    // --- variables ---
    void NewVariable(const QString &name, const QString &value);
    void SetVariable(const QString &name, const QString &value);
    QString GetVariable(const QString &name) const;
    void DeleteVariable(const QString &name);
    bool IsVariableDefined(const QString &name) const;
    void ClearVariables();
    void VariablesSaveToFile(const QString &fileName) const;
    void VariablesLoadFromFile(const QString &fileName);

    // --- constants ---
    void NewConstant(const QString &name, const QString &value);
    QString GetConstant(const QString &name) const;
    void DeleteConstant(const QString &name);
    bool IsConstantDefined(const QString &name) const;
    void ClearConstants();
    void ConstantsSaveToFile(const QString &fileName) const;
    void ConstantsLoadFromFile(const QString &fileName);

    int VariableCount() const { return int(m_variables.Names.size()); }
    int ConstantCount() const { return int(m_constants.Names.size()); }

    // One table: names and values at the same positions.
    struct TTable {
        QStringList Names;
        QStringList Values;
        int IndexOf(const QString &name) const;
    };

private:
    // The messages of a table: "Variable '%s' already exists." and "... is unknown.".
    struct TTableMessages {
        const char *Exists;
        const char *Unknown;
    };
    static void Define(TTable &table, const TTableMessages &m, const QString &name, const QString &value);
    static int Require(const TTable &table, const TTableMessages &m, const QString &name);
    static void Save(const TTable &table, const QString &fileName);
    // Reads the file into a new table and replaces the old one only when the whole file loaded.
    static void Load(TTable &table, const TTableMessages &m, const QString &fileName);

    TTable m_variables;
    TTable m_constants;
};

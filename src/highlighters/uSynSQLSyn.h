#pragma once
// SQL: one highlighter whose keyword tables, comments and quoting follow the chosen dialect.
#include "highlighters/uSynGenericSyn.h"

enum TSQLDialect : int {
    sqlStandard = 0, sqlInterbase6 = 1, sqlMSSQL7 = 2, sqlMySQL = 3, sqlOracle = 4, sqlSybase = 5,
    sqlIngres = 6, sqlMSSQL2K = 7,
};

class TSynSQLSyn : public TSynGenericSyn {
    Q_OBJECT
public:
    TSynSQLSyn();
    int SQLDialect() const { return m_dialect; }
    // Values outside 0..7 are taken as standard SQL.
    void SetSQLDialect(int dialect);

private:
    int m_dialect = sqlStandard;
};

TSynLanguageDef SQLDef(int dialect);

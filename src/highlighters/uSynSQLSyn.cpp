#include "highlighters/uSynSQLSyn.h"

namespace {
QString S(const char *text) { return QString::fromLatin1(text); }

const char *standardWords =
    "absolute action add all allocate alter and any are as asc assertion at authorization avg begin between "
    "by cascade cascaded case cast catalog check close coalesce collate collation column commit connect "
    "connection constraint constraints continue convert corresponding count create cross current "
    "current_date current_time current_timestamp current_user cursor deallocate declare default deferrable "
    "deferred delete desc describe descriptor diagnostics disconnect distinct domain drop else end escape "
    "except exception exec execute exists external extract false fetch first for foreign found from full get "
    "global go goto grant group having identity immediate in indicator initially inner input insensitive "
    "insert intersect interval into is isolation join key language last leading left level like local lower "
    "match max min module names natural next no not null nullif of on only open option or order outer output "
    "overlaps pad partial position precision prepare preserve primary prior privileges procedure public read "
    "references relative restrict revoke right rollback rows schema scroll section select session "
    "session_user set size some space sql sqlcode sqlerror sqlstate substring sum system_user table temporary "
    "then timezone_hour timezone_minute to trailing transaction translate translation trim true union unique "
    "unknown update upper usage user using value values view when whenever where with work write zone";
const char *standardTypes =
    "bit char character date dec decimal double float int integer nchar numeric real smallint time timestamp "
    "varchar varying";
const char *standardFunctions = "abs avg bit_length char_length character_length count lower max min "
                                "octet_length position substring sum trim upper";

struct Dialect {
    const char *words;
    const char *types;
    const char *functions;
};

const Dialect dialects[8] = {
    // 0 standard
    {"", "", ""},
    // 1 Interbase 6
    {"active after ascending base_name before blob cache check_point_length computed conditional containing "
     "cstring database debug descending do entry_point exit file filter gdscode generator gen_id if inactive "
     "input_type manual maximum_segment merge message minimum module_name num_log_buffers output_type "
     "overflow page page_size pages parameter password plan post_event protected raw_partitions "
     "rdb$db_key record_version release reserv reserving retain returning_values returns role segment "
     "shadow shared singular snapshot sort stability starting starts statistics sub_type suspend trigger "
     "variable wait while",
     "blob cstring int64", "gen_id upper cast"},
    // 2 MS SQL 7
    {"backup break browse bulk checkpoint clustered compute contains containstable database dbcc deny disk "
     "distributed dummy dump errlvl exit file fillfactor freetext freetexttable function holdlock "
     "identity_insert identitycol if index kill lineno load nocheck nonclustered off offsets opendatasource "
     "openquery openrowset openxml over percent plan print proc raiserror readtext reconfigure replication "
     "restore return rowcount rowguidcol rule save setuser shutdown statistics textsize top tran trigger "
     "truncate tsequal updatetext use waitfor while writetext",
     "bigint binary datetime image money ntext nvarchar smalldatetime smallmoney sql_variant text tinyint "
     "uniqueidentifier varbinary",
     "getdate datediff dateadd datepart isnull len ltrim rtrim newid object_id replace str"},
    // 3 MySQL
    {"auto_increment binary both change databases delayed describe distinctrow enclosed escaped explain "
     "fields force high_priority if ignore index infile keys kill limit lines load lock low_priority "
     "optimize outfile procedure purge regexp rename replace require rlike show sql_big_result "
     "sql_small_result ssl starting straight_join tables terminated unlock unsigned use zerofill engine "
     "charset",
     "bigint blob enum longblob longtext mediumblob mediumint mediumtext set text tinyblob tinyint tinytext "
     "varbinary year datetime",
     "concat concat_ws date_format ifnull instr last_insert_id length now password replace unix_timestamp"},
    // 4 Oracle
    {"access audit cluster comment compress connect exclusive file identified if immediate increment index "
     "initial level lock long loop maxextents minus mode modify noaudit nocompress nowait number offline "
     "online pctfree prior raw rename resource row rowid rownum share start successful synonym sysdate "
     "trigger uid validate varchar2 begin declare elsif exception function loop package body raise return "
     "type while cursor exit",
     "blob clob long number nvarchar2 raw varchar2 rowid",
     "decode nvl to_char to_date to_number substr instr length sysdate"},
    // 5 Sybase
    {"at break browse checkpoint clustered compute confirm controlrow database dbcc disk dummy dump endtran "
     "errlvl errordata exit fillfactor holdlock identity_insert if index kill lineno load max_rows_per_page "
     "mirror mirrorexit noholdlock nonclustered numeric_truncation offsets onces over perm permanent plan "
     "print proc processexit raiserror readtext reconfigure replace return role rowcount rule save setuser "
     "shared shutdown statistics stripe syb_identity syb_restree textsize tran trigger truncate tsequal "
     "unpartition use user_option waitfor while writetext",
     "binary datetime image money smalldatetime smallmoney sysname text tinyint varbinary",
     "getdate datediff dateadd isnull convert"},
    // 6 Ingres
    {"abort aggregate append by call copy define destroy endloop endwhile enddata help if integrity "
     "modify permit raise register relocate remove repeat replace retrieve return save savepoint while",
     "c byte long money object_key table_key text vchar",
     "ifnull dbmsinfo date_trunc"},
    // 7 MS SQL 2000
    {"backup break browse bulk checkpoint clustered collate compute contains containstable database dbcc "
     "deny disk distributed dump errlvl exit file fillfactor freetext freetexttable function holdlock "
     "identity_insert identitycol if index kill lineno load nocheck nonclustered off offsets "
     "opendatasource openquery openrowset openxml over percent plan print proc raiserror readtext "
     "reconfigure replication restore return rowcount rowguidcol rule save setuser shutdown statistics "
     "textsize top tran trigger truncate tsequal updatetext use waitfor while writetext",
     "bigint binary datetime image money ntext nvarchar smalldatetime smallmoney sql_variant table text "
     "tinyint uniqueidentifier varbinary",
     "getdate datediff dateadd datepart isnull len ltrim rtrim newid object_id replace str "
     "scope_identity"},
};
} // namespace

TSynLanguageDef SQLDef(int dialect)
{
    if (dialect < 0 || dialect > 7) dialect = sqlStandard;
    const Dialect &x = dialects[dialect];
    TSynLanguageDef d;
    d.Component = S("SynSQLSyn");
    d.Language = S("SQL");
    d.Filter = S("SQL files (*.sql)|*.sql");
    d.Attributes = {S("Comment"), S("Identifier"), S("Number"), S("Reserved word"), S("Space"), S("String"),
                    S("Symbol"), S("Data type"), S("Delimited identifier"), S("Function"), S("Variable")};
    // Later groups win for words in several: a function name is shown as a function.
    d.Keywords = {{S("Reserved word"), S(standardWords) + u' ' + S(x.words)},
                  {S("Data type"), S(standardTypes) + u' ' + S(x.types)},
                  {S("Function"), S(standardFunctions) + u' ' + S(x.functions)}};
    d.LineComments = {S("--")};
    TSynBlockDef comment{S("/*"), S("*/"), S("Comment")};
    TSynBlockDef single{S("'"), S("'"), S("String")};
    single.Doubled = true;
    TSynBlockDef dbl{S("\""), S("\""), S("Delimited identifier")};
    dbl.Doubled = true;
    dbl.MultiLine = false;
    d.Blocks = {comment, single};
    switch (dialect) {
    case sqlMySQL:
        d.LineComments << S("#");
        d.Blocks[1].Escape = u'\\';
        dbl.Attribute = S("String");
        dbl.Escape = u'\\';
        d.Blocks.push_back(dbl);
        d.Blocks.push_back({S("`"), S("`"), S("Delimited identifier"), QChar(), true, false});
        break;
    case sqlMSSQL7:
    case sqlMSSQL2K:
    case sqlSybase:
        d.Blocks.push_back(dbl);
        d.Blocks.push_back({S("["), S("]"), S("Delimited identifier"), QChar(), true, false});
        d.VariablePrefixes = S("@");
        break;
    case sqlInterbase6:
        d.IdentExtra = S("$");
        d.Blocks.push_back(dbl);
        break;
    case sqlOracle:
        d.IdentExtra = S("$#");
        d.VariablePrefixes = S(":");
        d.Blocks.push_back(dbl);
        break;
    default:
        d.Blocks.push_back(dbl);
        break;
    }
    return d;
}

TSynSQLSyn::TSynSQLSyn() : TSynGenericSyn(SQLDef(sqlStandard)) {}

void TSynSQLSyn::SetSQLDialect(int dialect)
{
    if (dialect < 0 || dialect > 7) dialect = sqlStandard;
    if (dialect == m_dialect) return;
    m_dialect = dialect;
    Compile(SQLDef(dialect));
}

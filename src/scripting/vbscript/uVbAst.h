#pragma once
// The syntax tree of a VBScript text. One node type serves expressions and statements; the
// parser fills the fields each kind uses (listed beside the kinds) and a resolver pass binds
// names to local slots, class members or the global scope before anything runs.
#include "scripting/vbscript/uVbValue.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

enum class TVbNode : uint8_t {
    // Expressions
    Literal,  // Value
    Name,     // Name/Key, Args when HasArgs; Bind tells what the name is
    Member,   // A = object (null inside With: the With object), Name/Key, Args when HasArgs
    Index,    // A = value, Args: a second argument list applied to a result
    Unary,    // Op (Neg, Not), A
    Binary,   // Op, A, B
    IsOp,     // A Is B
    New,      // Name/Key = class
    Me,
    // Statements
    Assign,   // A = target, B = value; Flag = Set
    Append,   // A = Name target, B = what "x = x & B" appends
    CallStmt, // A = the call (Name/Member/Index)
    Dim,      // Args = Name nodes whose Args are the bounds (none: a plain variable)
    ReDim,    // Args = Name nodes with bounds; Flag = Preserve
    Erase,    // A = Name
    If,       // Args = clauses (Clause: A = condition or null for Else, Body)
    Clause,
    Select,   // A = tested value, Args = CaseClause
    CaseClause, // Args = tests (CaseRange A To B, CaseIs Op A, other expression = equality); Flag = Case Else; Body
    CaseRange,
    CaseIs,
    For,      // A = counter (Name), B = from, C = to, D = step (or null), Body
    ForEach,  // A = element (Name), B = collection, Body
    Do,       // A = condition or null; Op = where and how (see TVbDoKind); Body
    While,    // A = condition, Body
    With,     // A = object, Body
    Exit,     // Op = TVbExit
    OnError,  // Flag = Resume Next (false: GoTo 0)
    Nop,
};

enum class TVbOp : uint8_t { None, Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Xor, Eqv, Imp, Neg, Not };
enum class TVbDoKind : uint8_t { Forever, PreWhile, PreUntil, PostWhile, PostUntil };
enum class TVbExit : uint8_t { Do, For, Sub, Function, Property };

// What a Name node refers to, decided by the resolver (Local, Field, MeProc) or at run time on
// first use (Global...).
enum class TVbBind : uint8_t { Unresolved, Local, Field, MeProc, Global, Proc, Item, Builtin, Dynamic };

struct TVbProc;
struct TVbClass;
struct TVbBuiltin;

struct TVbAst {
    TVbNode kind = TVbNode::Nop;
    TVbOp op = TVbOp::None;
    bool hasArgs = false; // a Name/Member written with an argument list
    bool flag = false;
    bool parens = false;  // the expression was written in parentheses (passes ByVal)
    bool literal = false; // a literal constant (for comparisons of numbers with strings)
    bool explicitNames = false; // Option Explicit was in force
    int line = 0;
    int col = 0;
    QString name;
    QString key; // lower-case name
    TVbValue value;
    std::unique_ptr<TVbAst> a, b, c, d;
    std::vector<std::unique_ptr<TVbAst>> args;
    std::vector<std::unique_ptr<TVbAst>> body;

    // Binding of names.
    TVbBind bind = TVbBind::Unresolved;
    int slot = -1;                         // local slot, field index, global index, procedure index, item index
    const TVbBuiltin *builtin = nullptr;   // when bound to a built-in function or constant
};
using TVbAstP = std::unique_ptr<TVbAst>;
using TVbBlock = std::vector<TVbAstP>;

enum class TVbProcKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct TVbParam {
    QString name;
    QString key;
    bool byRef = true;
};

struct TVbProc {
    QString name;
    QString key;
    TVbProcKind kind = TVbProcKind::Sub;
    bool isPublic = true;
    bool isDefault = false;
    std::vector<TVbParam> params;
    TVbBlock body;
    int localCount = 0; // parameters first, then (for functions and Property Get) the result, then the Dims
    int resultSlot = -1;
    TVbClass *owner = nullptr;
    int line = 0;
    QHash<QString, int> localIndex; // the slots by lower-case name (Eval inside the procedure)
};

struct TVbField {
    QString name;
    QString key;
    bool isPublic = true;
    std::vector<int> bounds; // Dim a(3) in a class body: an array field
    bool isArray = false;
    bool isConst = false; // Const in a class body: the field starts with Initial
    TVbValue initial;
};

struct TVbClass {
    QString name;
    QString key;
    std::vector<TVbField> fields;
    QHash<QString, int> fieldIndex;
    // Methods and properties by key; properties have their Get/Let/Set apart.
    QHash<QString, std::shared_ptr<TVbProc>> methods;
    QHash<QString, std::shared_ptr<TVbProc>> propGet, propLet, propSet;
    std::shared_ptr<TVbProc> defaultMember;
    std::shared_ptr<TVbProc> initialize, terminate;
};

// One parsed text: its global code, procedures and classes, and the names its global code
// declares with Dim (which exist before the code runs).
struct TVbUnit {
    TVbBlock code;
    std::vector<std::shared_ptr<TVbProc>> procs;
    std::vector<std::shared_ptr<TVbClass>> classes;
    std::vector<QString> globalNames; // display names of Dim'd globals
    bool optionExplicit = false;
};

/*
 * Turns script source text into a TVbUnit of global code, procedures and classes, or into one
 * expression tree. VbTokenize supplies the tokens, and the recursive-descent TParser reads them
 * with one cursor. Context fields record the open class, the open procedure and the enclosing
 * loops, so misplaced statements are rejected. The first problem throws an EVbError marked
 * Compile, carrying the offending token's line and column. TResolver then runs over each
 * procedure, gives parameters, the result and Dim'd names local slots, and binds Name nodes to a
 * local, a class field or a class member. VbParseExpression and VbBindInScope reuse the same
 * binding against an existing procedure's slot table.
 */
#include "scripting/vbscript/uVbParser.h"

#include "scripting/vbscript/uVbLexer.h"

#include <QSet>

namespace {

// Upper bound on m_depth. Each block, each ParseExpr and each recursive Not or sign adds one
// level, so the 201st open level fails with 28.
constexpr int kMaxNesting = 200;

// Single-use parser: ParseUnit moves m_unit out, so a TParser instance is not parsed from twice.
class TParser {
public:
    // The parsing loops stop on an Eof token, and Next never moves past the last token, so the
    // list is expected to end with Eof.
    explicit TParser(std::vector<TVbToken> tokens) : m_t(std::move(tokens)) {}

    TVbUnit ParseUnit();
    TVbAstP ParseWholeExpression();

private:
    std::vector<TVbToken> m_t;
    // Index of the current token; it only moves forward, except where ParseAssignOrCall rewinds it
    // to reparse a callee.
    size_t m_p = 0;
    // Collects global code, procedures, classes and global names as parsing goes.
    TVbUnit m_unit;
    // Current nesting level. Every EnterNesting must be paired with a decrement by its caller once
    // the nested part is parsed.
    int m_depth = 0;
    // Non-null only between the Class header and End Class; ParseProc uses it to file procedures
    // into the class tables instead of m_unit.procs.
    TVbClass *m_class = nullptr;
    // Set only while a procedure body is parsed. It lets nested Sub, Function and Class be
    // rejected, Dim and Const be told apart as local or global, and Exit Sub/Function/Property be
    // checked.
    TVbProc *m_proc = nullptr;
    // Counts of enclosing Do and For/For Each loops, raised around their bodies; Exit Do and Exit
    // For need them non-zero.
    int m_loopDo = 0, m_loopFor = 0;

    // Nested blocks and expressions recurse: both the nesting and the stack are limited.
    void EnterNesting()
    {
        // The depth is raised before the check, and Fail throws without lowering it. This is
        // harmless because the whole parse is abandoned.
        if (++m_depth > kMaxNesting) Fail(28);
        try {
            // A stack-check failure from VbCheckStack is replaced by the same parser error 28,
            // positioned at the current token.
            VbCheckStack();
        } catch (const EVbError &) {
            Fail(28);
        }
    }
    const TVbToken &Cur() const { return m_t[m_p]; }
    // Clamps to the last token, so looking ahead past the end returns the final (Eof) token rather
    // than reading out of range.
    const TVbToken &Peek(size_t ahead = 1) const { return m_t[std::min(m_p + ahead, m_t.size() - 1)]; }
    void Next()
    {
        // Stays on the last token at the end, so loops that wait for a keyword must also test for
        // Eof or they would never finish.
        if (m_p + 1 < m_t.size()) ++m_p;
    }
    bool IsKw(TVbKw kw) const { return Cur().kind == TVbTok::Word && Cur().kw == kw; }
    bool IsOp(const char *op) const { return Cur().kind == TVbTok::Op && Cur().text == QLatin1String(op); }
    // True on any statement separator, ':' included; AtLineEnd below ignores ':' so a single-line
    // If can keep going past colons.
    bool AtEnd() const { return Cur().kind == TVbTok::EndStmt || Cur().kind == TVbTok::Eof; }
    bool AtLineEnd() const
    {
        return Cur().kind == TVbTok::Eof || (Cur().kind == TVbTok::EndStmt && Cur().text != QLatin1String(":"));
    }

    [[noreturn]] void Fail(int number) const { Fail(number, Cur()); }
    // Builds the error from VbErrorText and the token position; it never returns, so no code after
    // a Fail call is reached.
    [[noreturn]] static void Fail(int number, const TVbToken &at)
    {
        EVbError e;
        e.Number = number;
        e.Description = VbErrorText(number);
        e.Line = at.line;
        e.Column = at.col;
        e.Compile = true;
        throw e;
    }
    void ExpectKw(TVbKw kw, int err)
    {
        if (!IsKw(kw)) Fail(err);
        Next();
    }
    void ExpectOp(const char *op, int err)
    {
        if (!IsOp(op)) Fail(err);
        Next();
    }
    // Only checks for a separator; the separator itself is left for SkipEnds in the calling loop.
    void ExpectEndOfStatement()
    {
        if (!AtEnd()) Fail(1025);
    }
    void SkipEnds()
    {
        while (Cur().kind == TVbTok::EndStmt) Next();
    }
    // A name: any word that is not a reserved keyword (some keywords double as names).
    bool IsNameToken() const
    {
        // Plain words (kw None) are names, and so are the listed keywords, which scripts may also
        // use as identifiers.
        if (Cur().kind != TVbTok::Word) return false;
        switch (Cur().kw) {
        case TVbKw::None: case TVbKw::Default: case TVbKw::Error: case TVbKw::Explicit: case TVbKw::Get:
        case TVbKw::Preserve: case TVbKw::Step: case TVbKw::Property: case TVbKw::Resume: case TVbKw::GoTo:
            return true;
        default:
            return false;
        }
    }
    QString ExpectName()
    {
        if (!IsNameToken()) Fail(1010);
        QString n = Cur().text;
        Next();
        return n;
    }

    // The node copies the optionExplicit setting in force at the moment it is created, so Option
    // Explicit affects only nodes built after it is read.
    TVbAstP Node(TVbNode kind, const TVbToken &at)
    {
        auto n = std::make_unique<TVbAst>();
        n->kind = kind;
        n->line = at.line;
        n->col = at.col;
        n->explicitNames = m_unit.optionExplicit;
        return n;
    }

    // Statements
    void ParseTopLevel();
    void ParseBlock(TVbBlock &out);
    bool AtBlockEnd() const;
    TVbAstP ParseStatement();
    TVbAstP ParseSimpleStatement();
    void ParseStatementsOnLine(TVbBlock &out); // the single-line If
    TVbAstP ParseIf();
    TVbAstP ParseSelect();
    TVbAstP ParseFor();
    TVbAstP ParseDo();
    TVbAstP ParseWhile();
    TVbAstP ParseWith();
    TVbAstP ParseDim(bool global, bool inClass, bool isPublic);
    TVbAstP ParseReDim();
    TVbAstP ParseConst(bool global);
    TVbAstP ParseAssignOrCall();
    void ParseProc(TVbProcKind kind, bool isPublic, bool isDefault);
    void ParseClass();
    void ParseEnd(TVbKw what, int err);

    // Expressions
    TVbAstP ParseExpr();
    TVbAstP ParseImp();
    TVbAstP ParseEqv();
    TVbAstP ParseXor();
    TVbAstP ParseOr();
    TVbAstP ParseAnd();
    TVbAstP ParseNot();
    TVbAstP ParseCompare();
    TVbAstP ParseConcat();
    TVbAstP ParseAdditive();
    TVbAstP ParseMod();
    TVbAstP ParseIntDiv();
    TVbAstP ParseMul();
    TVbAstP ParseUnary();
    TVbAstP ParseSigned();
    TVbAstP ParsePow(TVbAstP left);
    TVbAstP ParsePrimary();
    TVbAstP ParsePostfix(TVbAstP base, bool stopAtSpacedParen);
    void ParseArgList(std::vector<TVbAstP> &args); // after '(' up to and including ')'
    // The node is positioned at the operator token, not at the left operand.
    TVbAstP Binary(TVbOp op, TVbAstP a, TVbAstP b, const TVbToken &at)
    {
        auto n = Node(TVbNode::Binary, at);
        n->op = op;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    // An omitted argument, as in f(, x), is a Literal with flag set and a default-constructed
    // value; the ParseStatementsOnLine-style checks test flag to tell it apart.
    TVbAstP MissingArg(const TVbToken &at)
    {
        auto n = Node(TVbNode::Literal, at);
        n->flag = true; // an omitted argument
        return n;
    }
};

// ---------------------------------------------------------------- statements

TVbUnit TParser::ParseUnit()
{
    // Leading and between-statement separators are skipped, so blank lines and stray colons
    // produce nothing.
    SkipEnds();
    while (Cur().kind != TVbTok::Eof) {
        ParseTopLevel();
        SkipEnds();
    }
    return std::move(m_unit);
}

void TParser::ParseTopLevel()
{
    const TVbToken &at = Cur();
    // Option Explicit takes effect from here on: later nodes inherit optionExplicit through
    // Node().
    if (IsKw(TVbKw::Option)) {
        Next();
        ExpectKw(TVbKw::Explicit, 1010);
        m_unit.optionExplicit = true;
        ExpectEndOfStatement();
        return;
    }
    // An optional Public/Private prefix, then an optional Default, which is only allowed after
    // Public (Private Default fails with 1057).
    bool isPublic = true, isDefault = false, hadScope = false;
    if (IsKw(TVbKw::Public) || IsKw(TVbKw::Private)) {
        isPublic = IsKw(TVbKw::Public);
        hadScope = true;
        Next();
        if (IsKw(TVbKw::Default)) {
            if (!isPublic) Fail(1057);
            isDefault = true;
            Next();
        }
    }
    // Sub and Function are handled here whether or not a scope word came before them; ParseProc
    // receives the scope and default flags.
    if (IsKw(TVbKw::Sub)) return ParseProc(TVbProcKind::Sub, isPublic, isDefault);
    if (IsKw(TVbKw::Function)) return ParseProc(TVbProcKind::Function, isPublic, isDefault);
    // A Property declaration needs an open class; outside one it fails with 1048.
    if (IsKw(TVbKw::Property)) {
        if (!m_class) Fail(1048);
    }
    // Class is taken only without a scope word; with one it reaches ParseDim, where ExpectName
    // rejects the Class keyword with 1010.
    if (IsKw(TVbKw::Class) && !hadScope) return ParseClass();
    // Default reaching this point was not followed by Sub, Function or Class, so it is rejected.
    if (isDefault) Fail(1024);
    // A scope word followed by a name list declares global variables, or global constants when
    // Const follows.
    if (hadScope) {
        if (IsKw(TVbKw::Const)) m_unit.code.push_back(ParseConst(true));
        else m_unit.code.push_back(ParseDim(true, false, isPublic));
        ExpectEndOfStatement();
        return;
    }
    (void)at;
    // ParseStatement returns null for declarations it has already recorded elsewhere (nested
    // procedures or classes), so only real statements join the global code.
    auto s = ParseStatement();
    if (s) m_unit.code.push_back(std::move(s));
    ExpectEndOfStatement();
}

// Consumes "End <what>". A missing End at Eof reports 1014; any other mismatch reports the
// caller's code.
void TParser::ParseEnd(TVbKw what, int err)
{
    if (!IsKw(TVbKw::End)) Fail(Cur().kind == TVbTok::Eof ? 1014 : err);
    Next();
    if (!IsKw(what)) Fail(err);
    Next();
}

// On entry Cur is Sub or Function, or the Get/Let/Set word after Property when called from
// ParseClass. That token becomes the declaration position.
void TParser::ParseProc(TVbProcKind kind, bool isPublic, bool isDefault)
{
    const TVbToken &at = Cur();
    Next(); // Sub / Function
    // A procedure cannot open inside another procedure's body.
    if (m_proc) Fail(1024, at);
    auto proc = std::make_shared<TVbProc>();
    proc->kind = kind;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->line = at.line;
    proc->name = ExpectName();
    proc->key = proc->name.toLower();
    proc->owner = m_class;
    // Parameters: an optional ByVal (sets byRef false) or ByRef (consumed, leaving the default), a
    // name, and optionally empty "()" marking an array parameter. The list is comma-separated.
    if (IsOp("(")) {
        Next();
        if (!IsOp(")")) {
            for (;;) {
                TVbParam p;
                if (IsKw(TVbKw::ByVal)) { p.byRef = false; Next(); }
                else if (IsKw(TVbKw::ByRef)) Next();
                p.name = ExpectName();
                p.key = p.name.toLower();
                if (IsOp("(")) { Next(); ExpectOp(")", 1006); }
                proc->params.push_back(p);
                if (!IsOp(",")) break;
                Next();
            }
        }
        ExpectOp(")", 1006);
    }
    ExpectEndOfStatement();
    // m_proc is set only around the body, so statements inside see the procedure while the header
    // and End line do not.
    m_proc = proc.get();
    ParseBlock(proc->body);
    m_proc = nullptr;
    // All three property kinds close with End Property and share error 1050.
    const TVbKw endKw = kind == TVbProcKind::Sub ? TVbKw::Sub : kind == TVbProcKind::Function ? TVbKw::Function : TVbKw::Property;
    ParseEnd(endKw, kind == TVbProcKind::Sub ? 1016 : kind == TVbProcKind::Function ? 1015 : 1050);
    ExpectEndOfStatement();
    // Inside a class, accessors go into three tables keyed by lowercase name, so one property may
    // have Get, Let and Set. QHash::insert replaces an earlier accessor of the same kind and name.
    if (m_class) {
        TVbClass &c = *m_class;
        switch (kind) {
        case TVbProcKind::PropertyGet: c.propGet.insert(proc->key, proc); break;
        case TVbProcKind::PropertyLet: c.propLet.insert(proc->key, proc); break;
        case TVbProcKind::PropertySet: c.propSet.insert(proc->key, proc); break;
        default:
            // Subs and Functions share one name space with fields: a repeat of either fails with
            // 1041 at the declaration.
            if (c.methods.contains(proc->key) || c.fieldIndex.contains(proc->key)) Fail(1041, at);
            c.methods.insert(proc->key, proc);
            // Class_Initialize and Class_Terminate are matched case-insensitively through the
            // lowercase key; only the initializer is required to take no parameters.
            if (proc->key == QLatin1String("class_initialize")) {
                if (!proc->params.empty()) Fail(1053, at);
                c.initialize = proc;
            } else if (proc->key == QLatin1String("class_terminate")) {
                c.terminate = proc;
            }
        }
        // Let and Set accessors must declare at least one parameter, or they fail with 1054.
        if ((kind == TVbProcKind::PropertyLet || kind == TVbProcKind::PropertySet) && proc->params.empty()) Fail(1054, at);
        // One default member per class, and it cannot be a Let or Set accessor.
        if (isDefault) {
            if (kind == TVbProcKind::PropertyLet || kind == TVbProcKind::PropertySet) Fail(1058, at);
            if (c.defaultMember) Fail(1052, at);
            c.defaultMember = proc;
        }
    } else {
        // Global procedures, including those declared inside If blocks of global code, all land in
        // m_unit.procs.
        m_unit.procs.push_back(proc);
    }
}

// Parses "Class Name" through "End Class". Classes cannot nest, and they cannot appear inside a
// procedure.
void TParser::ParseClass()
{
    const TVbToken &at = Cur();
    Next();
    if (m_class || m_proc) Fail(1024, at);
    auto cls = std::make_shared<TVbClass>();
    cls->name = ExpectName();
    cls->key = cls->name.toLower();
    ExpectEndOfStatement();
    m_class = cls.get();
    SkipEnds();
    // Each pass reads one member: an optional scope and Default, then Sub, Function, Property,
    // Const, Dim, or a bare name list after a scope word.
    while (!IsKw(TVbKw::End)) {
        if (Cur().kind == TVbTok::Eof) Fail(1014);
        bool isPublic = true, isDefault = false, hadScope = false;
        if (IsKw(TVbKw::Public) || IsKw(TVbKw::Private)) {
            isPublic = IsKw(TVbKw::Public);
            hadScope = true;
            Next();
            if (IsKw(TVbKw::Default)) {
                if (!isPublic) Fail(1057);
                isDefault = true;
                Next();
            }
        }
        if (IsKw(TVbKw::Sub)) ParseProc(TVbProcKind::Sub, isPublic, isDefault);
        else if (IsKw(TVbKw::Function)) ParseProc(TVbProcKind::Function, isPublic, isDefault);
        else if (IsKw(TVbKw::Property)) {
            Next();
            TVbProcKind kind;
            if (IsKw(TVbKw::Get)) kind = TVbProcKind::PropertyGet;
            else if (IsKw(TVbKw::Let)) kind = TVbProcKind::PropertyLet;
            else if (IsKw(TVbKw::Set)) kind = TVbProcKind::PropertySet;
            else Fail(1049);
            ParseProc(kind, isPublic, isDefault);
        } else if (IsKw(TVbKw::Const)) {
            // Class constants must evaluate to a single literal node that is not an omitted
            // argument. Const X = -1 passes because ParseSigned folds the sign into the literal,
            // but Const X = 1 + 1 fails with 1045.
            Next();
            for (;;) {
                TVbField f;
                f.isPublic = isPublic;
                f.isConst = true;
                const TVbToken &nameTok = Cur();
                f.name = ExpectName();
                f.key = f.name.toLower();
                ExpectOp("=", 1011);
                const TVbAstP value = ParseExpr();
                if (value->kind != TVbNode::Literal || value->flag) Fail(1045, nameTok);
                f.initial = value->value;
                if (cls->fieldIndex.contains(f.key) || cls->methods.contains(f.key)) Fail(1041, nameTok);
                // fieldIndex maps each lowercase key to the field's position in fields, so the
                // index is the size before the push.
                cls->fieldIndex.insert(f.key, int(cls->fields.size()));
                cls->fields.push_back(f);
                if (!IsOp(",")) break;
                Next();
            }
            ExpectEndOfStatement();
        } else if (IsKw(TVbKw::Dim) || hadScope) {
            // A Dim keyword is optional after Public/Private. A Default prefix on a field list
            // fails with 1024.
            if (IsKw(TVbKw::Dim)) Next();
            if (isDefault) Fail(1024);
            for (;;) {
                TVbField f;
                f.isPublic = isPublic;
                const TVbToken &nameTok = Cur();
                f.name = ExpectName();
                f.key = f.name.toLower();
                // Field array bounds must be plain number tokens converted with ToLong: Dim a(3,
                // 4) stores bounds {3, 4}, and Dim a() is an array with no bounds. A "-1" bound
                // fails because '-' is an operator token.
                if (IsOp("(")) {
                    Next();
                    f.isArray = true;
                    if (!IsOp(")")) {
                        for (;;) {
                            if (Cur().kind != TVbTok::Number) Fail(1026);
                            f.bounds.push_back(vbv::ToLong(Cur().value));
                            Next();
                            if (!IsOp(",")) break;
                            Next();
                        }
                    }
                    ExpectOp(")", 1006);
                }
                // A field may not repeat another field or a method name; properties are not
                // checked here.
                if (cls->fieldIndex.contains(f.key) || cls->methods.contains(f.key)) Fail(1041, nameTok);
                cls->fieldIndex.insert(f.key, int(cls->fields.size()));
                cls->fields.push_back(f);
                if (!IsOp(",")) break;
                Next();
            }
            ExpectEndOfStatement();
        } else {
            Fail(1024);
        }
        SkipEnds();
    }
    // The loop stops only on End, so here End is consumed and Class must follow it.
    Next();
    ExpectKw(TVbKw::Class, 1047);
    ExpectEndOfStatement();
    m_class = nullptr;
    m_unit.classes.push_back(cls);
}

// Keywords that close a block. They are left unconsumed for the construct that opened the block,
// which checks it got the right one. Eof also ends a block so the caller can report the missing
// terminator.
bool TParser::AtBlockEnd() const
{
    if (Cur().kind == TVbTok::Eof) return true;
    if (Cur().kind != TVbTok::Word) return false;
    switch (Cur().kw) {
    case TVbKw::End: case TVbKw::Else: case TVbKw::ElseIf: case TVbKw::Case: case TVbKw::Loop:
    case TVbKw::Next: case TVbKw::Wend:
        return true;
    default:
        return false;
    }
}

// Each statement must be followed by a separator (1025 otherwise). The nesting level is restored
// only on normal exit.
void TParser::ParseBlock(TVbBlock &out)
{
    EnterNesting();
    SkipEnds();
    while (!AtBlockEnd()) {
        auto s = ParseStatement();
        if (s) out.push_back(std::move(s));
        if (!AtEnd()) Fail(1025);
        SkipEnds();
    }
    --m_depth;
}

// Dispatches on the leading keyword. A leading '.' is allowed so that ".Member = x" works inside
// With.
TVbAstP TParser::ParseStatement()
{
    const TVbToken &at = Cur();
    if (Cur().kind != TVbTok::Word && !IsOp(".")) Fail(1024);
    switch (Cur().kw) {
    case TVbKw::If: return ParseIf();
    case TVbKw::Select: return ParseSelect();
    case TVbKw::For: return ParseFor();
    case TVbKw::Do: return ParseDo();
    case TVbKw::While: return ParseWhile();
    case TVbKw::With: return ParseWith();
    // The procedure is recorded through ParseTopLevel into the global list and nothing is added to
    // the current block.
    case TVbKw::Sub: case TVbKw::Function:
        // Procedures may be declared inside blocks of the global code (If ... End If): they
        // exist from the start like the others.
        if (m_proc || m_class) Fail(1024);
        ParseTopLevel();
        return nullptr;
    case TVbKw::Class:
        // m_depth is raised by every open block, so Class is only accepted where no block,
        // procedure or class is open.
        if (m_proc || m_class || m_depth > 0) Fail(1024);
        ParseTopLevel();
        return nullptr;
    case TVbKw::Public: case TVbKw::Private:
        // Scoped declarations are rejected inside procedures and blocks but allowed in an open
        // class context reached at depth 0.
        if (m_proc || m_depth > 0) Fail(1024);
        ParseTopLevel();
        return nullptr;
    // Each Fail throws, so these cases never fall through to the next label.
    case TVbKw::Option:
        Fail(1042);
    case TVbKw::Loop:
        Fail(1038, at);
    case TVbKw::Next:
        Fail(1055, at);
    default:
        return ParseSimpleStatement();
    }
}

TVbAstP TParser::ParseSimpleStatement()
{
    const TVbToken &at = Cur();
    switch (Cur().kw) {
    // Dim inside a procedure declares locals (global false); outside, the names are also added to
    // m_unit.globalNames.
    case TVbKw::Dim:
        Next();
        return ParseDim(!m_proc, false, true);
    case TVbKw::ReDim:
        return ParseReDim();
    case TVbKw::Const:
        return ParseConst(!m_proc);
    // Erase takes exactly one name, with no indexing or member access.
    case TVbKw::Erase: {
        Next();
        auto n = Node(TVbNode::Erase, at);
        auto target = Node(TVbNode::Name, Cur());
        target->name = ExpectName();
        target->key = target->name.toLower();
        n->a = std::move(target);
        return n;
    }
    // The Exit kind is stored in op as a cast TVbExit value, and each form needs a matching
    // enclosing construct or fails with 1039.
    case TVbKw::Exit: {
        Next();
        auto n = Node(TVbNode::Exit, at);
        if (IsKw(TVbKw::Do)) { if (!m_loopDo) Fail(1039); n->op = TVbOp(TVbExit::Do); }
        else if (IsKw(TVbKw::For)) { if (!m_loopFor) Fail(1039); n->op = TVbOp(TVbExit::For); }
        else if (IsKw(TVbKw::Sub)) { if (!m_proc || m_proc->kind != TVbProcKind::Sub) Fail(1039); n->op = TVbOp(TVbExit::Sub); }
        else if (IsKw(TVbKw::Function)) { if (!m_proc || m_proc->kind != TVbProcKind::Function) Fail(1039); n->op = TVbOp(TVbExit::Function); }
        else if (IsKw(TVbKw::Property)) {
            // Exit Property is accepted for any procedure kind ordered at or after PropertyGet.
            if (!m_proc || m_proc->kind < TVbProcKind::PropertyGet) Fail(1039);
            n->op = TVbOp(TVbExit::Property);
        } else Fail(1039);
        Next();
        return n;
    }
    // Only two forms are accepted: On Error Resume Next sets flag; On Error GoTo needs a number
    // token equal to 0 and leaves flag false.
    case TVbKw::On: {
        Next();
        ExpectKw(TVbKw::Error, 1002);
        auto n = Node(TVbNode::OnError, at);
        if (IsKw(TVbKw::Resume)) {
            Next();
            ExpectKw(TVbKw::Next, 1002);
            n->flag = true;
        } else if (IsKw(TVbKw::GoTo)) {
            Next();
            if (Cur().kind != TVbTok::Number || vbv::ToDouble(Cur().value) != 0) Fail(1002);
            Next();
        } else {
            Fail(1002);
        }
        return n;
    }
    // Set must produce a plain Assign. An in-place append such as "Set s = s & x" becomes Append
    // and fails with 1011. flag marks the object assignment, and the position moves back to the
    // Set keyword.
    case TVbKw::Set: {
        Next();
        auto n = ParseAssignOrCall();
        if (n->kind != TVbNode::Assign) Fail(1011);
        n->flag = true;
        n->line = at.line;
        n->col = at.col;
        return n;
    }
    // Let accepts both Assign and Append, and only moves the position to the Let keyword.
    case TVbKw::Let: {
        Next();
        auto n = ParseAssignOrCall();
        if (n->kind != TVbNode::Assign && n->kind != TVbNode::Append) Fail(1011);
        n->line = at.line;
        n->col = at.col;
        return n;
    }
    // flag records that the Call keyword was written. The target may start with '.', with a
    // parenthesised expression, or with a name followed by its postfix chain.
    case TVbKw::Call: {
        Next();
        auto n = Node(TVbNode::CallStmt, at);
        n->flag = true; // written with Call
        TVbAstP target;
        if (IsOp(".")) target = ParsePostfix(nullptr, false);
        else if (IsOp("(")) target = ParsePrimary(); // Call (New C).M(), Call (f) (x)
        else {
            auto name = Node(TVbNode::Name, Cur());
            name->name = ExpectName();
            name->key = name->name.toLower();
            target = ParsePostfix(std::move(name), false);
        }
        // Only names, member accesses and index expressions are callable; for example "Call (1)"
        // yields a Literal and fails with 1002.
        if (target->kind != TVbNode::Name && target->kind != TVbNode::Member && target->kind != TVbNode::Index) Fail(1002);
        n->a = std::move(target);
        return n;
    }
    default:
        break;
    }
    // Anything left must start like an assignment target or a call: a name, a With '.', or Me.
    if (!IsNameToken() && !IsOp(".") && !IsKw(TVbKw::Me)) Fail(1024);
    return ParseAssignOrCall();
}

// Parses the target twice when needed. The first pass reads parenthesised arguments greedily to
// detect "x = ...". Otherwise the statement is a call, and an unparenthesised argument list may
// force a second pass.
TVbAstP TParser::ParseAssignOrCall()
{
    const TVbToken &at = Cur();
    const size_t start = m_p;
    TVbAstP target;
    auto parseTarget = [&](bool stopAtSpacedParen) {
        if (IsOp(".")) return ParsePostfix(nullptr, stopAtSpacedParen);
        if (IsKw(TVbKw::Me)) {
            auto me = Node(TVbNode::Me, Cur());
            Next();
            return ParsePostfix(std::move(me), stopAtSpacedParen);
        }
        auto name = Node(TVbNode::Name, Cur());
        name->name = ExpectName();
        name->key = name->name.toLower();
        return ParsePostfix(std::move(name), stopAtSpacedParen);
    };
    // First pass: "f(a)" is read as f with one argument.
    target = parseTarget(false);
    if (IsOp("=")) {
        Next();
        // Me itself can never be assigned to; Me.x = 1 is fine because its target is a Member.
        if (target->kind == TVbNode::Me) Fail(1037, at);
        auto n = Node(TVbNode::Assign, at);
        n->b = ParseExpr();
        // "s = s & x" appends in place, and so does "s = s & x & y" (appending x & y).
        if (target->kind == TVbNode::Name && !target->hasArgs) {
            // Example: s = s & a & b parses as Concat(Concat(s, a), b), so chain is [outer, inner]
            // and first is s. rest starts as a, then k = 0 gives Concat(a, b), turning the node
            // into Append with b = a & b.
            std::vector<TVbAst *> chain; // the concatenations down the left side, outermost first
            for (TVbAst *e = n->b.get(); e->kind == TVbNode::Binary && e->op == TVbOp::Concat && !e->parens; e = e->a.get())
                chain.push_back(e);
            TVbAst *first = chain.empty() ? nullptr : chain.back()->a.get();
            if (first && first->kind == TVbNode::Name && !first->hasArgs && first->key == target->key && !first->parens) {
                TVbAstP rest = std::move(chain.back()->b);
                for (size_t k = chain.size() - 1; k-- > 0;)
                    rest = Binary(TVbOp::Concat, std::move(rest), std::move(chain[k]->b), at);
                n->kind = TVbNode::Append;
                n->b = std::move(rest);
            }
        }
        n->a = std::move(target);
        return n;
    }
    auto call = Node(TVbNode::CallStmt, at);
    // With nothing after the target, f(a, b) as a statement fails with 1044 unless it is an Index.
    // A lone argument in f(a) is marked as parenthesised.
    if (AtEnd()) {
        if (target->kind == TVbNode::Me) Fail(1037, at);
        if (target->hasArgs && target->args.size() > 1 && target->kind != TVbNode::Index) Fail(1044, at);
        if (target->hasArgs && target->args.size() == 1 && target->args[0]) target->args[0]->parens = true;
        call->a = std::move(target);
        return call;
    }
    // Arguments without parentheses: read the callee again, leaving a spaced '(' to the arguments.
    m_p = start;
    // Second pass: rewinding to start lets "f (a) + 1" stop before the spaced '(' so "(a) + 1" is
    // read as the first argument.
    target = parseTarget(true);
    if (target->kind == TVbNode::Me) Fail(1037, at);
    // An unspaced arg list that survives must be followed by ',' or the end, e.g. "f(a), b"; "f(a)
    // + 1" fails with 1025.
    if (target->hasArgs && !AtEnd() && !IsOp(",")) Fail(1025);
    if (target->hasArgs) {
        // "f(a), b": the first argument was written in parentheses.
        if (target->args.size() != 1) Fail(1044, at);
        auto first = std::move(target->args[0]);
        if (first) first->parens = true;
        target->args.clear();
        target->args.push_back(std::move(first));
        if (IsOp(",")) Next();
        else {
            call->a = std::move(target);
            return call;
        }
    }
    target->hasArgs = true;
    // Commas with nothing before them add omitted arguments, and a trailing comma adds one more:
    // "f , x," gives [missing, x, missing].
    for (;;) {
        if (IsOp(",")) {
            target->args.push_back(MissingArg(Cur()));
            Next();
            continue;
        }
        target->args.push_back(ParseExpr());
        if (!IsOp(",")) break;
        Next();
        if (AtEnd()) target->args.push_back(MissingArg(Cur()));
    }
    call->a = std::move(target);
    return call;
}

// Reads the statements of a single-line If clause. It stops at Else, at a real line end (not ':'),
// or before a tolerated End If, leaving that token for ParseIf.
void TParser::ParseStatementsOnLine(TVbBlock &out)
{
    for (;;) {
        if (IsKw(TVbKw::Else) || AtLineEnd()) return;
        if (Cur().kind == TVbTok::EndStmt) { // ':'
            Next();
            continue;
        }
        if (IsKw(TVbKw::End) && Peek().kw == TVbKw::If) { // tolerated after a single-line If
            return;
        }
        auto s = ParseStatement();
        if (s) out.push_back(std::move(s));
        // After each statement the next token must be a separator, Else or End If, so two
        // statements on one line need a ':' between them.
        if (!AtEnd() && !IsKw(TVbKw::Else) && !(IsKw(TVbKw::End) && Peek().kw == TVbKw::If)) Fail(1025);
    }
}

// Each clause is a Clause node in args: the condition is in a (absent for Else) and the statements
// are in body.
TVbAstP TParser::ParseIf()
{
    const TVbToken &at = Cur();
    Next();
    auto n = Node(TVbNode::If, at);
    auto first = Node(TVbNode::Clause, at);
    first->a = ParseExpr();
    ExpectKw(TVbKw::Then, 1017);
    // "If c Then :" with nothing more on the line starts a block like a bare Then.
    if (Cur().kind == TVbTok::EndStmt && Cur().text == QLatin1String(":") &&
        (Peek().kind == TVbTok::Eof || (Peek().kind == TVbTok::EndStmt && Peek().text != QLatin1String(":"))))
        Next();
    // Anything after Then on the same line makes a single-line If, with an optional Else part and
    // an optional trailing End If.
    if (!AtLineEnd()) {
        // One line: If c Then a : b Else c : d
        if (Cur().kind == TVbTok::EndStmt) Next();
        ParseStatementsOnLine(first->body);
        n->args.push_back(std::move(first));
        if (IsKw(TVbKw::Else)) {
            auto other = Node(TVbNode::Clause, Cur());
            Next();
            ParseStatementsOnLine(other->body);
            n->args.push_back(std::move(other));
        }
        if (IsKw(TVbKw::End) && Peek().kw == TVbKw::If) { Next(); Next(); }
        return n;
    }
    ParseBlock(first->body);
    n->args.push_back(std::move(first));
    // Block form: any number of ElseIf clauses, then an optional Else. Statements written after an
    // ElseIf's Then on the same line go into that clause's body before its block.
    for (;;) {
        if (IsKw(TVbKw::ElseIf)) {
            auto clause = Node(TVbNode::Clause, Cur());
            Next();
            clause->a = ParseExpr();
            ExpectKw(TVbKw::Then, 1017);
            if (!AtEnd()) {
                ParseStatementsOnLine(clause->body);
            }
            ParseBlock(clause->body);
            n->args.push_back(std::move(clause));
            continue;
        }
        if (IsKw(TVbKw::Else)) {
            auto clause = Node(TVbNode::Clause, Cur());
            Next();
            ParseBlock(clause->body);
            n->args.push_back(std::move(clause));
            // Else must be the last clause: only End may follow its block, so an ElseIf after Else
            // fails with 1014.
            if (!IsKw(TVbKw::End)) Fail(1014);
        }
        break;
    }
    ParseEnd(TVbKw::If, 1012);
    return n;
}

// Each Case clause holds a list of tests in args: CaseIs nodes, CaseRange nodes, or plain
// expressions. Case Else sets flag instead.
TVbAstP TParser::ParseSelect()
{
    const TVbToken &at = Cur();
    Next();
    ExpectKw(TVbKw::Case, 1021);
    auto n = Node(TVbNode::Select, at);
    n->a = ParseExpr();
    ExpectEndOfStatement();
    SkipEnds();
    while (IsKw(TVbKw::Case)) {
        auto clause = Node(TVbNode::CaseClause, Cur());
        Next();
        if (IsKw(TVbKw::Else)) {
            Next();
            clause->flag = true;
        } else {
            for (;;) {
                const TVbToken &tat = Cur();
                if (IsKw(TVbKw::Is)) {
                    Next();
                    auto t = Node(TVbNode::CaseIs, tat);
                    if (IsOp("=")) t->op = TVbOp::Eq;
                    else if (IsOp("<>")) t->op = TVbOp::Ne;
                    else if (IsOp("<")) t->op = TVbOp::Lt;
                    else if (IsOp(">")) t->op = TVbOp::Gt;
                    else if (IsOp("<=")) t->op = TVbOp::Le;
                    else if (IsOp(">=")) t->op = TVbOp::Ge;
                    else Fail(1023);
                    Next();
                    // The Is operand is parsed at concatenation level, so comparison operators are
                    // not swallowed into it.
                    t->a = ParseConcat();
                    clause->args.push_back(std::move(t));
                } else {
                    auto e = ParseExpr();
                    // "Case 1 To 5" becomes a CaseRange with the lower bound in a and the upper
                    // bound in b.
                    if (IsKw(TVbKw::To)) {
                        Next();
                        auto t = Node(TVbNode::CaseRange, tat);
                        t->a = std::move(e);
                        t->b = ParseExpr();
                        clause->args.push_back(std::move(t));
                    } else {
                        clause->args.push_back(std::move(e));
                    }
                }
                if (!IsOp(",")) break;
                Next();
            }
        }
        if (Cur().kind == TVbTok::EndStmt) Next();
        ParseBlock(clause->body);
        n->args.push_back(std::move(clause));
    }
    ParseEnd(TVbKw::Select, 1022);
    return n;
}

// Both forms raise m_loopFor around the body so Exit For is valid inside. The optional name after
// Next is consumed without checking that it matches the loop variable.
TVbAstP TParser::ParseFor()
{
    const TVbToken &at = Cur();
    Next();
    if (IsKw(TVbKw::Each)) {
        Next();
        auto n = Node(TVbNode::ForEach, at);
        auto var = Node(TVbNode::Name, Cur());
        var->name = ExpectName();
        var->key = var->name.toLower();
        n->a = std::move(var);
        ExpectKw(TVbKw::In, 1046);
        n->b = ParseExpr();
        ExpectEndOfStatement();
        ++m_loopFor;
        ParseBlock(n->body);
        --m_loopFor;
        if (!IsKw(TVbKw::Next)) Fail(Cur().kind == TVbTok::Eof ? 1020 : 1020);
        Next();
        if (IsNameToken()) Next();
        return n;
    }
    auto n = Node(TVbNode::For, at);
    auto var = Node(TVbNode::Name, Cur());
    // The counter must be a name; other tokens fail here with 1040 rather than with ExpectName's
    // 1010.
    if (!IsNameToken()) Fail(1040);
    var->name = ExpectName();
    var->key = var->name.toLower();
    n->a = std::move(var);
    ExpectOp("=", 1011);
    n->b = ParseExpr();
    ExpectKw(TVbKw::To, 1013);
    n->c = ParseExpr();
    // Step is optional; d stays null when it is absent.
    if (IsKw(TVbKw::Step)) {
        Next();
        n->d = ParseExpr();
    }
    ExpectEndOfStatement();
    ++m_loopFor;
    ParseBlock(n->body);
    --m_loopFor;
    if (!IsKw(TVbKw::Next)) Fail(1020);
    Next();
    if (IsNameToken()) Next();
    return n;
}

// The loop kind is stored in op as a cast TVbDoKind. A condition may be given after Do or after
// Loop, but not both: "Do While a ... Loop Until b" fails with 1025.
TVbAstP TParser::ParseDo()
{
    const TVbToken &at = Cur();
    Next();
    auto n = Node(TVbNode::Do, at);
    n->op = TVbOp(TVbDoKind::Forever);
    if (IsKw(TVbKw::While) || IsKw(TVbKw::Until)) {
        n->op = TVbOp(IsKw(TVbKw::While) ? TVbDoKind::PreWhile : TVbDoKind::PreUntil);
        Next();
        n->a = ParseExpr();
    }
    if (!AtEnd()) Fail(1028);
    ++m_loopDo;
    ParseBlock(n->body);
    --m_loopDo;
    if (!IsKw(TVbKw::Loop)) Fail(1019);
    Next();
    if (IsKw(TVbKw::While) || IsKw(TVbKw::Until)) {
        if (n->a) Fail(1025);
        n->op = TVbOp(IsKw(TVbKw::While) ? TVbDoKind::PostWhile : TVbDoKind::PostUntil);
        Next();
        n->a = ParseExpr();
    }
    return n;
}

// While...Wend does not raise either loop counter, so Exit Do or Exit For inside it needs an outer
// loop.
TVbAstP TParser::ParseWhile()
{
    const TVbToken &at = Cur();
    Next();
    auto n = Node(TVbNode::While, at);
    n->a = ParseExpr();
    ExpectEndOfStatement();
    ParseBlock(n->body);
    if (!IsKw(TVbKw::Wend)) Fail(1018);
    Next();
    return n;
}

// The With subject is in a. Statements in the body may start with '.', which ParsePostfix turns
// into a Member with no object.
TVbAstP TParser::ParseWith()
{
    const TVbToken &at = Cur();
    Next();
    auto n = Node(TVbNode::With, at);
    n->a = ParseExpr();
    ExpectEndOfStatement();
    ParseBlock(n->body);
    ParseEnd(TVbKw::With, 1029);
    return n;
}

// Cur is the first name, because the caller has already consumed Dim or the scope word. Bounds
// here are full expressions, and "a()" still sets hasArgs.
TVbAstP TParser::ParseDim(bool global, bool, bool)
{
    auto n = Node(TVbNode::Dim, Cur());
    for (;;) {
        auto var = Node(TVbNode::Name, Cur());
        var->name = ExpectName();
        var->key = var->name.toLower();
        if (IsOp("(")) {
            Next();
            var->hasArgs = true; // an array, fixed when it has bounds
            if (!IsOp(")")) {
                for (;;) {
                    var->args.push_back(ParseExpr());
                    if (!IsOp(",")) break;
                    Next();
                }
            }
            ExpectOp(")", 1006);
        }
        // Global names are appended in declaration order, repeats included.
        if (global) m_unit.globalNames.push_back(var->name);
        n->args.push_back(std::move(var));
        if (!IsOp(",")) break;
        Next();
    }
    return n;
}

TVbAstP TParser::ParseReDim()
{
    auto n = Node(TVbNode::ReDim, Cur());
    Next();
    // Preserve sets flag. Each name must be followed by parentheses holding at least one bound
    // expression.
    if (IsKw(TVbKw::Preserve)) {
        n->flag = true;
        Next();
    }
    for (;;) {
        auto var = Node(TVbNode::Name, Cur());
        var->name = ExpectName();
        var->key = var->name.toLower();
        ExpectOp("(", 1005);
        for (;;) {
            var->args.push_back(ParseExpr());
            if (!IsOp(",")) break;
            Next();
        }
        ExpectOp(")", 1006);
        var->hasArgs = true;
        n->args.push_back(std::move(var));
        if (!IsOp(",")) break;
        Next();
    }
    return n;
}

// Example: Const a = 1, b = a + 1 yields an If node holding one condition-less Clause whose body
// is [Dim(a, b), a = 1, b = a + 1]. Unlike class constants, the values are not limited to literals
// here.
TVbAstP TParser::ParseConst(bool global)
{
    // Const a = 1, b = 2: declared like Dim, then assigned in order.
    const TVbToken &at = Cur();
    Next();
    auto dim = Node(TVbNode::Dim, at);
    auto assigns = Node(TVbNode::If, at); // a block holder: one clause without condition
    auto clause = Node(TVbNode::Clause, at);
    for (;;) {
        const TVbToken &nameTok = Cur();
        const QString name = ExpectName();
        ExpectOp("=", 1011);
        auto value = ParseExpr();
        auto var = Node(TVbNode::Name, nameTok);
        var->name = name;
        var->key = name.toLower();
        if (global) m_unit.globalNames.push_back(name);
        dim->args.push_back(std::move(var));
        auto assign = Node(TVbNode::Assign, nameTok);
        auto target = Node(TVbNode::Name, nameTok);
        target->name = name;
        target->key = name.toLower();
        assign->a = std::move(target);
        assign->b = std::move(value);
        clause->body.push_back(std::move(assign));
        if (!IsOp(",")) break;
        Next();
    }
    clause->body.insert(clause->body.begin(), std::move(dim));
    assigns->args.push_back(std::move(clause));
    return assigns;
}

// ---------------------------------------------------------------- expressions

TVbAstP TParser::ParseWholeExpression()
{
    // The whole token stream must be one expression, with separators allowed only before and after
    // it.
    SkipEnds();
    auto e = ParseExpr();
    SkipEnds();
    if (Cur().kind != TVbTok::Eof) Fail(1025);
    return e;
}

// Precedence from loosest to tightest: Imp, Eqv, Xor, Or, And, Not, comparisons and Is, &, + and
// -, Mod, \, * and /, sign, ^. Each binary level loops, so operators of one level group to the
// left.
TVbAstP TParser::ParseExpr()
{
    EnterNesting();
    auto e = ParseImp();
    --m_depth;
    return e;
}

TVbAstP TParser::ParseImp()
{
    auto l = ParseEqv();
    while (IsKw(TVbKw::Imp)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Imp, std::move(l), ParseEqv(), at);
    }
    return l;
}

TVbAstP TParser::ParseEqv()
{
    auto l = ParseXor();
    while (IsKw(TVbKw::Eqv)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Eqv, std::move(l), ParseXor(), at);
    }
    return l;
}

TVbAstP TParser::ParseXor()
{
    auto l = ParseOr();
    while (IsKw(TVbKw::Xor)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Xor, std::move(l), ParseOr(), at);
    }
    return l;
}

TVbAstP TParser::ParseOr()
{
    auto l = ParseAnd();
    while (IsKw(TVbKw::Or)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Or, std::move(l), ParseAnd(), at);
    }
    return l;
}

TVbAstP TParser::ParseAnd()
{
    auto l = ParseNot();
    while (IsKw(TVbKw::And)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::And, std::move(l), ParseNot(), at);
    }
    return l;
}

// Not applies to a whole comparison, so "Not a = b" negates (a = b). Each repeated Not adds one
// nesting level.
TVbAstP TParser::ParseNot()
{
    if (IsKw(TVbKw::Not)) {
        const TVbToken &at = Cur();
        Next();
        EnterNesting();
        auto n = Node(TVbNode::Unary, at);
        n->op = TVbOp::Not;
        n->a = ParseNot();
        --m_depth;
        return n;
    }
    return ParseCompare();
}

// All comparisons and Is share one level and group left: "a = b = c" is (a = b) = c.
TVbAstP TParser::ParseCompare()
{
    auto l = ParseConcat();
    for (;;) {
        const TVbToken &at = Cur();
        TVbOp op = TVbOp::None;
        if (IsOp("=")) op = TVbOp::Eq;
        else if (IsOp("<>")) op = TVbOp::Ne;
        else if (IsOp("<")) op = TVbOp::Lt;
        else if (IsOp(">")) op = TVbOp::Gt;
        else if (IsOp("<=")) op = TVbOp::Le;
        else if (IsOp(">=")) op = TVbOp::Ge;
        else if (IsKw(TVbKw::Is)) {
            // Is builds an IsOp node rather than a Binary, with the right side read at
            // concatenation level.
            Next();
            auto n = Node(TVbNode::IsOp, at);
            n->a = std::move(l);
            n->b = ParseConcat();
            l = std::move(n);
            continue;
        } else break;
        Next();
        l = Binary(op, std::move(l), ParseConcat(), at);
    }
    return l;
}

TVbAstP TParser::ParseConcat()
{
    auto l = ParseAdditive();
    while (IsOp("&")) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Concat, std::move(l), ParseAdditive(), at);
    }
    return l;
}

TVbAstP TParser::ParseAdditive()
{
    auto l = ParseMod();
    while (IsOp("+") || IsOp("-")) {
        const TVbToken &at = Cur();
        const TVbOp op = IsOp("+") ? TVbOp::Add : TVbOp::Sub;
        Next();
        l = Binary(op, std::move(l), ParseMod(), at);
    }
    return l;
}

TVbAstP TParser::ParseMod()
{
    auto l = ParseIntDiv();
    while (IsKw(TVbKw::Mod)) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::Mod, std::move(l), ParseIntDiv(), at);
    }
    return l;
}

TVbAstP TParser::ParseIntDiv()
{
    auto l = ParseMul();
    while (IsOp("\\")) {
        const TVbToken &at = Cur();
        Next();
        l = Binary(TVbOp::IntDiv, std::move(l), ParseMul(), at);
    }
    return l;
}

TVbAstP TParser::ParseMul()
{
    auto l = ParseUnary();
    while (IsOp("*") || IsOp("/")) {
        const TVbToken &at = Cur();
        const TVbOp op = IsOp("*") ? TVbOp::Mul : TVbOp::Div;
        Next();
        l = Binary(op, std::move(l), ParseUnary(), at);
    }
    return l;
}

// The sign is applied first and the result becomes the left side of any ^ chain.
TVbAstP TParser::ParseUnary()
{
    return ParsePow(ParseSigned());
}

TVbAstP TParser::ParseSigned()
{
    // A leading '+' is dropped. A '-' on a numeric, non-omitted literal is folded into the value
    // and repositioned at the sign; any other operand gets a Unary Neg node.
    if (IsOp("-") || IsOp("+")) {
        const TVbToken &at = Cur();
        const bool neg = IsOp("-");
        Next();
        EnterNesting();
        auto operand = ParseSigned();
        --m_depth;
        if (!neg) return operand;
        // Fold negative literals so that -32768 stays an Integer.
        if (operand->kind == TVbNode::Literal && !operand->flag && operand->value.IsNumericType()) {
            operand->value = vbv::Neg(operand->value);
            operand->line = at.line;
            operand->col = at.col;
            return operand;
        }
        auto n = Node(TVbNode::Unary, at);
        n->op = TVbOp::Neg;
        n->a = std::move(operand);
        return n;
    }
    return ParsePrimary();
}

// The sign binds closer than ^ (-3^2 is 9), so a negated operand is the left side of the power.
TVbAstP TParser::ParsePow(TVbAstP l)
{
    // ^ groups left: 2^3^2 is (2^3)^2. The exponent may carry one sign before a primary: 2^-x is
    // Pow(2, Neg(x)), while 2^--x fails in ParsePrimary with 1023.
    while (IsOp("^")) {
        const TVbToken &at = Cur();
        Next();
        TVbAstP r;
        if (IsOp("-") || IsOp("+")) {
            const TVbToken &sat = Cur();
            const bool neg = IsOp("-");
            Next();
            r = ParsePrimary();
            if (neg) {
                auto n = Node(TVbNode::Unary, sat);
                n->op = TVbOp::Neg;
                n->a = std::move(r);
                r = std::move(n);
            }
        } else {
            r = ParsePrimary();
        }
        l = Binary(TVbOp::Pow, std::move(l), std::move(r), at);
    }
    return l;
}

// Only number, date and string tokens set literal. True, False, Empty, Null and Nothing build
// Literal nodes without it.
TVbAstP TParser::ParsePrimary()
{
    const TVbToken &at = Cur();
    switch (at.kind) {
    case TVbTok::Number: case TVbTok::Date: {
        auto n = Node(TVbNode::Literal, at);
        n->value = at.value;
        n->literal = true;
        Next();
        return n;
    }
    case TVbTok::String: {
        auto n = Node(TVbNode::Literal, at);
        n->value = TVbValue::Str(at.text);
        n->literal = true;
        Next();
        return n;
    }
    case TVbTok::Op:
        if (at.text == QLatin1String("(")) {
            Next();
            auto e = ParseExpr();
            ExpectOp(")", 1006);
            e->parens = true;
            // (f)(x) calls f and ((a))(0) indexes a, as the Windows engine reads them.
            if ((IsOp(".") && !Cur().spaceBefore) || IsOp("(")) return ParsePostfix(std::move(e), false);
            return e;
        }
        if (at.text == QLatin1String(".")) return ParsePostfix(nullptr, false);
        Fail(1023);
    case TVbTok::Word:
        switch (at.kw) {
        case TVbKw::True: case TVbKw::False: {
            auto n = Node(TVbNode::Literal, at);
            n->value = TVbValue::Bool(at.kw == TVbKw::True);
            Next();
            return n;
        }
        // Empty is a Literal whose value is left default-constructed.
        case TVbKw::Empty: {
            auto n = Node(TVbNode::Literal, at);
            Next();
            return n;
        }
        case TVbKw::Null: {
            auto n = Node(TVbNode::Literal, at);
            n->value = TVbValue::Null();
            Next();
            return n;
        }
        case TVbKw::Nothing: {
            auto n = Node(TVbNode::Literal, at);
            n->value = TVbValue::Nothing();
            Next();
            return n;
        }
        // New reads just a class name and takes no postfix, so "(New C).M" needs the parentheses
        // to call a member.
        case TVbKw::New: {
            Next();
            auto n = Node(TVbNode::New, at);
            n->name = ExpectName();
            n->key = n->name.toLower();
            return n;
        }
        case TVbKw::Me: {
            Next();
            return ParsePostfix(Node(TVbNode::Me, at), false);
        }
        // A plain name uses the key prepared by the lexer, then collects its member and argument
        // chain.
        default:
            if (!IsNameToken()) Fail(1023);
            auto n = Node(TVbNode::Name, at);
            n->name = at.text;
            n->key = at.key;
            Next();
            return ParsePostfix(std::move(n), false);
        }
    default:
        Fail(1023);
    }
}

// Example: "()" adds nothing, "(,)" adds two omitted arguments, and "(a,)" adds a and one omitted
// argument, so a trailing comma always adds a missing argument.
void TParser::ParseArgList(std::vector<TVbAstP> &args)
{
    // Cur is '('.
    Next();
    if (IsOp(")")) {
        Next();
        return;
    }
    for (;;) {
        if (IsOp(",")) {
            args.push_back(MissingArg(Cur()));
            Next();
            continue;
        }
        if (IsOp(")")) {
            args.push_back(MissingArg(Cur()));
            break;
        }
        args.push_back(ParseExpr());
        if (!IsOp(",")) break;
        Next();
    }
    ExpectOp(")", 1006);
}

// A null base means a With member ".x". Member access needs an unspaced '.', so "a .b" ends the
// chain at a.
TVbAstP TParser::ParsePostfix(TVbAstP base, bool stopAtSpacedParen)
{
    if (!base) {
        // ".Member" inside With.
        const TVbToken &at = Cur();
        Next(); // '.'
        if (Cur().kind != TVbTok::Word) Fail(1010);
        auto m = Node(TVbNode::Member, at);
        m->name = Cur().text;
        m->key = Cur().key;
        Next();
        base = std::move(m);
    }
    for (;;) {
        if (IsOp(".") && !Cur().spaceBefore) {
            const TVbToken &at = Cur();
            Next();
            if (Cur().kind != TVbTok::Word) Fail(1010);
            auto m = Node(TVbNode::Member, at);
            m->name = Cur().text;
            m->key = Cur().key;
            m->a = std::move(base);
            Next();
            base = std::move(m);
            continue;
        }
        if (IsOp("(")) {
            // In the call-statement pass, a '(' with a space before it belongs to the arguments,
            // not to the callee.
            if (stopAtSpacedParen && Cur().spaceBefore) return base;
            // A name or member takes one argument list directly; later lists wrap it in Index
            // nodes, so a(1)(2) is Index(a(1), [2]).
            if ((base->kind == TVbNode::Name || base->kind == TVbNode::Member) && !base->hasArgs) {
                base->hasArgs = true;
                ParseArgList(base->args);
                // After an argument list in the call-statement pass, the chain continues only if
                // the list is followed by end, '.', '(' or '='; otherwise the list is handed back
                // as the callee's arguments.
                if (stopAtSpacedParen && !AtEnd() && !IsOp(".") && !IsOp("(") && !IsOp("=")) return base;
                continue;
            }
            // A literal or New followed by '(' stops the chain, leaving the '(' for the caller to
            // reject.
            if (base->kind == TVbNode::Literal || base->kind == TVbNode::New) return base;
            auto idx = Node(TVbNode::Index, Cur());
            idx->a = std::move(base);
            idx->hasArgs = true;
            ParseArgList(idx->args);
            base = std::move(idx);
            continue;
        }
        return base;
    }
}

// ---------------------------------------------------------------- binding

class TResolver {
public:
    // Slot layout: parameters first, then the result slot for a Function or Property Get, then
    // Dim'd names in first-seen order. Function F(a, b) with Dim x gives a=0, b=1, f=2, x=3 and
    // localCount 4.
    void ResolveProc(TVbProc &proc)
    {
        m_proc = &proc;
        m_locals.clear();
        int slot = 0;
        for (const TVbParam &p : proc.params) m_locals.insert(p.key, slot++);
        if (proc.kind == TVbProcKind::Function || proc.kind == TVbProcKind::PropertyGet) {
            proc.resultSlot = slot;
            // If a parameter has the procedure's name, the name stays mapped to that parameter,
            // but the result slot is still reserved.
            if (!m_locals.contains(proc.key)) m_locals.insert(proc.key, slot);
            ++slot;
        }
        m_next = slot;
        // Slots are collected before binding, so a name used before its Dim still binds as a
        // local.
        for (auto &s : proc.body) CollectDims(*s);
        proc.localCount = m_next;
        proc.localIndex = m_locals;
        for (auto &s : proc.body) Bind(*s);
        m_proc = nullptr;
    }

    // Binds an expression evaluated inside a running procedure to its locals and class members.
    void BindInScope(TVbBlock &code, TVbProc &proc)
    {
        // Reuses the procedure's existing slot table without adding slots. Names missing from it
        // fall through to the class lookup, and otherwise keep the bind they were created with.
        m_proc = &proc;
        m_class = proc.owner;
        m_locals = proc.localIndex;
        for (auto &s : code) Bind(*s);
        m_proc = nullptr;
        m_class = nullptr;
    }

    // Same as the block overload, for one expression tree.
    void BindInScope(TVbAst &tree, TVbProc &proc)
    {
        m_proc = &proc;
        m_class = proc.owner;
        m_locals = proc.localIndex;
        Bind(tree);
        m_proc = nullptr;
        m_class = nullptr;
    }

    // Public so that VbParse can set the class before resolving that class's procedures;
    // ResolveProc leaves it unchanged.
    TVbClass *m_class = nullptr;

private:
    TVbProc *m_proc = nullptr;
    // Lowercase key to slot index for the procedure being bound.
    QHash<QString, int> m_locals;
    // Next free slot while Dim names are collected.
    int m_next = 0;

    // Walks args and body only, which is where Dim nodes and their names sit, including the Clause
    // body built by ParseConst. A name declared twice keeps its first slot.
    void CollectDims(TVbAst &n)
    {
        if (n.kind == TVbNode::Dim) {
            for (auto &v : n.args)
                if (!m_locals.contains(v->key)) m_locals.insert(v->key, m_next++);
        }
        for (auto &k : n.args)
            if (k) CollectDims(*k);
        for (auto &k : n.body)
            if (k) CollectDims(*k);
    }

    // Lookup order: local slot, then class field, then class method or property (MeProc).
    // Unmatched names keep their existing bind. Child nodes are then bound recursively.
    void Bind(TVbAst &n)
    {
        if (n.kind == TVbNode::Name) {
            auto it = m_locals.constFind(n.key);
            // Inside a Function or Property Get, its own name with arguments, e.g. F(n - 1) inside
            // F, is treated as a recursive call rather than the result local.
            const bool recursiveCall = m_proc && n.key == m_proc->key && n.hasArgs && m_proc->resultSlot >= 0;
            if (it != m_locals.constEnd() && !recursiveCall) {
                n.bind = TVbBind::Local;
                n.slot = *it;
            } else if (m_class) {
                auto f = m_class->fieldIndex.constFind(n.key);
                if (f != m_class->fieldIndex.constEnd()) {
                    n.bind = TVbBind::Field;
                    n.slot = *f;
                } else if (m_class->methods.contains(n.key) || m_class->propGet.contains(n.key) ||
                           m_class->propLet.contains(n.key) || m_class->propSet.contains(n.key)) {
                    n.bind = TVbBind::MeProc;
                }
            }
        }
        if (n.a) Bind(*n.a);
        if (n.b) Bind(*n.b);
        if (n.c) Bind(*n.c);
        if (n.d) Bind(*n.d);
        for (auto &k : n.args)
            if (k) Bind(*k);
        for (auto &k : n.body)
            if (k) Bind(*k);
    }
};

} // namespace

// Global procedures are resolved with no class set; each class's procedures are resolved with that
// class set, so their names can bind to its fields and members.
TVbUnit VbParse(const QString &text)
{
    TParser parser(VbTokenize(text));
    TVbUnit unit = parser.ParseUnit();
    TResolver resolver;
    for (auto &p : unit.procs) resolver.ResolveProc(*p);
    for (auto &c : unit.classes) {
        resolver.m_class = c.get();
        QSet<TVbProc *> seen;
        // A procedure object reached through more than one table is resolved only once.
        auto resolveAll = [&](QHash<QString, std::shared_ptr<TVbProc>> &table) {
            for (auto &p : table)
                if (!seen.contains(p.get())) {
                    seen.insert(p.get());
                    resolver.ResolveProc(*p);
                }
        };
        resolveAll(c->methods);
        resolveAll(c->propGet);
        resolveAll(c->propLet);
        resolveAll(c->propSet);
        resolver.m_class = nullptr;
    }
    return unit;
}

// Without a scope, the tree is returned with no binding done.
TVbAstP VbParseExpression(const QString &text, TVbProc *scope)
{
    TParser parser(VbTokenize(text));
    TVbAstP tree = parser.ParseWholeExpression();
    if (scope) {
        TResolver resolver;
        resolver.BindInScope(*tree, *scope);
    }
    return tree;
}

// Binds an already parsed block against an existing procedure's locals and owning class.
void VbBindInScope(TVbBlock &code, TVbProc &scope)
{
    TResolver resolver;
    resolver.BindInScope(code, scope);
}

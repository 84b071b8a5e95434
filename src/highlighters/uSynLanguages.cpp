#include "highlighters/uSynLanguages.h"

#include "highlighters/uSynHandWritten.h"
#include "highlighters/uSynSQLSyn.h"

namespace {
QString S(const char *text) { return QString::fromLatin1(text); }

QStringList attrs(std::initializer_list<const char *> extra)
{
    QStringList list{S("Comment"), S("Identifier"), S("Number"), S("Reserved word"), S("Space"), S("String"),
                     S("Symbol")};
    for (const char *e : extra) list << S(e);
    return list;
}

TSynBlockDef block(const char *open, const char *close, const char *attribute, QChar escape = QChar(),
                   bool doubled = false, bool multiLine = true)
{
    TSynBlockDef b;
    b.Open = S(open);
    b.Close = S(close);
    b.Attribute = S(attribute);
    b.Escape = escape;
    b.Doubled = doubled;
    b.MultiLine = multiLine;
    return b;
}

// A string that ends with its line: "...", '...'.
TSynBlockDef str(const char *quote, QChar escape = QChar(), bool doubled = false, const char *attribute = "String")
{
    return block(quote, quote, attribute, escape, doubled, false);
}

const char *cKeywords =
    "auto break case char const continue default do double else enum extern float for goto if inline int "
    "long register restrict return short signed sizeof static struct switch typedef union unsigned void "
    "volatile while _Bool _Complex";
const char *cppKeywords =
    "asm bool catch class const_cast delete dynamic_cast explicit export false friend mutable namespace new "
    "operator private protected public reinterpret_cast static_cast template this throw true try typeid "
    "typename using virtual wchar_t alignas alignof char8_t char16_t char32_t concept consteval constexpr "
    "constinit co_await co_return co_yield decltype noexcept nullptr requires static_assert thread_local "
    "override final and and_eq bitand bitor compl not not_eq or or_eq xor xor_eq";

TSynLanguageDef cFamily(const char *component, const char *language, const char *filter, const QString &words)
{
    TSynLanguageDef d;
    d.Component = S(component);
    d.Language = S(language);
    d.Filter = S(filter);
    d.CaseSensitive = true;
    d.Attributes = attrs({"Character", "Preprocessor"});
    d.Keywords = {{S("Reserved word"), words}};
    d.LineComments = {S("//")};
    d.Blocks = {block("/*", "*/", "Comment"), str("\"", u'\\'), str("'", u'\\', false, "Character")};
    d.Preprocessor = u'#';
    return d;
}
} // namespace

TSynLanguageDef PascalDef()
{
    TSynLanguageDef d;
    d.Component = S("SynPasSyn");
    d.Language = S("Object Pascal");
    d.Filter = S("Pascal Files (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc");
    d.Attributes = attrs({"Directive", "Assembler"});
    d.Keywords = {{S("Reserved word"),
                   S("absolute abstract and array as asm assembler automated begin case cdecl class const "
                     "constructor default destructor dispid dispinterface div do downto dynamic else end except "
                     "export exports external far file finalization finally for forward function goto if "
                     "implementation implements in index inherited initialization inline interface is label "
                     "library message mod near nil nodefault not object of on or out overload override packed "
                     "pascal private procedure program property protected public published raise read readonly "
                     "record register reintroduce repeat resident resourcestring safecall set shl shr stdcall "
                     "stored string stringresource then threadvar to try type unit until uses var virtual while "
                     "with write writeonly xor strict sealed helper reference operator")}};
    d.LineComments = {S("//")};
    d.Blocks = {block("{$", "}", "Directive"), block("(*$", "*)", "Directive"), block("{", "}", "Comment"),
                block("(*", "*)", "Comment"), str("'", QChar(), true)};
    d.NumberPrefixes = {S("$")};
    d.PascalCharCodes = true;
    return d;
}

TSynLanguageDef DfmDef()
{
    TSynLanguageDef d;
    d.Component = S("SynDfmSyn");
    d.Language = S("Borland Forms");
    d.Filter = S("Delphi/C++ Builder Form Files (*.dfm)|*.dfm");
    d.Attributes = attrs({});
    d.Keywords = {{S("Reserved word"), S("object inherited inline end item false true")}};
    d.LineComments = {S("//")};
    d.Blocks = {block("{", "}", "String"), block("(*", "*)", "Comment"), str("'", QChar(), true)};
    d.NumberPrefixes = {S("$")};
    d.PascalCharCodes = true;
    return d;
}

TSynLanguageDef CppDef()
{
    TSynLanguageDef d = cFamily("SynCppSyn", "C++", "C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp",
                                S(cKeywords) + u' ' + S(cppKeywords) +
                                    S(" __asm __cdecl __declspec __fastcall __int64 __stdcall"));
    d.CppRawStrings = true;
    d.DigitSeparator = u'\'';
    return d;
}

TSynLanguageDef CSiemensDef()
{
    // C for the Siemens controllers: C with the compiler's memory and interrupt extensions.
    return cFamily("SynCSiemensSyn", "C Siemens", "C Siemens Files (*.c,*.h)|*.c;*.h",
                   S(cKeywords) + S(" bit sbit sfr sfr16 data idata xdata pdata code bdata near far huge "
                                    "interrupt using reentrant _at_ _task_ _priority_ small compact large"));
}

TSynLanguageDef CSharpDef()
{
    TSynLanguageDef d = cFamily(
        "SynCSSyn", "C#", "C# Files (*.cs)|*.cs",
        S("abstract as base bool break byte case catch char checked class const continue decimal default "
          "delegate do double else enum event explicit extern false finally fixed float for foreach goto if "
          "implicit in int interface internal is lock long namespace new null object operator out override "
          "params private protected public readonly ref return sbyte sealed short sizeof stackalloc static "
          "string struct switch this throw true try typeof uint ulong unchecked unsafe ushort using virtual "
          "void volatile while get set value var async await yield partial where"));
    d.Blocks.insert(d.Blocks.begin() + 1, block("@\"", "\"", "String", QChar(), true, true));
    d.IdentExtra = S("@");
    return d;
}

TSynLanguageDef AsmDef()
{
    TSynLanguageDef d;
    d.Component = S("SynAsmSyn");
    d.Language = S("x86 Assembly");
    d.Filter = S("x86 Assembly Files (*.asm)|*.asm");
    d.Attributes = attrs({"Register", "Directive"});
    d.Keywords = {
        {S("Reserved word"),
         S("aaa aad aam aas adc add and call cbw cdq clc cld cli cmc cmp cmps cmpsb cmpsw cmpsd cwd cwde daa "
           "das dec div enter hlt idiv imul in inc int into iret iretd ja jae jb jbe jc jcxz jecxz je jg jge jl "
           "jle jmp jna jnae jnb jnbe jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea "
           "leave les lodsb lodsw lodsd loop loope loopne loopnz loopz mov movs movsb movsw movsd movsx movzx mul "
           "neg nop not or out pop popa popad popf popfd push pusha pushad pushf pushfd rcl rcr rep repe repne "
           "repnz repz ret retf rol ror sahf sal sar sbb scasb scasw scasd shl shr stc std sti stosb stosw stosd "
           "sub test xchg xlat xor bswap bt btc btr bts bsf bsr cpuid rdtsc")},
        {S("Register"),
         S("ah al ax bh bl bp bx ch cl cs cx dh di dl ds dx eax ebp ebx ecx edi edx es esi esp fs gs si sp ss "
           "rax rbx rcx rdx rsi rdi rbp rsp r8 r9 r10 r11 r12 r13 r14 r15 st")},
        {S("Directive"),
         S("assume byte db dd df dq dt dw dword end endm endp ends equ extrn far fword include label local macro "
           "model near offset org proc ptr public qword section segment struc tbyte word .data .code .model "
           ".stack .386 .486 .586 global extern bits times resb resw resd")}};
    d.LineComments = {S(";")};
    d.Blocks = {str("\""), str("'")};
    d.IdentExtra = S(".@?$");
    return d;
}

TSynLanguageDef Asm51Def()
{
    TSynLanguageDef d;
    d.Component = S("SynAsm51Syn");
    d.Language = S("51 Assembly Language");
    d.Filter = S("51 Assembly Files (*.asm, *.a51)|*.ASM;*.A51");
    d.Attributes = attrs({"Register", "Directive"});
    d.Keywords = {
        {S("Reserved word"),
         S("acall add addc ajmp anl cjne clr cpl da dec div djnz inc jb jbc jc jmp jnb jnc jnz jz lcall ljmp "
           "mov movc movx mul nop orl pop push ret reti rl rlc rr rrc setb sjmp subb swap xch xchd xrl call")},
        {S("Register"), S("a ab b c dptr pc r0 r1 r2 r3 r4 r5 r6 r7 acc psw sp dpl dph p0 p1 p2 p3 ie ip tcon "
                          "tmod th0 th1 tl0 tl1 scon sbuf pcon")},
        {S("Directive"), S("bit bseg code cseg data db dbit ds dseg dw else end endif endm equ exitm if "
                           "include macro name org rseg segment set using xdata xseg idata iseg public extrn")}};
    d.LineComments = {S(";")};
    d.Blocks = {str("\""), str("'")};
    d.IdentExtra = S("?$");
    return d;
}

namespace {
const char *vbKeywords =
    "and as boolean byref byte byval call case class const currency date declare default dim do double each "
    "else elseif empty end enum eqv erase error event exit explicit false for friend function get global "
    "gosub goto if imp implements in integer is let lib like long loop me mod new next not nothing null "
    "object on option optional or paramarray preserve private property public raiseevent redim resume "
    "return select set single static step stop string sub then to true type typeof until variant wend while "
    "with withevents xor";

TSynLanguageDef basic(const char *component, const char *language, const char *filter, const char *extra)
{
    TSynLanguageDef d;
    d.Component = S(component);
    d.Language = S(language);
    d.Filter = S(filter);
    d.Attributes = attrs({});
    d.Keywords = {{S("Reserved word"), S(vbKeywords) + u' ' + S(extra)}};
    d.LineComments = {S("'")};
    d.CommentWords = S("rem");
    d.Blocks = {str("\"", QChar(), true)};
    d.NumberPrefixes = {S("&H"), S("&O")};
    return d;
}
} // namespace

TSynLanguageDef VBDef()
{
    return basic("SynVBSyn", "Visual Basic", "Visual Basic files (*.bas)|*.bas",
                 "alias append base binary close compare doevents input lset open output print put random "
                 "read rset seek shared text write");
}

TSynLanguageDef VBScriptDef()
{
    return basic("SynVBScriptSyn", "MS VBScript", "VBScript files (*.vbs)|*.vbs",
                 "createobject execute executeglobal randomize");
}

TSynLanguageDef JavaDef()
{
    TSynLanguageDef d = cFamily(
        "SynJavaSyn", "Java", "Java files (*.java)|*.java",
        S("abstract assert boolean break byte case catch char class const continue default do double else "
          "enum extends false final finally float for goto if implements import instanceof int interface long "
          "native new null package private protected public return short static strictfp super switch "
          "synchronized this throw throws transient true try void volatile while var record"));
    d.Attributes << S("Documentation");
    d.Preprocessor = QChar();
    d.Blocks.insert(d.Blocks.begin(), block("/**", "*/", "Documentation"));
    d.IdentExtra = S("$");
    return d;
}

TSynLanguageDef PythonDef()
{
    TSynLanguageDef d;
    d.Component = S("SynPythonSyn");
    d.Language = S("Python");
    d.Filter = S("Python files (*.py)|*.py");
    d.CaseSensitive = true;
    d.Attributes = attrs({"Non reserved keyword", "Documentation"});
    d.Keywords = {{S("Reserved word"),
                   S("False None True and as assert async await break class continue def del elif else except "
                     "exec finally for from global if import in is lambda nonlocal not or pass print raise "
                     "return try while with yield")},
                  {S("Non reserved keyword"),
                   S("abs all any bool dict dir enumerate filter float format getattr hasattr int isinstance "
                     "iter len list map max min next object open range repr reversed round self set setattr "
                     "sorted str sum super tuple type zip")}};
    d.LineComments = {S("#")};
    d.Blocks = {block("\"\"\"", "\"\"\"", "Documentation", u'\\'), block("'''", "'''", "Documentation", u'\\'),
                str("\"", u'\\'), str("'", u'\\')};
    return d;
}

TSynLanguageDef JScriptDef()
{
    TSynLanguageDef d = cFamily(
        "SynJScriptSyn", "JScript (JavaScript)", "JScript (JavaScript) files (*.js)|*.js",
        S("abstract boolean break byte case catch char class const continue debugger default delete do double "
          "else enum export extends false final finally float for function goto if implements import in "
          "instanceof int interface let long native new null package private protected public return short "
          "static super switch synchronized this throw throws transient true try typeof var void volatile while "
          "with yield async await of undefined"));
    d.Attributes.removeAll(S("Preprocessor"));
    d.Attributes.removeAll(S("Character"));
    d.Attributes << S("Non reserved keyword");
    d.Keywords.push_back({S("Non reserved keyword"),
                          S("Array Boolean Date Error Function Math Number Object RegExp String alert document "
                            "window eval isNaN parseFloat parseInt prototype length")});
    d.Preprocessor = QChar();
    d.Blocks = {block("/*", "*/", "Comment"), str("\"", u'\\'), str("'", u'\\'), str("`", u'\\')};
    d.Blocks.back().MultiLine = true;
    d.IdentExtra = S("$");
    d.RegexLiterals = true;
    return d;
}

TSynLanguageDef ProgressDef()
{
    TSynLanguageDef d;
    d.Component = S("SynProgressSyn");
    d.Language = S("Progress");
    d.Filter = S("Progress Files (*.w,*.p,*.i)|*.w;*.p;*.i");
    d.Attributes = attrs({"Preprocessor", "Data type"});
    d.Keywords = {{S("Reserved word"),
                   S("accumulate add all and any as assign at available avail begins break buffer by can-find "
                     "case create current define def delete display do each else end eq error export find first "
                     "for form format frame function ge get gt if in input index initial init insert is label "
                     "last le leave like lookup lt message modulo ne new next no no-error no-lock not of or "
                     "no-undo output parameter procedure prompt-for put query quit repeat return run save set share-lock "
                     "skip then to transaction trigger undo update use-index using validate view when where "
                     "while with workfile yes exclusive-lock variable temp-table field release open close")},
                  {S("Data type"), S("character char integer int decimal dec logical date handle recid rowid "
                                      "widget-handle memptr raw int64 datetime longchar")}};
    TSynBlockDef comment = block("/*", "*/", "Comment");
    comment.Nested = true;
    d.Blocks = {comment, block("{&", "}", "Preprocessor"), block("{", "}", "Preprocessor"), str("\"", u'~'),
                str("'", u'~')};
    d.Preprocessor = u'&';
    d.IdentExtra = S("-");
    return d;
}

TSynLanguageDef FoxproDef()
{
    TSynLanguageDef d;
    d.Component = S("SynFoxproSyn");
    d.Language = S("Foxpro");
    d.Filter = S("Foxpro Files (*.prg)|*.prg");
    d.Attributes = attrs({});
    d.Keywords = {{S("Reserved word"),
                   S("accept activate and append average blank browse build call cancel case clear close "
                     "continue copy count create declare define delete dimension dir display do else endcase "
                     "enddo endfor endfunc endif endproc endscan endtext endwith exit for function go goto if "
                     "index insert local locate loop lparameters modify next not or otherwise parameters private "
                     "procedure public quit read recall release replace report restore return say scan scatter "
                     "seek select set skip sort store sum text to top use wait while with zap this thisform "
                     "null true false")}};
    d.LineCommentsAtStart = {S("*")};
    d.LineComments = {S("&&")};
    d.CommentWords = S("note");
    d.Blocks = {str("\""), str("'")};
    return d;
}

TSynLanguageDef AWKDef()
{
    TSynLanguageDef d;
    d.Component = S("SynAWKSyn");
    d.Language = S("AWK");
    d.Filter = S("AWK Script (*.awk)|*.awk");
    d.CaseSensitive = true;
    d.Attributes = attrs({"System variable", "Variable"});
    d.Keywords = {{S("Reserved word"),
                   S("BEGIN END break close continue delete do else exit for function getline gsub if in index "
                     "length match next nextfile print printf return split sprintf sub substr system tolower "
                     "toupper while")},
                  {S("System variable"), S("ARGC ARGV CONVFMT ENVIRON FILENAME FNR FS NF NR OFMT OFS ORS RLENGTH "
                                            "RS RSTART SUBSEP")}};
    d.LineComments = {S("#")};
    d.RegexLiterals = true;
    d.Blocks = {str("\"", u'\\')};
    d.VariablePrefixes = S("$");
    return d;
}

TSynLanguageDef IdlDef()
{
    TSynLanguageDef d = cFamily(
        "SynIdlSyn", "CORBA IDL", "CORBA IDL Files (*.idl)|*.idl",
        S("abstract any attribute boolean case char const context custom default double enum exception factory "
          "FALSE fixed float in inout interface local long module native Object octet oneway out private public "
          "raises readonly sequence short string struct supports switch TRUE truncatable typedef union "
          "unsigned ValueBase valuetype void wchar wstring"));
    return d;
}

std::unique_ptr<TSynCustomHighlighter> CreateHighlighter(const QString &componentName)
{
    using Factory = std::unique_ptr<TSynCustomHighlighter> (*)();
    struct Entry {
        const char *name;
        Factory make;
    };
    static const Entry entries[] = {
        {"SynPasSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(PascalDef())); }},
        {"SynDfmSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(DfmDef())); }},
        {"SynCppSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(CppDef())); }},
        {"SynCSiemensSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(CSiemensDef())); }},
        {"SynCSSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(CSharpDef())); }},
        {"SynAsmSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(AsmDef())); }},
        {"SynAsm51Syn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(Asm51Def())); }},
        {"SynVBSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(VBDef())); }},
        {"SynJavaSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(JavaDef())); }},
        {"SynPHPSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynPHPSyn); }},
        {"SynPerlSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynPerlSyn); }},
        {"SynPythonSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(PythonDef())); }},
        {"SynJScriptSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(JScriptDef())); }},
        {"SynVBScriptSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(VBScriptDef())); }},
        {"SynSQLSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynSQLSyn); }},
        {"SynHTMLSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynHTMLSyn); }},
        {"SynCssSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynCssSyn); }},
        {"SynBatSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynBatSyn); }},
        {"SynIniSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynIniSyn); }},
        {"SynTeXSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynTeXSyn); }},
        {"SynXMLSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynXMLSyn); }},
        {"SynProgressSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(ProgressDef())); }},
        {"SynFoxproSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(FoxproDef())); }},
        {"SynInnoSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynInnoSyn); }},
        {"SynFortranSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynFortranSyn); }},
        {"SynAWKSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(AWKDef())); }},
        {"SynIdlSyn", [] { return std::unique_ptr<TSynCustomHighlighter>(new TSynGenericSyn(IdlDef())); }},
    };
    for (const Entry &e : entries)
        if (componentName.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return e.make();
    return nullptr;
}

QStringList HighlighterComponentNames()
{
    return {S("SynPasSyn"),     S("SynDfmSyn"),     S("SynCppSyn"),      S("SynCSiemensSyn"), S("SynCSSyn"),
            S("SynAsmSyn"),     S("SynAsm51Syn"),   S("SynVBSyn"),       S("SynJavaSyn"),     S("SynPHPSyn"),
            S("SynPerlSyn"),    S("SynPythonSyn"),  S("SynJScriptSyn"),  S("SynVBScriptSyn"), S("SynSQLSyn"),
            S("SynHTMLSyn"),    S("SynCssSyn"),     S("SynBatSyn"),      S("SynIniSyn"),      S("SynTeXSyn"),
            S("SynXMLSyn"),     S("SynProgressSyn"), S("SynFoxproSyn"),  S("SynInnoSyn"),     S("SynFortranSyn"),
            S("SynAWKSyn"),     S("SynIdlSyn")};
}

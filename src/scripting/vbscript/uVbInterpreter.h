#pragma once
// The evaluator: runs parsed units on the tree, keeps the global variables, procedures, classes
// and named objects of one engine, and turns failures into EVbError with the position of the
// statement that failed.
#include "scripting/uScriptEngine.h"
#include "scripting/vbscript/uVbAst.h"
#include "scripting/vbscript/uVbObjects.h"
#include "scripting/vbscript/uVbValue.h"

#include <QElapsedTimer>
#include <QHash>

#include <atomic>
#include <deque>
#include <map>

// A built-in function, or a constant (no function; the string when given, else the number).
struct TVbBuiltin {
    const char *name;
    TVbValue (*fn)(TVbInterpreter &vm, TVbArgs &args);
    int minArgs;
    int maxArgs;
    int number = 0;
    const char *text = nullptr;
};
// The built-in function or constant of that lower-case name, or null.
const TVbBuiltin *VbFindBuiltin(const QString &key);

class TVbInterpreter {
public:
    TVbInterpreter();
    ~TVbInterpreter();

    IScriptSite *Site = nullptr;
    // Without it CreateObject("Scripting.FileSystemObject") fails as an unknown class.
    bool AllowFileSystem = true;

    // Declares a named global object (fetched from the site on first use).
    void AddNamedItem(const QString &name);
    // Registers the unit's procedures and classes, declares its globals and runs its global code.
    void Run(std::unique_ptr<TVbUnit> unit);
    bool HasProc(const QString &name) const;
    // The global procedure of that name (any case), or null.
    std::shared_ptr<TVbProc> FindProc(const QString &name) const;
    // Calls a global procedure by name with the given arguments.
    TVbValue CallByName(const QString &name, TVbArgs &args);
    // Evaluates an expression in the global scope (Eval).
    TVbValue EvalText(const QString &text);
    // Runs statements: in the scope of the running procedure (Execute) or the global scope
    // (ExecuteGlobal, and Execute outside procedures). Procedures and classes become global.
    void ExecuteText(const QString &text, bool localScope);

    // Runaway scripts: the engine's flag, set from any thread.
    std::atomic<bool> *InterruptFlag = nullptr;
    void StartClock(int limitMs);
    void CheckInterrupt();
    // An error On Error Resume Next would skip: when the script was stopped meanwhile (a host
    // call such as WScript.Quit stops it and then fails), the stop wins and nothing more runs.
    void ThrowIfStopped()
    {
        if (InterruptFlag && InterruptFlag->load(std::memory_order_relaxed)) CheckInterrupt();
    }
    // Held while the script waits for the user (MsgBox, InputBox): that time is not counted
    // toward the time limit.
    class TUserWait {
    public:
        explicit TUserWait(TVbInterpreter &vm);
        ~TUserWait();
        TUserWait(const TUserWait &) = delete;
        TUserWait &operator=(const TUserWait &) = delete;

    private:
        TVbInterpreter &m_vm;
    };

    // Runs Class_Terminate of the instances released since the last statement.
    void RunTerminates();

    TVbErrObject &Err() { return *m_err; }
    std::shared_ptr<TVbErrObject> ErrObject() const { return m_err; }
    // Calls a procedure (of Me when given).
    TVbValue CallProc(const TVbProc &proc, TVbInstance *me, TVbArgs &args);
    std::shared_ptr<TVbObject> CreateInstance(const QString &key, const QString &name);
    std::shared_ptr<TVbObject> CreateObject(const QString &progId);
    // Random numbers (Rnd, Randomize).
    uint32_t RndSeed = 327680;
    double RndLast = 0;

    // The position of the statement running now (line, column from 0).
    int CurLine = 0;
    int CurCol = 0;
    // An object standing for a value (a class default property, a Folder's path) gives that value.
    TVbValue DefaultValue(TVbValue v);

private:
    enum class TFlow { Normal, ExitDo, ExitFor, ExitProc };
    struct TFrame {
        const TVbProc *proc = nullptr;
        TVbInstance *me = nullptr;
        std::vector<TVbValue> storage;
        std::vector<TVbValue *> vars;
        std::map<QString, TVbValue> implicits; // undeclared variables of a procedure
        std::vector<TVbValue> with;
        bool resumeNext = false;
    };

    // Statements
    TFlow ExecBlock(const TVbBlock &block);
    TFlow Exec(const TVbAst &s);
    // Evaluates a statement's header. Under On Error Resume Next a failure is recorded in Err
    // and false returned: the native engine then goes on into the statement's body.
    template <typename F>
    bool TryHeader(F &&evaluate)
    {
        if (!m_frame->resumeNext) {
            evaluate();
            return true;
        }
        try {
            evaluate();
            return true;
        } catch (const EVbError &e) {
            if (e.Fatal) throw;
            ThrowIfStopped();
            m_err->Set(e);
            return false;
        }
    }
    // A loop whose header failed under On Error Resume Next runs its body once.
    TFlow BodyOnce(const TVbBlock &body, TFlow exit);
    void AssignMid(const TVbAst &target, const TVbValue &value);
    TFlow ExecIf(const TVbAst &s);
    TFlow ExecSelect(const TVbAst &s);
    TFlow ExecFor(const TVbAst &s);
    TFlow ExecForEach(const TVbAst &s);
    TFlow ExecDo(const TVbAst &s);
    void ExecDim(const TVbAst &s);
    void ExecReDim(const TVbAst &s);
    void ExecErase(const TVbAst &s);

    // Expressions
    TVbValue Eval(const TVbAst &e);
    TVbValue EvalBinary(const TVbAst &e);
    TVbValue EvalName(const TVbAst &e);
    TVbValue EvalMember(const TVbAst &e);
    TVbValue EvalIndex(const TVbAst &e);
    TVbValue ApplyArgs(const TVbValue &v, const TVbAst &e, TVbArgs &args); // array element or default member
    bool EvalCondition(const TVbAst &e);
    // The object a member access applies to (null: the With object); 424 when not an object.
    std::shared_ptr<TVbObject> EvalObject(const TVbAst *e);
    void BuildArgs(const std::vector<TVbAstP> &nodes, TVbArgs &out);
    static void PushValue(TVbArgs &args, TVbValue value);

    // Variables
    void Bind(const TVbAst &n); // resolves an unbound name in the global scope
    TVbValue *VarRef(const TVbAst &n, bool create); // the variable a Name (without arguments) names
    TVbValue *ElementRef(TVbArray &a, const TVbArgs &indexes);
    void Assign(const TVbAst &target, TVbValue value, bool isSet);
    TVbValue LetValue(TVbValue v); // the value a Let assignment stores (default member of objects)
    TVbValue &DeclareGlobal(const QString &name);
    TVbValue ItemObject(int index);

    class TGlobalEntry {
    public:
        explicit TGlobalEntry(TVbInterpreter &vm);
        ~TGlobalEntry();

    private:
        TVbInterpreter &m_vm;
        TFrame *m_frame;
        int m_depth;
        bool m_resumeNext;
        std::vector<TVbValue> m_with;
    };

    // Declared first: destroyed last, after every value that could still queue an instance.
    std::shared_ptr<TVbTerminateQueue> m_terminates = std::make_shared<TVbTerminateQueue>();
    bool m_inTerminate = false;
    TFrame *m_frame = nullptr;
    TFrame m_global;
    int m_depth = 0;
    std::deque<TVbValue> m_globals;
    QHash<QString, int> m_globalIndex;
    std::vector<std::shared_ptr<TVbProc>> m_procs;
    QHash<QString, int> m_procIndex;
    QHash<QString, std::shared_ptr<TVbClass>> m_classes;
    struct TItem {
        QString name;
        TVbValue object;
        bool fetched = false;
    };
    std::vector<TItem> m_items;
    QHash<QString, int> m_itemIndex;
    std::shared_ptr<TVbErrObject> m_err;

    QElapsedTimer m_clock;
    int m_limitMs = 0;
    qint64 m_waitedMs = 0;
    qint64 m_waitStart = 0;
    int m_waitDepth = 0;
    unsigned m_ticks = 0;

    friend class TVbInstance;
};

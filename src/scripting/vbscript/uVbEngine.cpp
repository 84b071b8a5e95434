// The VBScript engine behind the script host's contract.
#include "scripting/uScriptEngine.h"
#include "scripting/vbscript/uVbInterpreter.h"
#include "scripting/vbscript/uVbParser.h"
#include "scripting/vbscript/uVbSandbox.h"

#include <new>

namespace {

// Source names that Report falls back on when an error carries no Source of its own. The compile
// text is used when the caller passes compile or the error has its Compile flag set.
const QString kRuntimeSource = QStringLiteral("Microsoft VBScript runtime error");
const QString kCompileSource = QStringLiteral("Microsoft VBScript compilation error");

// Implements IScriptEngine over one TVbInterpreter, which Reset replaces as a whole. The engine
// keeps its own copies of the site, the file-system switch and the interrupt flag so that each new
// interpreter gets them again. m_entries counts nested Guarded runs, which tells an outer run
// apart from a host call that re-enters the engine.
class TVbScriptEngine : public IScriptEngine {
public:
    // Reset creates the first interpreter, and every member that uses m_vm relies on it being
    // non-null from here on.
    TVbScriptEngine() { Reset(); }

    void SetScriptSite(IScriptSite *site) override
    {
        // The site is also kept on the engine so that a later Reset can hand it to the replacement
        // interpreter.
        m_site = site;
        m_vm->Site = site;
    }

    bool AddNamedItem(const QString &name) override
    {
        // Accepts only a letter followed by letters, digits or underscores. For example, "Obj_1"
        // is added, while "1Obj", "my-obj" and "" return false without touching the interpreter.
        if (name.isEmpty() || !name[0].isLetter()) return false;
        for (QChar c : name)
            if (!c.isLetterOrNumber() && c != u'_') return false;
        m_vm->AddNamedItem(name);
        return true;
    }

    bool ParseScriptText(const QString &text) override
    {
        // The whole text is parsed before anything runs, so a syntax error anywhere gives one
        // compile report and no statement executes.
        std::unique_ptr<TVbUnit> unit;
        try {
            unit = std::make_unique<TVbUnit>(VbParse(text));
        } catch (const EVbError &e) {
            Report(e, true);
            return false;
        } catch (const std::bad_alloc &) {
            Report(MakeError(7), true);
            return false;
        }
        // Run takes ownership of the unit. RunTerminates runs inside the same guard, so its errors
        // are reported like the script's own.
        return Guarded([&] {
            m_vm->Run(std::move(unit));
            m_vm->RunTerminates();
        });
    }

    bool HasFunction(const QString &name) override { return m_vm->HasProc(name); }

    bool CallFunction(const QString &name) override
    {
        // An unknown name returns false without any error report.
        if (!m_vm->HasProc(name)) return false;
        return Guarded([&] {
            TVbArgs none;
            m_vm->CallByName(name, none);
            m_vm->RunTerminates();
        });
    }

    void Stop() override
    {
        // Stopping from inside a running script (a host call) ends the script first.
        if (m_entries > 0) {
            // Replacing the interpreter now would destroy it under the running script. The
            // interrupt makes that script unwind, and TLeave performs the Reset once the outermost
            // Guarded exits.
            m_stopPending = true;
            m_interrupt.store(true);
            return;
        }
        // With no run in progress, the interpreter is replaced at once and everything the previous
        // one held is discarded.
        Reset();
    }

    void Interrupt() override { m_interrupt.store(true); }

    // A negative limit is stored as 0. The value takes effect when the next outermost Guarded
    // starts the clock.
    void SetTimeLimit(int milliseconds) override { m_limitMs = std::max(0, milliseconds); }

    void SetAllowFileSystem(bool allow)
    {
        m_allowFileSystem = allow;
        m_vm->AllowFileSystem = allow;
    }

private:
    // Not inlined: GCC 12 sees the interpreter (owned by this engine) keep the address of the
    // engine's own flag and, in a caller with the engine on its stack, takes it for a dangling
    // pointer.
    [[gnu::noinline]] void Reset()
    {
        m_vm = std::make_unique<TVbInterpreter>();
        m_vm->AllowFileSystem = m_allowFileSystem;
        m_vm->Site = m_site;
        // The interpreter keeps a pointer into this engine. That is sound only because the engine
        // owns the interpreter and outlives it.
        m_vm->InterruptFlag = &m_interrupt;
    }

    static EVbError MakeError(int number)
    {
        EVbError e;
        e.Number = number;
        e.Description = VbErrorText(number);
        return e;
    }

    // Runs script code and reports its error. A call from inside a running script (through a
    // host object) reports its own error and returns false to the host; an interruption stops
    // the outer script too, without a second report.
    template <typename F>
    bool Guarded(F &&run)
    {
        // Only the outermost entry clears the interrupt state and starts the clock. A nested host
        // call therefore neither cancels a pending interrupt nor restarts the time limit.
        const bool outer = m_entries == 0;
        if (outer) {
            m_interrupt.store(false);
            m_interruptReported = false;
            m_vm->StartClock(m_limitMs);
        }
        ++m_entries;
        // The destructor runs on every way out, whether by return or exception. When the count
        // drops back to zero, a Stop that was requested during the run is carried out here.
        struct TLeave {
            TVbScriptEngine *engine;
            ~TLeave()
            {
                if (--engine->m_entries == 0 && engine->m_stopPending) {
                    engine->m_stopPending = false;
                    engine->Reset();
                }
            }
        } leave{this};
        try {
            run();
            return true;
        } catch (const EVbError &e) {
            // A fatal error that a nested call already reported keeps propagating through the
            // outer levels. It is dropped here so that the site sees it only once.
            if (e.Fatal && m_interruptReported) return false;
            Report(e, false);
            // Example: a script calls a host method, the host calls CallFunction, and that call
            // hits a fatal error. The error is reported, the inner Guarded returns false to the
            // host, and the interrupt set here stops the outer script as well.
            if (e.Fatal && !outer) {
                m_interruptReported = true;
                m_interrupt.store(true);
            }
        } catch (const std::bad_alloc &) {
            Report(MakeError(7), false);
        } catch (const std::exception &e) {
            // Any other standard exception becomes number 51, with its what() text as the
            // description.
            EVbError err = MakeError(51);
            err.Description = QString::fromUtf8(e.what());
            Report(err, false);
        } catch (...) {
            Report(MakeError(51), false);
        }
        return false;
    }

    void Report(const EVbError &e, bool compile)
    {
        if (!m_site) return;
        // A negative line or column means the error recorded no position, so the interpreter's
        // current position is used instead.
        const int line = e.Line >= 0 ? e.Line : m_vm->CurLine;
        const int col = e.Column >= 0 ? e.Column : m_vm->CurCol;
        QString source = e.Source;
        if (source.isEmpty()) source = compile || e.Compile ? kCompileSource : kRuntimeSource;
        m_site->OnScriptError(source, e.Description, line, col);
    }

    IScriptSite *m_site = nullptr;
    std::unique_ptr<TVbInterpreter> m_vm;
    std::atomic<bool> m_interrupt{false};
    int m_limitMs = 0;
    bool m_allowFileSystem = true;
    int m_entries = 0;
    bool m_stopPending = false;
    bool m_interruptReported = false;
};

} // namespace

// Each call returns an independent engine with its own interpreter.
std::unique_ptr<IScriptEngine> CreateVBScriptEngine()
{
    return std::make_unique<TVbScriptEngine>();
}

namespace {

// Nobody answers: message boxes take their first button, input boxes are cancelled; errors are
// kept.
class TSandboxSite : public IScriptSite {
public:
    explicit TSandboxSite(TVbSandboxResult &result) : m_result(result) {}
    TScriptObject GetItemInfo(const QString &) override { return {}; }
    void OnScriptError(const QString &, const QString &description, int line, int charPos) override
    {
        m_result.Errors << QStringLiteral("%1@%2:%3").arg(description).arg(line).arg(charPos);
    }
    int MsgBox(const QString &, int, const QString &) override { return 1; }
    bool InputBox(const QString &, const QString &, const QString &, QString &value) override
    {
        value.clear();
        return false;
    }

private:
    TVbSandboxResult &m_result;
};

} // namespace

// Runs the text once in a throwaway engine with the file system disabled. The limit is at least 1
// ms, so 0 or a negative value still gives a timed run. Ok is false when parsing or running
// reported an error, and the error texts are in Errors.
TVbSandboxResult VbRunSandboxed(const QString &text, int timeLimitMs)
{
    TVbSandboxResult result;
    TSandboxSite site(result);
    TVbScriptEngine engine;
    engine.SetScriptSite(&site);
    engine.SetAllowFileSystem(false);
    engine.SetTimeLimit(std::max(1, timeLimitMs));
    result.Ok = engine.ParseScriptText(text);
    // Stop outside any run replaces the interpreter, so objects the script still held are released
    // here, while the site and result are still alive.
    engine.Stop();
    return result;
}

// The base of the script objects: argument conversion, the member call rules and the scripting log.
#include "scripting/uAutoObject.h"

#include "support/TempProgramDir.h"

#include "scripting/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A test object whose constructor fills the base's member table with four entries: the functions
// Join and Sum, the method Throw and the property Value. Each SetOptionalArgs call applies to the
// function added just before it.
class TSample : public TTavlenAutoObject {
public:
    // The name given here is what the scripting log prints when the object is created and
    // destroyed. RaiseErrorIfTrue also puts it in front of its message.
    explicit TSample(const QString &name = QStringLiteral("TSample")) : TTavlenAutoObject(name)
    {
        AddFunction(1, QStringLiteral("Join"), {TArgType::String, TArgType::Int16}, TArgType::String,
                    [](const QVariantList &a) {
                        // A left-out optional argument arrives as an invalid QVariant and is
                        // printed as "-". So ("a", "7") gives "a/7", and ("a") alone gives "a/-".
                        return QVariant(a[0].toString() + u'/' + (a[1].isValid() ? a[1].toString() : QStringLiteral("-")));
                    });
        // Marks the last argument of Join as optional, so Join accepts one or two arguments. Both
        // no arguments and three arguments fail with the wrong-number message.
        SetOptionalArgs(1);
        // Sum declares a single Int32, but the handler loops over everything it receives. It
        // relies on the base converting each passed argument to Int32 first, so (1, "2", 3.0) sums
        // to 6.
        AddFunction(2, QStringLiteral("Sum"), {TArgType::Int32}, TArgType::Int32, [](const QVariantList &a) {
            int s = 0;
            for (const QVariant &v : a) s += v.toInt();
            return QVariant(s);
        });
        // With the true flag, Sum accepts no arguments or several, as the Sum calls in the Invoke
        // test show. An empty list gives 0.
        SetOptionalArgs(0, true);
        // The handler throws a plain std::runtime_error. The Invoke test expects it to reach the
        // caller as an EScriptingException carrying the same text, "disk full".
        AddMethod(3, QStringLiteral("Throw"), {}, [](const QVariantList &) { throw std::runtime_error("disk full"); });
        // The getter returns the string "12" although the property is declared Int32. Reading it
        // through Invoke gives the int 12, which shows that results are converted to the declared
        // type.
        AddProperty(4, QStringLiteral("Value"), TArgType::Int32, [] { return QVariant(QStringLiteral("12")); });
    }
};

// An object with a default property (dispatch id 0) and one without.
class TValuedObject : public TTavlenAutoObject {
public:
    // Dispatch id 0 makes Value the default property, which ConvertTo reads when it converts an
    // object. With id 1 the object has no default property, so converting it to String fails.
    explicit TValuedObject(bool valued) : TTavlenAutoObject(QStringLiteral("TValuedObject"))
    {
        AddProperty(valued ? 0 : 1, QStringLiteral("Value"), TArgType::Variant, [] { return QVariant(12); });
    }
};

// Each case either converts to Out with the same type id or throws with Error as its message.
// Worked rules: true becomes Int32 -1; " 41.5 " is trimmed and rounds to the even 42; 2.5 rounds
// to the even 2; -32768 fits Int16 but 32768 overflows; 3e9 is beyond Int32.
TEST(AutoObject, ConvertToFollowsTheAutomationRules)
{
    const auto valued = std::make_shared<TValuedObject>(true);
    const auto plain = std::make_shared<TValuedObject>(false);
    struct Case {
        QVariant In;
        TArgType Type;
        // The loop branches on Error alone; an invalid Out only marks the row as a failure case.
        QVariant Out; // invalid: must fail with this message
        const char *Error;
    };
    const Case cases[] = {
        {QVariant(), TArgType::String, QString(), nullptr},
        {true, TArgType::String, QStringLiteral("True"), nullptr},
        {2.5, TArgType::String, QStringLiteral("2.5"), nullptr},
        {true, TArgType::Int32, -1, nullptr},
        {QStringLiteral(" 41.5 "), TArgType::Int32, 42, nullptr},
        {2.5, TArgType::Int32, 2, nullptr},
        {-32768, TArgType::Int16, -32768, nullptr},
        {32768, TArgType::Int16, QVariant(), "Overflow"},
        {3e9, TArgType::Int32, QVariant(), "Overflow"},
        {QStringLiteral("abc"), TArgType::Int32, QVariant(), "Type mismatch"},
        {QStringLiteral("FALSE"), TArgType::Boolean, false, nullptr},
        {QStringLiteral("0.5"), TArgType::Boolean, true, nullptr},
        {0, TArgType::Boolean, false, nullptr},
        {QStringLiteral("yes"), TArgType::Boolean, QVariant(), "Type mismatch"},
        {scriptvalue::Null(), TArgType::String, QVariant(), "Type mismatch"},
        {QVariantList{1}, TArgType::Int32, QVariant(), "Type mismatch"},
        {scriptvalue::Null(), TArgType::Variant, scriptvalue::Null(), nullptr},
        // An object converts through its default property; one without it does not convert.
        {scriptvalue::Object(valued), TArgType::String, QStringLiteral("12"), nullptr},
        {scriptvalue::Object(valued), TArgType::Int32, 12, nullptr},
        {scriptvalue::Object(valued), TArgType::Variant, scriptvalue::Object(valued), nullptr},
        {scriptvalue::Object(plain), TArgType::String, QVariant(), "Type mismatch"},
    };
    for (const Case &c : cases) {
        // The trace shows the input as text and the target type as its number, so a failing row
        // can be found.
        SCOPED_TRACE(c.In.toString().toStdString() + " -> " + std::to_string(int(c.Type)));
        if (c.Error) {
            try {
                // If ConvertTo returns instead of throwing, ADD_FAILURE records it. An exception
                // of any other type escapes the loop and fails the whole test.
                TTavlenAutoObject::ConvertTo(c.In, c.Type);
                ADD_FAILURE() << "converted";
            } catch (const EScriptingException &e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.Error));
            }
        } else {
            const QVariant out = TTavlenAutoObject::ConvertTo(c.In, c.Type);
            EXPECT_EQ(out, c.Out);
            // QVariant equality compares numbers across types, so int 2 and double 2.0 would
            // compare equal. The type id is therefore checked on its own.
            EXPECT_EQ(out.typeId(), c.Out.typeId());
        }
    }
}

TEST(AutoObject, InvokeChecksArgumentsAndCarriesFailures)
{
    TSample s;
    using K = TMemberKind;
    // "7" is converted to the declared Int16 before the handler sees it, and the handler turns it
    // back into text.
    EXPECT_EQ(s.Invoke(QStringLiteral("Join"), K::Method, {QStringLiteral("a"), QStringLiteral("7")}, true), QStringLiteral("a/7"));
    // An optional argument left out reaches the handler as Empty.
    EXPECT_EQ(s.Invoke(QStringLiteral("join"), K::Method, {QStringLiteral("a")}, false), QStringLiteral("a/-"));
    EXPECT_EQ(s.Invoke(QStringLiteral("Sum"), K::Method, {}, true), 0);
    EXPECT_EQ(s.Invoke(QStringLiteral("Sum"), K::Method, {1, QStringLiteral("2"), 3.0}, true), 6);
    // A property read with call syntax, its result converted to the declared type.
    EXPECT_EQ(s.Invoke(QStringLiteral("Value"), K::Method, {}, true), 12);

    struct Case {
        QString Name;
        QVariantList Args;
        bool CaseSensitive;
        QString Error;
    };
    // Rows in order: too few arguments, too many, a case mismatch, the handler's message passed
    // through, and 99999 lying outside Int16's -32768..32767.
    const Case cases[] = {
        {QStringLiteral("Join"), {}, true, QStringLiteral("Wrong number of arguments or invalid property assignment: 'Join'")},
        {QStringLiteral("Join"), {1, 2, 3}, true, QStringLiteral("Wrong number of arguments or invalid property assignment: 'Join'")},
        {QStringLiteral("join"), {1}, true, QStringLiteral("Object doesn't support this property or method: 'join'")},
        {QStringLiteral("Throw"), {}, true, QStringLiteral("disk full")},
        {QStringLiteral("Join"), {QStringLiteral("a"), 99999}, true, QStringLiteral("Overflow")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        try {
            s.Invoke(c.Name, K::Method, c.Args, c.CaseSensitive);
            ADD_FAILURE() << "no error";
        } catch (const EScriptingException &e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
    }
    try {
        // The object's name and ": " are put in front of the message, which gives "TSample: ...".
        s.RaiseErrorIfTrue(true, QStringLiteral("There is no opened file."));
        ADD_FAILURE() << "no error";
    } catch (const EScriptingException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TSample: There is no opened file."));
    }
    EXPECT_NO_THROW(s.RaiseErrorIfTrue(false, QStringLiteral("never")));
}

// Creating an object logs "* name created." at the current indent and then indents by two spaces.
// Destroying it steps back and logs "+ name destroyed.", and WriteLog writes at the current
// indent. When the indent drops below zero, a marker line is logged.
TEST(AutoObject, LifeIsLoggedWithIndentation)
{
    TTempProgramDir dir;
    const QString log = dir.File(QStringLiteral("Internal/scripting.log"));
    // The file already holds a line, so the expected text also proves that the log appends rather
    // than truncates.
    dir.Write(QStringLiteral("Internal/scripting.log"), "earlier line\n");
    // The log file is a global setting; it is saved here and restored below so other tests keep
    // their own.
    const QString previous = scriptinglog::File();
    scriptinglog::SetFile(log);
    // The indent is global too, so it is reset in case earlier objects left it off zero.
    scriptinglog::ResetIndent();
    {
        TSample outer(QStringLiteral("TEditor"));
        {
            TSample inner(QStringLiteral("TLines"));
            // Two objects are alive at this point, so the line is written four spaces deep.
            scriptinglog::WriteLog(QStringLiteral("working"));
        }
    }
    {
        auto orphan = std::make_unique<TSample>(QStringLiteral("TMenu"));
        // Resetting while TMenu is still alive puts the indent at zero. Its destruction then
        // drives the indent below zero, which produces the "Indent < 0" marker after its line.
        scriptinglog::ResetIndent();
        orphan.reset();
    }
    // This reset undoes the negative indent left on purpose above, so later tests start at zero.
    scriptinglog::ResetIndent();
    scriptinglog::SetFile(previous);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("earlier line\n"
                                                              "* TEditor created.\n"
                                                              "  * TLines created.\n"
                                                              "    working\n"
                                                              "  + TLines destroyed.\n"
                                                              "+ TEditor destroyed.\n"
                                                              "* TMenu created.\n"
                                                              "+ TMenu destroyed.\n"
                                                              "@@@@@@@@@@@@@@@@@@@ Indent < 0\n"));
}

TEST(AutoObject, UnwritableLogIsIgnored)
{
    const QString previous = scriptinglog::File();
    // The folder does not exist, so every write to the log fails. Creating and destroying an
    // object, both of which log, must still not throw.
    scriptinglog::SetFile(QStringLiteral("/nonexistent-folder/scripting.log"));
    EXPECT_NO_THROW({ TSample s; });
    scriptinglog::SetFile(previous);
    scriptinglog::ResetIndent();
}

} // namespace

// The stored script values and the shortcut texts.
#include "scripting/objects/uScriptingMemory.h"
#include "scripting/objects/uShortCutText.h"
#include "core/uErrors.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// This returns the message of the ETavlenError that f throws, or an empty string if f returns
// normally. Other exception types are not caught here and end the test.
QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ETavlenError &e) {
        return e.Message();
    }
    return QString();
}

// Each test gets a fresh memory and its own temporary folder for the saved tables.
class ScriptingMemory : public ::testing::Test {
protected:
    TTempProgramDir Dir;
    TScriptingMemory M;
    QString File(const char *name) { return Dir.File(QLatin1String(name)); }
};

TEST_F(ScriptingMemory, NamesIgnoreCaseAndMessagesKeepTheCallersSpelling)
{
    M.NewVariable(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_TRUE(M.IsVariableDefined(QStringLiteral("A")));
    struct {
        std::function<void()> Call;
        const char *Message;
    } cases[] = {
        {[&] { M.NewVariable(QStringLiteral("A"), {}); }, "Variable 'A' already exists."},
        {[&] { M.GetVariable(QStringLiteral("b")); }, "Variable 'b' is unknown."},
        {[&] { M.SetVariable(QStringLiteral("B"), {}); }, "Variable 'B' is unknown."},
        {[&] { M.DeleteVariable(QStringLiteral("x")); }, "Variable 'x' is unknown."},
        {[&] { M.NewConstant(QStringLiteral("c"), {}); M.NewConstant(QStringLiteral("C"), {}); }, "Constant 'C' already exists."},
        {[&] { M.GetConstant(QStringLiteral("d")); }, "Constant 'd' is unknown."},
        {[&] { M.DeleteConstant(QStringLiteral("d")); }, "Constant 'd' is unknown."},
    };
    // Lookups ignore case, but each message quotes the name as the caller wrote it: defining "A"
    // after "a" fails with 'A'.
    for (const auto &c : cases) EXPECT_EQ(ErrorOf(c.Call), QString::fromUtf8(c.Message));
    // A deleted name is gone; the gap closes.
    M.NewVariable(QStringLiteral("z"), QStringLiteral("26"));
    M.DeleteVariable(QStringLiteral("A"));
    EXPECT_EQ(ErrorOf([&] { M.GetVariable(QStringLiteral("a")); }), QStringLiteral("Variable 'a' is unknown."));
    // "a" and "z" make two variables, and deleting "A" removes "a", leaving 1. The constant "c"
    // from the cases sits in a separate table and is not counted.
    EXPECT_EQ(M.VariableCount(), 1);
}

TEST_F(ScriptingMemory, TheFileHoldsNamesThenValues)
{
    M.NewVariable(QStringLiteral("Colour"), QStringLiteral("red"));
    M.NewVariable(QStringLiteral("Size"), QStringLiteral("12"));
    M.NewVariable(QStringLiteral(" padded "), QString());
    M.VariablesSaveToFile(File("v.txt"));
    // All names come first, then all values in the same order, each ended by CRLF. An empty value
    // still takes its own line, and spaces inside a name are kept.
    EXPECT_EQ(Dir.Read(QStringLiteral("v.txt")), QByteArray("Colour\r\nSize\r\n padded \r\nred\r\n12\r\n\r\n"));
    // Saved as variables, loaded as constants.
    M.ConstantsLoadFromFile(File("v.txt"));
    EXPECT_EQ(M.GetConstant(QStringLiteral("colour")), QStringLiteral("red"));
    EXPECT_EQ(M.GetConstant(QStringLiteral(" padded ")), QString());
    // The loaded table holds exactly the three pairs, each name matched to the value at the same
    // position.
    EXPECT_EQ(M.ConstantCount(), 3);
    // An empty table gives an empty file, and an empty file an empty table.
    M.ClearVariables();
    M.VariablesSaveToFile(File("empty.txt"));
    EXPECT_EQ(Dir.Read(QStringLiteral("empty.txt")), QByteArray());
    M.ConstantsLoadFromFile(File("empty.txt"));
    EXPECT_EQ(M.ConstantCount(), 0);
    // A last line without a break counts.
    Dir.Write(QStringLiteral("nobreak.txt"), "k\nv");
    M.VariablesLoadFromFile(File("nobreak.txt"));
    EXPECT_EQ(M.GetVariable(QStringLiteral("K")), QStringLiteral("v"));
}

TEST_F(ScriptingMemory, AFailedLoadKeepsTheTable)
{
    M.NewVariable(QStringLiteral("keep"), QStringLiteral("me"));
    Dir.Write(QStringLiteral("odd.txt"), "a\r\nb\r\nc\r\n");
    Dir.Write(QStringLiteral("dup.txt"), "a\r\nA\r\n1\r\n2\r\n");
    struct {
        const char *File;
        QString Message;
    } cases[] = {
        {"odd.txt", QStringLiteral("Wrong nubmer of lines in file %1.").arg(File("odd.txt"))},
        {"dup.txt", QStringLiteral("Variable 'A' already exists.")},
        {"missing.txt", QString()},
    };
    for (const auto &c : cases) {
        const QString error = ErrorOf([&] { M.VariablesLoadFromFile(File(c.File)); });
        // A missing file's message is not pinned down; it only has to be non-empty.
        if (c.Message.isEmpty()) EXPECT_FALSE(error.isEmpty());
        else EXPECT_EQ(error, c.Message);
        // A load that fails adds nothing. The duplicate file does not leave its first "a" behind,
        // and "keep" is still the only variable.
        EXPECT_EQ(M.VariableCount(), 1) << c.File;
        EXPECT_EQ(M.GetVariable(QStringLiteral("keep")), QStringLiteral("me"));
    }
}

TEST_F(ScriptingMemory, ALineBreakIsRefusedAndTheOldFileStays)
{
    Dir.Write(QStringLiteral("v.txt"), "old\r\nvalue\r\n");
    for (const auto &[name, value] : {std::pair{QStringLiteral("two\nlines"), QStringLiteral("v")},
                                      std::pair{QStringLiteral("n"), QStringLiteral("a\r\nb")}}) {
        // Clearing first leaves exactly one constant per pass: the one holding a break in its name
        // or in its value.
        M.ClearConstants();
        M.NewConstant(name, value);
        const QString error = ErrorOf([&] { M.ConstantsSaveToFile(File("v.txt")); });
        EXPECT_TRUE(error.contains(QStringLiteral("line break"))) << error.toStdString();
        // The refusal happens before the file is opened for writing, so its old content survives.
        EXPECT_EQ(Dir.Read(QStringLiteral("v.txt")), QByteArray("old\r\nvalue\r\n"));
    }
}

TEST(ShortCutText, TheTextsOfMenus)
{
    struct {
        const char *Text;
        QKeyCombination Key;
    } cases[] = {
        {"Ctrl+Shift+F11", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F11)},
        {"shift+ctrl+f11", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F11)},
        {"BkSp", QKeyCombination(Qt::Key_Backspace)},
        {"Alt+PgDn", QKeyCombination(Qt::AltModifier, Qt::Key_PageDown)},
        {"^A", QKeyCombination(Qt::ControlModifier, Qt::Key_A)},
        {"Ctrl+9", QKeyCombination(Qt::ControlModifier, Qt::Key_9)},
        {"Del", QKeyCombination(Qt::Key_Delete)},
        {"F1", QKeyCombination(Qt::Key_F1)},
        {"F13", QKeyCombination(Qt::Key(0))},
        {"Ctrl+", QKeyCombination(Qt::Key(0))},
        {"Hyper+A", QKeyCombination(Qt::Key(0))},
        {"", QKeyCombination(Qt::Key(0))},
    };
    // Parsing ignores case and the order of modifiers, and accepts "^" for Ctrl and short names
    // such as BkSp, PgDn and Del. F13, a dangling modifier, an unknown modifier and the empty text
    // all give Key(0).
    for (const auto &c : cases) EXPECT_EQ(TextToShortCut(QString::fromUtf8(c.Text)), c.Key) << c.Text;
}

} // namespace

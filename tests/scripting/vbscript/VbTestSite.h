#pragma once
// A script site for the VBScript tests: serves the test object under "T" (and any object added),
// records errors, message boxes and input boxes, and answers input boxes from a queue.
#include "scripting/uAutoObject.h"
#include "scripting/uScriptEngine.h"

#include <QHash>

#include <functional>
#include <QStringList>
#include <QVariantList>

// A host object with one member of each kind: Put records values, Name/Flag/Count are properties,
// Add returns a value, Fail raises the object's error, Child returns another object.
class TTestObject : public TTavlenAutoObject {
public:
    TTestObject();
    QVariantList Values;
    QString Name;
    bool Flag = false;
    int Calls = 0;
    QStringList Texts() const; // Values as text
    std::shared_ptr<TTestObject> ChildObject;
    std::function<void(const QString &)> OnReenter; // Reenter(text) calls back into the engine
};

struct TScriptErrorRecord {
    QString Source;
    QString Description;
    int Line = -1;
    int CharPos = -1;
};

class TTestSite : public IScriptSite {
public:
    QHash<QString, TScriptObject> Objects;
    QVector<TScriptErrorRecord> Errors;
    QStringList MsgBoxes;
    QStringList InputAnswers; // a null string cancels
    int MsgBoxResult = 1;

    TScriptObject GetItemInfo(const QString &name) override { return Objects.value(name); }
    void OnScriptError(const QString &source, const QString &description, int line, int charPos) override
    {
        Errors.push_back({source, description, line, charPos});
    }
    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        MsgBoxes << QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
        return MsgBoxResult;
    }
    bool InputBox(const QString &prompt, const QString &, const QString &defaultValue, QString &value) override
    {
        MsgBoxes << QStringLiteral("input:%1").arg(prompt);
        if (InputAnswers.isEmpty()) {
            value = defaultValue;
            return true;
        }
        const QString a = InputAnswers.takeFirst();
        if (a.isNull()) return false;
        value = a;
        return true;
    }
};

// An engine with the site and the test object "T" registered.
struct TVbFixture {
    TVbFixture();
    std::unique_ptr<IScriptEngine> Engine;
    TTestSite Site;
    std::shared_ptr<TTestObject> T;
};

#pragma once
// A script object for the host and engine tests: properties of each argument type, methods with
// arguments, a failing method, an object returned by a property and a record of what the script
// did (Record appends to Records).
#include "scripting/uAutoObject.h"

#include <QStringList>

class TTestObject : public TTavlenAutoObject {
public:
    explicit TTestObject(bool withChild = true) : TTavlenAutoObject(QStringLiteral("TTestObject"))
    {
        if (withChild) Child = std::make_shared<TTestObject>(false);
        AddMethod(1, QStringLiteral("Record"), {TArgType::String},
                  [this](const QVariantList &a) { Records << a[0].toString(); });
        AddFunction(2, QStringLiteral("Add"), {TArgType::Int32, TArgType::Int32}, TArgType::Int32,
                    [](const QVariantList &a) { return QVariant(a[0].toInt() + a[1].toInt()); });
        AddMethod(3, QStringLiteral("Fail"), {}, [this](const QVariantList &) { RaiseErrorIfTrue(true, QStringLiteral("It failed.")); });
        AddProperty(4, QStringLiteral("Text"), TArgType::String, [this] { return QVariant(Text); },
                    [this](const QVariant &v) { Text = v.toString(); });
        AddProperty(5, QStringLiteral("Count"), TArgType::Int32, [this] { return QVariant(Count); },
                    [this](const QVariant &v) { Count = v.toInt(); });
        AddProperty(6, QStringLiteral("Flag"), TArgType::Boolean, [this] { return QVariant(Flag); },
                    [this](const QVariant &v) { Flag = v.toBool(); });
        AddProperty(7, QStringLiteral("Child"), TArgType::Variant, [this] { return scriptvalue::Object(Child); });
        AddFunction(8, QStringLiteral("Short"), {TArgType::Int16}, TArgType::Int16, [](const QVariantList &a) { return a[0]; });
        AddFunction(9, QStringLiteral("Echo"), {TArgType::Variant}, TArgType::Variant, [](const QVariantList &a) { return a[0]; });
        AddFunction(10, QStringLiteral("IsChild"), {TArgType::Variant}, TArgType::Boolean, [this](const QVariantList &a) {
            return QVariant(Child && scriptvalue::ToObject(a[0]) == Child);
        });
        AddFunction(11, QStringLiteral("TypeOf"), {TArgType::Variant}, TArgType::String, [](const QVariantList &a) {
            if (scriptvalue::IsEmpty(a[0])) return QVariant(QStringLiteral("Empty"));
            if (scriptvalue::IsNull(a[0])) return QVariant(QStringLiteral("Null"));
            if (scriptvalue::IsObject(a[0])) return QVariant(QStringLiteral("Object"));
            return QVariant(QString::fromLatin1(a[0].typeName()));
        });
    }

    QStringList Records;
    QString Text;
    int Count = 0;
    bool Flag = false;
    std::shared_ptr<TTestObject> Child;
};

#include "VbTestSite.h"

TTestObject::TTestObject() : TTavlenAutoObject(QStringLiteral("TTestObject"))
{
    AddMethod(1, QStringLiteral("Put"), {TArgType::Variant}, [this](const QVariantList &a) { Values << a.value(0); });
    AddProperty(2, QStringLiteral("Name"), TArgType::String, [this] { return QVariant(Name); },
                [this](const QVariant &v) { Name = v.toString(); });
    AddProperty(3, QStringLiteral("Flag"), TArgType::Boolean, [this] { return QVariant(Flag); },
                [this](const QVariant &v) { Flag = v.toBool(); });
    AddProperty(4, QStringLiteral("Count"), TArgType::Int32, [this] { return QVariant(int(Values.size())); });
    AddFunction(5, QStringLiteral("Add"), {TArgType::Int32, TArgType::Int32}, TArgType::Int32, [this](const QVariantList &a) {
        ++Calls;
        return QVariant(a.value(0).toInt() + a.value(1).toInt());
    });
    AddMethod(6, QStringLiteral("Fail"), {TArgType::String},
              [this](const QVariantList &a) { RaiseErrorIfTrue(true, a.value(0).toString()); });
    AddProperty(7, QStringLiteral("Child"), TArgType::Variant, [this] {
        if (!ChildObject) {
            ChildObject = std::make_shared<TTestObject>();
            ChildObject->Name = QStringLiteral("child");
        }
        return scriptvalue::Object(ChildObject);
    });
    AddMethod(8, QStringLiteral("Touch"), {}, [this](const QVariantList &) { ++Calls; });
}

QStringList TTestObject::Texts() const
{
    QStringList out;
    for (const QVariant &v : Values) out << v.toString();
    return out;
}

TVbFixture::TVbFixture() : Engine(CreateVBScriptEngine()), T(std::make_shared<TTestObject>())
{
    Site.Objects.insert(QStringLiteral("T"), T);
    Engine->SetScriptSite(&Site);
    Engine->AddNamedItem(QStringLiteral("T"));
}

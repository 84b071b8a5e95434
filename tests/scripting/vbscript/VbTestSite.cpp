#include "VbTestSite.h"

namespace {
// A host collection: Count and Item(index from 0).
class TTestList : public TTavlenAutoObject {
public:
    TTestList() : TTavlenAutoObject(QStringLiteral("TTestList"))
    {
        AddProperty(1, QStringLiteral("Count"), TArgType::Int32, [this] { return QVariant(int(m_items.size())); });
        AddFunction(2, QStringLiteral("Item"), {TArgType::Int32}, TArgType::Variant, [this](const QVariantList &a) {
            const int i = a.value(0).toInt();
            RaiseErrorIfTrue(i < 0 || i >= m_items.size(), QStringLiteral("index out of range"));
            return QVariant(m_items.at(i));
        });
    }

private:
    QStringList m_items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
};
} // namespace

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
    AddProperty(9, QStringLiteral("List"), TArgType::Variant,
                [] { return scriptvalue::Object(std::make_shared<TTestList>()); });
    AddMethod(11, QStringLiteral("Reenter"), {TArgType::String}, [this](const QVariantList &a) {
        if (OnReenter) OnReenter(a.value(0).toString());
    });
    AddProperty(10, QStringLiteral("Numbers"), TArgType::Variant, [] { return QVariant(QVariantList{1, 2, 3}); });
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

#include "scripting/vbscript/uVbObjects.h"

#include "scripting/vbscript/uVbInterpreter.h"

namespace vbargs {

void Count(const TVbArgs &a, size_t min, size_t max, const QString &name)
{
    if (a.size() < min || a.size() > max) VbThrow(450, name);
}

TVbArgs Make(std::initializer_list<TVbValue> values)
{
    TVbArgs args(values.size());
    size_t i = 0;
    for (const TVbValue &v : values) {
        args[i].tmp = v;
        args[i].ref = &args[i].tmp;
        ++i;
    }
    return args;
}

} // namespace vbargs

// ---------------------------------------------------------------- host objects

namespace {
// The error number a host object's failure carries: the standard number when the message is
// one of the standard texts, otherwise "Automation error".
int HostErrorNumber(const QString &message)
{
    static const int known[] = {438, 450, 13, 6, 5, 9, 11, 424, 91};
    for (int n : known)
        if (message.startsWith(VbErrorText(n))) return n;
    return 440;
}
} // namespace

TVbValue THostObjectWrapper::Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args)
{
    // Host objects have no default member of their own; "Item" serves, as in collections.
    static const QString kItem = QStringLiteral("Item");
    const QString &member = name.isEmpty() ? kItem : name;
    if (name.isEmpty() && !m_host->HasMember(kItem, false)) VbThrow(438, m_host->ClassName());
    QVariantList list;
    list.reserve(qsizetype(args.size()));
    // Objects of the language with a value of their own (a Folder) pass that value.
    for (const TVbArg &a : args)
        list << (a.missing ? QVariant() : vbv::ToVariant(a.ref->IsObject() ? vm.DefaultValue(*a.ref) : *a.ref));
    try {
        if (kind == TVbCall::Get) {
            const TMemberInfo *method = m_host->FindMember(member, TMemberKind::Method, false);
            const TMemberInfo *getter = method ? nullptr : m_host->FindMember(member, TMemberKind::PropertyGet, false);
            const TMemberInfo *m = method ? method : getter;
            if (m && m->Args.isEmpty() && !args.empty()) {
                // "obj.Items(0)": the arguments go to what the member returns.
                TVbValue result = vbv::FromVariant(
                    m_host->Invoke(member, method ? TMemberKind::Method : TMemberKind::PropertyGet, {}, false));
                if (result.IsArray() && result.arr) {
                    if (args.size() != result.arr->upper.size()) VbThrow(9);
                    size_t offset = 0, mul = 1;
                    for (size_t d = 0; d < args.size(); ++d) {
                        const int32_t i = vbv::ToLong(*args[d].ref);
                        if (i < 0 || i > result.arr->upper[d]) VbThrow(9);
                        offset += size_t(i) * mul;
                        mul *= size_t(result.arr->upper[d] + 1);
                    }
                    return result.arr->data[offset];
                }
                if (result.IsObject() && result.obj) return result.obj->Invoke(vm, QString(), QString(), kind, args);
                VbThrow(450, member);
            }
            return vbv::FromVariant(m_host->Invoke(member, getter ? TMemberKind::PropertyGet : TMemberKind::Method, list, false));
        }
        if (!m_host->FindMember(member, TMemberKind::PropertyPut, false)) {
            if (m_host->HasMember(member, false)) VbThrow(450, member);
            VbThrow(438, member);
        }
        m_host->Invoke(member, TMemberKind::PropertyPut, list, false);
        return {};
    } catch (const EScriptingException &e) {
        VbThrowText(HostErrorNumber(e.Message()), e.Message());
    } catch (const EVbError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        VbThrowText(440, QString::fromUtf8(e.what()));
    }
    (void)key;
}

bool THostObjectWrapper::Enumerate(std::vector<TVbValue> &out)
{
    // A host collection: Count items reached through Item(0 ... Count - 1).
    if (!m_host->HasMember(QStringLiteral("Count"), false) || !m_host->HasMember(QStringLiteral("Item"), false)) return false;
    try {
        const int count = m_host->Invoke(QStringLiteral("Count"), TMemberKind::PropertyGet, {}, false).toInt();
        const bool property = m_host->FindMember(QStringLiteral("Item"), TMemberKind::PropertyGet, false) &&
                              !m_host->FindMember(QStringLiteral("Item"), TMemberKind::Method, false);
        for (int i = 0; i < count; ++i)
            out.push_back(vbv::FromVariant(m_host->Invoke(QStringLiteral("Item"),
                                                          property ? TMemberKind::PropertyGet : TMemberKind::Method,
                                                          {QVariant(i)}, false)));
    } catch (const EScriptingException &e) {
        VbThrowText(HostErrorNumber(e.Message()), e.Message());
    }
    return true;
}

// ---------------------------------------------------------------- script classes

TVbInstance::~TVbInstance()
{
    if (!m_class->terminate) return;
    if (const std::shared_ptr<TVbTerminateQueue> q = m_terminates.lock())
        if (!q->closing) q->items.emplace_back(m_class, std::move(Fields));
}

TVbInstance::TVbInstance(std::shared_ptr<TVbClass> cls, std::weak_ptr<TVbTerminateQueue> terminates)
    : m_class(std::move(cls)), m_terminates(std::move(terminates))
{
    Fields.resize(m_class->fields.size());
    for (size_t i = 0; i < m_class->fields.size(); ++i) {
        const TVbField &f = m_class->fields[i];
        if (f.isConst) Fields[i] = f.initial;
        if (!f.isArray) continue;
        auto a = std::make_shared<TVbArray>();
        a->upper = f.bounds;
        size_t count = f.bounds.empty() ? 0 : 1;
        for (int u : f.bounds) {
            count *= size_t(std::max(0, u + 1));
            if (count > kVbMaxArrayElements) VbThrow(7);
        }
        a->data.resize(count);
        a->fixed = !f.bounds.empty();
        Fields[i] = TVbValue::Arr(a);
    }
}

TVbValue TVbInstance::Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args)
{
    return InvokeMember(vm, name, key, kind, args, false);
}

TVbValue TVbInstance::InvokeMember(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind,
                                   TVbArgs &args, bool inside)
{
    const TVbClass &c = *m_class;
    auto allowed = [&](const TVbProc &p) {
        if (!p.isPublic && !inside) VbThrow(438, name);
    };
    if (key.isEmpty()) {
        if (!c.defaultMember) VbThrow(438);
        if (kind != TVbCall::Get) {
            // Assigning to the default member: its Let or Set of the same name.
            const auto &table = kind == TVbCall::Let ? c.propLet : c.propSet;
            const std::shared_ptr<TVbProc> p = table.value(c.defaultMember->key);
            if (!p) VbThrow(438);
            return vm.CallProc(*p, this, args);
        }
        return vm.CallProc(*c.defaultMember, this, args);
    }
    if (kind == TVbCall::Get) {
        if (const std::shared_ptr<TVbProc> m = c.methods.value(key)) {
            allowed(*m);
            return vm.CallProc(*m, this, args);
        }
        if (const std::shared_ptr<TVbProc> g = c.propGet.value(key)) {
            allowed(*g);
            if (!g->params.empty() || args.empty()) return vm.CallProc(*g, this, args);
            // o.P(k) where P takes no arguments: the default member of what P gives.
            TVbArgs none;
            const TVbValue held = vm.CallProc(*g, this, none);
            if (held.IsObject() && held.obj) return held.obj->Invoke(vm, QString(), QString(), kind, args);
            VbThrow(450, name);
        }
        auto f = c.fieldIndex.constFind(key);
        if (f != c.fieldIndex.constEnd()) {
            if (!c.fields[size_t(*f)].isPublic && !inside) VbThrow(438, name);
            TVbValue &v = Fields[size_t(*f)];
            if (args.empty()) return v;
            if (v.IsArray() && v.arr) {
                std::shared_ptr<TVbArray> keep = v.arr;
                if (args.size() != keep->upper.size()) VbThrow(9);
                size_t offset = 0, mul = 1;
                for (size_t d = 0; d < args.size(); ++d) {
                    const int32_t i = vbv::ToLong(*args[d].ref);
                    if (i < 0 || i > keep->upper[d]) VbThrow(9);
                    offset += size_t(i) * mul;
                    mul *= size_t(keep->upper[d] + 1);
                }
                return keep->data[offset];
            }
            if (v.IsObject() && v.obj) return v.obj->Invoke(vm, QString(), QString(), TVbCall::Get, args);
            VbThrow(13, name);
        }
        if (c.propLet.contains(key) || c.propSet.contains(key)) VbThrow(450, name);
        VbThrow(438, name);
    }
    const auto &table = kind == TVbCall::Let ? c.propLet : c.propSet;
    if (const std::shared_ptr<TVbProc> p = table.value(key)) {
        allowed(*p);
        return vm.CallProc(*p, this, args);
    }
    auto f = c.fieldIndex.constFind(key);
    if (f != c.fieldIndex.constEnd()) {
        if (!c.fields[size_t(*f)].isPublic && !inside) VbThrow(438, name);
        TVbValue &v = Fields[size_t(*f)];
        TVbValue value = *args.back().ref;
        if (args.size() == 1) {
            v = vbv::CopyForAssign(value);
            return {};
        }
        if (v.IsArray() && v.arr) {
            std::shared_ptr<TVbArray> keep = v.arr;
            if (args.size() - 1 != keep->upper.size()) VbThrow(9);
            size_t offset = 0, mul = 1;
            for (size_t d = 0; d + 1 < args.size(); ++d) {
                const int32_t i = vbv::ToLong(*args[d].ref);
                if (i < 0 || i > keep->upper[d]) VbThrow(9);
                offset += size_t(i) * mul;
                mul *= size_t(keep->upper[d] + 1);
            }
            keep->data[offset] = vbv::CopyForAssign(value);
            return {};
        }
        // o.Field(k) = v: the object the field holds takes it through its default member.
        if (v.IsObject() && v.obj) {
            std::shared_ptr<TVbObject> keep = v.obj;
            return keep->Invoke(vm, QString(), QString(), kind, args);
        }
        VbThrow(13, name);
    }
    // The same through a Property Get without arguments that gives an object.
    if (const std::shared_ptr<TVbProc> g = c.propGet.value(key); g && g->params.empty() && args.size() > 1) {
        allowed(*g);
        TVbArgs none;
        const TVbValue held = vm.CallProc(*g, this, none);
        if (held.IsObject() && held.obj) return held.obj->Invoke(vm, QString(), QString(), kind, args);
        VbThrow(450, name);
    }
    if (c.propGet.contains(key) || c.methods.contains(key)) VbThrow(450, name);
    VbThrow(438, name);
}

// ---------------------------------------------------------------- Err

void TVbErrObject::Set(const EVbError &e)
{
    Number = e.Number;
    // The report names the culprit; Err.Description has the plain text.
    Description = e.Description;
    if (!e.Name.isEmpty() && Description.endsWith(QStringLiteral(": '") + e.Name + u'\''))
        Description.chop(e.Name.size() + 4);
    Source = e.Source.isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : e.Source;
}

void TVbErrObject::Clear()
{
    Number = 0;
    Description.clear();
    Source.clear();
    HelpFile.clear();
    HelpContext = 0;
}

TVbValue TVbErrObject::Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args)
{
    using namespace vbargs;
    const bool get = kind == TVbCall::Get;
    if (key.isEmpty() || key == QLatin1String("number")) {
        if (get) return TVbValue::Long(Number);
        Number = vbv::ToLong(*args.back().ref);
        return {};
    }
    if (key == QLatin1String("description")) {
        if (get) return TVbValue::Str(Description);
        Description = vbv::ToString(*args.back().ref);
        return {};
    }
    if (key == QLatin1String("source")) {
        if (get) return TVbValue::Str(Source);
        Source = vbv::ToString(*args.back().ref);
        return {};
    }
    if (key == QLatin1String("helpfile")) {
        if (get) return TVbValue::Str(HelpFile);
        HelpFile = vbv::ToString(*args.back().ref);
        return {};
    }
    if (key == QLatin1String("helpcontext")) {
        if (get) return TVbValue::Long(HelpContext);
        HelpContext = vbv::ToLong(*args.back().ref);
        return {};
    }
    if (key == QLatin1String("clear") && get) {
        Count(args, 0, 0, name);
        Clear();
        return {};
    }
    if (key == QLatin1String("raise") && get) {
        Count(args, 1, 5, name);
        EVbError e;
        e.Number = VbErrorFromHResult(vbv::ToLong(At(args, 0)));
        if (e.Number == 0 || e.Number > 65535) VbThrow(5);
        // Without a source or description the ones of the error before stay, as the native
        // engine keeps them; after Clear the standard ones are used.
        if (!Missing(args, 1)) e.Source = vbv::ToString(At(args, 1));
        else e.Source = Source.isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : Source;
        if (!Missing(args, 2)) e.Description = vbv::ToString(At(args, 2));
        else if (!Description.isEmpty()) e.Description = Description;
        else {
            e.Description = VbErrorText(e.Number);
            if (e.Description.isEmpty()) e.Description = QStringLiteral("Unknown runtime error");
        }
        HelpFile = Missing(args, 3) ? QString() : vbv::ToString(At(args, 3));
        HelpContext = Missing(args, 4) ? 0 : vbv::ToLong(At(args, 4));
        throw e;
    }
    VbThrow(438, name);
}

// ---------------------------------------------------------------- Scripting.Dictionary

QString TVbDictionary::KeyOf(const TVbValue &key) const
{
    switch (key.type) {
    case TVbType::String:
        return m_compareMode == 0 ? key.s : key.s.toLower();
    case TVbType::Empty:
        return QStringLiteral("e");
    case TVbType::Null:
        return QStringLiteral("z");
    case TVbType::Object:
        return QStringLiteral("o%1").arg(quintptr(key.obj ? key.obj->Identity() : nullptr));
    case TVbType::Array:
        VbThrow(13);
    case TVbType::Date:
        return QLatin1Char('d') + vbv::FormatDouble(key.d);
    default:
        return QLatin1Char('n') + vbv::FormatDouble(vbv::ToDouble(key));
    }
}

int TVbDictionary::Find(const TVbValue &key) const
{
    const auto &index = key.type == TVbType::String ? m_stringIndex : m_index;
    auto it = index.find(KeyOf(key));
    return it == index.end() ? -1 : it->second;
}

void TVbDictionary::Append(const TVbValue &key, const TVbValue &value)
{
    IndexOf(key)[KeyOf(key)] = int(m_items.size());
    m_items.emplace_back(key, value);
}

void TVbDictionary::Reindex()
{
    m_index.clear();
    m_stringIndex.clear();
    for (size_t i = 0; i < m_items.size(); ++i) IndexOf(m_items[i].first)[KeyOf(m_items[i].first)] = int(i);
}

TVbValue TVbDictionary::Item(const TVbValue &key)
{
    const int i = Find(key);
    if (i >= 0) return m_items[size_t(i)].second;
    Append(key, TVbValue());
    return {};
}

void TVbDictionary::Add(const TVbValue &key, const TVbValue &value)
{
    auto &index = IndexOf(key);
    const QString k = KeyOf(key);
    if (index.count(k)) VbThrow(457);
    index[k] = int(m_items.size());
    m_items.emplace_back(key, vbv::CopyForAssign(value));
}

bool TVbDictionary::Enumerate(std::vector<TVbValue> &out)
{
    out.reserve(m_items.size());
    for (const auto &kv : m_items) out.push_back(kv.first);
    return true;
}

TVbValue TVbDictionary::Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args)
{
    using namespace vbargs;
    const bool get = kind == TVbCall::Get;
    auto array = [](std::vector<TVbValue> values) {
        auto a = std::make_shared<TVbArray>();
        a->upper = {int(values.size()) - 1};
        a->data = std::move(values);
        return TVbValue::Arr(a);
    };
    if (key.isEmpty() || key == QLatin1String("item")) {
        if (get) {
            Count(args, 1, 1, name);
            return Item(At(args, 0));
        }
        Count(args, 2, 2, name);
        const int i = Find(At(args, 0));
        if (i >= 0) m_items[size_t(i)].second = vbv::CopyForAssign(At(args, 1));
        else Append(At(args, 0), vbv::CopyForAssign(At(args, 1)));
        return {};
    }
    if (key == QLatin1String("add") && get) {
        Count(args, 2, 2, name);
        Add(At(args, 0), At(args, 1));
        return {};
    }
    if (key == QLatin1String("exists") && get) {
        Count(args, 1, 1, name);
        return TVbValue::Bool(Exists(At(args, 0)));
    }
    if (key == QLatin1String("count") && get) {
        Count(args, 0, 0, name);
        return TVbValue::Long(int32_t(m_items.size()));
    }
    if (key == QLatin1String("keys") && get) {
        std::vector<TVbValue> v;
        for (const auto &kv : m_items) v.push_back(kv.first);
        return array(std::move(v));
    }
    if (key == QLatin1String("items") && get) {
        std::vector<TVbValue> v;
        for (const auto &kv : m_items) v.push_back(kv.second);
        return array(std::move(v));
    }
    if (key == QLatin1String("remove") && get) {
        Count(args, 1, 1, name);
        const int i = Find(At(args, 0));
        if (i < 0) VbThrow(32811);
        m_items.erase(m_items.begin() + i);
        Reindex();
        return {};
    }
    if (key == QLatin1String("removeall") && get) {
        m_items.clear();
        m_index.clear();
        m_stringIndex.clear();
        return {};
    }
    if (key == QLatin1String("key") && !get) {
        Count(args, 2, 2, name);
        const int i = Find(At(args, 0));
        if (i < 0) VbThrow(32811);
        if (Find(At(args, 1)) >= 0) VbThrow(457);
        m_items[size_t(i)].first = At(args, 1);
        Reindex();
        return {};
    }
    if (key == QLatin1String("comparemode")) {
        if (get) return TVbValue::Long(m_compareMode);
        if (!m_items.empty()) VbThrow(5);
        m_compareMode = vbv::ToLong(*args.back().ref);
        return {};
    }
    VbThrow(438, name);
}

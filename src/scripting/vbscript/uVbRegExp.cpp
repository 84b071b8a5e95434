// The RegExp class of VBScript (New RegExp) with its Matches, Match and SubMatches objects,
// on QRegularExpression.
#include "scripting/vbscript/uVbInterpreter.h"
#include "scripting/vbscript/uVbObjects.h"

#include <QRegularExpression>

using namespace vbargs;

namespace {

// A read-only list: Count, Item(i) (the default member) and For Each.
class TVbList : public TVbObject {
public:
    TVbList(QString type, std::vector<TVbValue> items) : m_type(std::move(type)), m_items(std::move(items)) {}
    QString TypeName() const override { return m_type; }
    bool Enumerate(std::vector<TVbValue> &out) override
    {
        out = m_items;
        return true;
    }
    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        if (key == QLatin1String("count")) return TVbValue::Long(int32_t(m_items.size()));
        if (key.isEmpty() || key == QLatin1String("item")) {
            Count(args, 1, 1, name);
            const int i = vbv::ToLong(At(args, 0));
            if (i < 0 || size_t(i) >= m_items.size()) VbThrow(5);
            return m_items[size_t(i)];
        }
        VbThrow(438, name);
    }

private:
    QString m_type;
    std::vector<TVbValue> m_items;
};

class TVbMatch : public TVbObject {
public:
    TVbMatch(const QRegularExpressionMatch &m)
        : m_value(m.captured(0)), m_index(int(m.capturedStart(0)))
    {
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            if (m.capturedStart(i) < 0) m_sub.push_back(TVbValue());
            else m_sub.push_back(TVbValue::Str(m.captured(i)));
        }
    }
    QString TypeName() const override { return QStringLiteral("IMatch2"); }
    bool HasDefaultValue() const override { return true; }
    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        if (key == QLatin1String("submatches")) {
            auto list = std::make_shared<TVbList>(QStringLiteral("ISubMatches"), m_sub);
            if (!args.empty()) return list->Invoke(vm, QString(), QString(), kind, args); // SubMatches(i)
            return TVbValue::Obj(list);
        }
        if (!args.empty()) VbThrow(450, name);
        if (key.isEmpty() || key == QLatin1String("value")) return TVbValue::Str(m_value);
        if (key == QLatin1String("firstindex")) return TVbValue::Long(m_index);
        if (key == QLatin1String("length")) return TVbValue::Long(int32_t(m_value.size()));
        VbThrow(438, name);
    }

private:
    QString m_value;
    int m_index;
    std::vector<TVbValue> m_sub;
};

class TVbRegExp : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("IRegExp2"); }

    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        const bool get = kind == TVbCall::Get;
        auto boolProperty = [&](bool &field) -> TVbValue {
            if (get) return TVbValue::Bool(field);
            field = vbv::ToBool(*args.back().ref);
            return {};
        };
        if (key == QLatin1String("pattern")) {
            if (get) return TVbValue::Str(m_pattern);
            m_pattern = vbv::ToString(*args.back().ref);
            return {};
        }
        if (key == QLatin1String("ignorecase")) return boolProperty(m_ignoreCase);
        if (key == QLatin1String("global")) return boolProperty(m_global);
        if (key == QLatin1String("multiline")) return boolProperty(m_multiline);
        if (!get) VbThrow(438, name);
        if (key == QLatin1String("test")) {
            Count(args, 1, 1, name);
            return TVbValue::Bool(Compile().match(vbv::ToString(At(args, 0))).hasMatch());
        }
        if (key == QLatin1String("execute")) {
            Count(args, 1, 1, name);
            const QRegularExpression re = Compile();
            const QString text = vbv::ToString(At(args, 0));
            std::vector<TVbValue> matches;
            auto it = re.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                matches.push_back(TVbValue::Obj(std::make_shared<TVbMatch>(m)));
                if (!m_global) break;
            }
            return TVbValue::Obj(std::make_shared<TVbList>(QStringLiteral("IMatchCollection2"), std::move(matches)));
        }
        if (key == QLatin1String("replace")) {
            Count(args, 2, 2, name);
            return TVbValue::Str(Replace(vbv::ToString(At(args, 0)), vbv::ToString(At(args, 1))));
        }
        VbThrow(438, name);
    }

private:
    QRegularExpression Compile() const
    {
        QRegularExpression::PatternOptions options;
        if (m_ignoreCase) options |= QRegularExpression::CaseInsensitiveOption;
        if (m_multiline) options |= QRegularExpression::MultilineOption;
        QRegularExpression re(m_pattern, options);
        if (!re.isValid()) VbThrowText(5017, QStringLiteral("Syntax error in regular expression"));
        return re;
    }

    // Replacement text: $1..$99, $& (the match), $` (before), $' (after), $$ (a dollar sign).
    QString Replace(const QString &text, const QString &with) const
    {
        const QRegularExpression re = Compile();
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(last, m.capturedStart(0) - last);
            for (qsizetype i = 0; i < with.size(); ++i) {
                const QChar c = with[i];
                if (c != u'$' || i + 1 >= with.size()) {
                    out += c;
                    continue;
                }
                const QChar n = with[i + 1];
                if (n == u'$') { out += u'$'; ++i; }
                else if (n == u'&') { out += m.captured(0); ++i; }
                else if (n == u'`') { out += QStringView(text).left(m.capturedStart(0)); ++i; }
                else if (n == u'\'') { out += QStringView(text).mid(m.capturedEnd(0)); ++i; }
                else if (n.isDigit()) {
                    int group = n.digitValue();
                    qsizetype used = 1;
                    if (i + 2 < with.size() && with[i + 2].isDigit() && group * 10 + with[i + 2].digitValue() <= m.lastCapturedIndex()) {
                        group = group * 10 + with[i + 2].digitValue();
                        used = 2;
                    }
                    if (group >= 1 && group <= m.lastCapturedIndex()) {
                        out += m.captured(group);
                        i += used;
                    } else {
                        out += c;
                    }
                } else {
                    out += c;
                }
            }
            last = m.capturedEnd(0);
            if (!m_global) break;
        }
        out += QStringView(text).mid(last);
        return out;
    }

    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
};

} // namespace

std::shared_ptr<TVbObject> VbCreateRegExp()
{
    return std::make_shared<TVbRegExp>();
}

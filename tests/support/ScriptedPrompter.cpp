#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

QVariant TScriptedPrompter::next(const QString &what)
{
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected " << what.toStdString();
        return {};
    }
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

QStringList TScriptedPrompter::Messages() const
{
    QStringList out;
    for (const Record &r : m_records)
        if (r.Kind == QLatin1String("message")) out << r.Text;
    return out;
}

QStringList TScriptedPrompter::Questions() const
{
    QStringList out;
    for (const Record &r : m_records)
        if (r.Kind == QLatin1String("question")) out << r.Text;
    return out;
}

QStringList TScriptedPrompter::AllTexts() const
{
    QStringList out;
    for (const Record &r : m_records) out << r.Text;
    return out;
}

void TScriptedPrompter::ShowMessage(const QString &text)
{
    m_records.push_back({QStringLiteral("message"), text, mbOK});
}

int TScriptedPrompter::MessageDlg(const QString &text, TMsgDlgType, TMsgDlgButtons buttons)
{
    // A box with only OK is a message, not a question.
    if (buttons == mbOK || buttons == 0) {
        m_records.push_back({QStringLiteral("message"), text, int(buttons)});
        return mrOk;
    }
    m_records.push_back({QStringLiteral("question"), text, int(buttons)});
    const QVariant v = next(QStringLiteral("question: ") + text);
    return v.isValid() ? v.toInt() : mrCancel;
}

bool TScriptedPrompter::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    m_records.push_back({QStringLiteral("input"), caption + u'|' + prompt, 0});
    const QVariant v = next(QStringLiteral("input box: ") + prompt);
    if (!v.isValid()) return false;
    value = v.toString();
    return true;
}

QStringList TScriptedPrompter::OpenFiles(TFileDialogOptions &options)
{
    m_records.push_back({QStringLiteral("open"), options.Caption, 0});
    return next(QStringLiteral("open dialog")).toStringList();
}

QString TScriptedPrompter::SaveFile(TFileDialogOptions &options)
{
    m_records.push_back({QStringLiteral("save"), options.Caption, 0});
    return next(QStringLiteral("save dialog")).toString();
}

QString TScriptedPrompter::SelectDirectory(const QString &caption, const QString &)
{
    m_records.push_back({QStringLiteral("directory"), caption, 0});
    return next(QStringLiteral("directory dialog")).toString();
}

TPrompterScope::TPrompterScope()
{
    auto p = std::make_unique<TScriptedPrompter>();
    m_prompter = p.get();
    m_previous = InstallPrompter(std::move(p));
}

TPrompterScope::~TPrompterScope()
{
    InstallPrompter(std::move(m_previous));
}

bool TScriptedPrompter::ChooseColor(const QString &caption, quint32 &rgb)
{
    m_records.push_back({QStringLiteral("color"), caption, 0});
    const QVariant v = next(QStringLiteral("colour chooser: ") + caption);
    if (!v.isValid()) return false;
    rgb = v.toUInt() & 0xFFFFFFu;
    return true;
}

bool TScriptedPrompter::ChooseFont(const QString &caption, TFontChoice &font)
{
    m_records.push_back({QStringLiteral("font"), caption, 0});
    const QVariant v = next(QStringLiteral("font chooser: ") + caption);
    if (!v.isValid()) return false;
    const QVariantMap m = v.toMap();
    font.Family = m.value(QStringLiteral("Family"), font.Family).toString();
    font.Size = m.value(QStringLiteral("Size"), font.Size).toInt();
    font.Bold = m.value(QStringLiteral("Bold"), font.Bold).toBool();
    font.Italic = m.value(QStringLiteral("Italic"), font.Italic).toBool();
    font.Underline = m.value(QStringLiteral("Underline"), font.Underline).toBool();
    font.StrikeOut = m.value(QStringLiteral("StrikeOut"), font.StrikeOut).toBool();
    return true;
}

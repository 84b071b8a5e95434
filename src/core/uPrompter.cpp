/*
 * Keeps the process-wide prompter slot and implements the silent prompter, which prints to the
 * error stream and answers by SilentAnswer. It also turns the program's "Name|masks" filters into
 * Qt's form and maps Qt's chosen filter back to a 1-based index.
 */
#include "core/uPrompter.h"

#include <cstdio>

namespace {
// Empty until the first Prompter() or InstallPrompter; installing null empties it, and the next
// Prompter() creates a new silent one.
std::unique_ptr<TPrompter> g_prompter;

void PrintLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
} // namespace

int SilentAnswer(TMsgDlgButtons buttons)
{
    if (buttons == 0) return mrOk;
    // Cancel before No: for "save the changes?" No would drop them, Cancel keeps them and stops the
    // operation that asked.
    struct TChoice {
        TMsgDlgButton Button;
        TModalResult Result;
    };
    // For example, mbYesNoCancel gives mrCancel, mbYesNo gives mrNo, and mbYes alone gives mrNone.
    static constexpr TChoice order[] = {{mbCancel, mrCancel}, {mbAbort, mrAbort}, {mbNo, mrNo}, {mbOK, mrOk}};
    for (const TChoice &c : order)
        if (buttons & c.Button) return c.Result;
    return mrNone;
}

void TSilentPrompter::ShowMessage(const QString &text)
{
    PrintLine(text);
}

int TSilentPrompter::MessageDlg(const QString &text, TMsgDlgType, TMsgDlgButtons buttons)
{
    PrintLine(text);
    return SilentAnswer(buttons);
}

TPrompter &Prompter()
{
    if (!g_prompter) g_prompter = std::make_unique<TSilentPrompter>();
    return *g_prompter;
}

std::unique_ptr<TPrompter> InstallPrompter(std::unique_ptr<TPrompter> prompter)
{
    std::unique_ptr<TPrompter> old = std::move(g_prompter);
    g_prompter = std::move(prompter);
    return old;
}

QString FilterToQt(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Names and masks alternate; a trailing name without masks is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        QString name = parts[i];
        // Qt reads the masks from the parentheses of the name: give it exactly the masks.
        const qsizetype paren = name.lastIndexOf(u'(');
        // For example, "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)"; a name that starts
        // with '(' is kept whole.
        if (paren > 0) name = name.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, masks);
    }
    return out.join(QStringLiteral(";;"));
}

int QtFilterIndex(const QString &filter, const QString &selectedQtFilter)
{
    const QStringList qt = FilterToQt(filter).split(QStringLiteral(";;"));
    const int i = int(qt.indexOf(selectedQtFilter));
    // A selection not in the list falls back to the first filter.
    return i < 0 ? 1 : i + 1;
}


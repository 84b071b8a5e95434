#include "core/uPrompter.h"

#include <cstdio>

namespace {
std::unique_ptr<TPrompter> g_prompter;

// Without an installed prompter (a program or test that shows no windows) nothing can be asked:
// the text goes to the error stream and every question takes its safe answer.
class TConsolePrompter : public TPrompter {
public:
    void ShowMessage(const QString &text) override { print(text); }
    int MessageDlg(const QString &text, TMsgDlgType, TMsgDlgButtons buttons) override
    {
        print(text);
        return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
    }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QStringList OpenFiles(TFileDialogOptions &) override { return {}; }
    QString SaveFile(TFileDialogOptions &) override { return {}; }
    QString SelectDirectory(const QString &, const QString &) override { return {}; }

private:
    static void print(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};
} // namespace

TPrompter &Prompter()
{
    if (!g_prompter) g_prompter = std::make_unique<TConsolePrompter>();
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
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        QString name = parts[i];
        // Qt reads the masks from the parentheses of the name: give it exactly the masks.
        const qsizetype paren = name.lastIndexOf(u'(');
        if (paren > 0) name = name.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, masks);
    }
    return out.join(QStringLiteral(";;"));
}

int QtFilterIndex(const QString &filter, const QString &selectedQtFilter)
{
    const QStringList qt = FilterToQt(filter).split(QStringLiteral(";;"));
    const int i = int(qt.indexOf(selectedQtFilter));
    return i < 0 ? 1 : i + 1;
}


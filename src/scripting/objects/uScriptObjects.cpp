/*
 * Builds the script objects that need no window by registering numbered members on each
 * TTavlenAutoObject in its constructor, each as a lambda over the call's argument list. Members
 * that need more of the program forward to a TScriptObjectHost; the default host bodies here raise
 * a "not available" error or report nothing picked. Variables and Constants forward every call to
 * a TScriptingMemory. The lambdas capture the host and the memory by reference, so both must
 * outlive the objects built on them. SplitScriptLines and ReadScriptTextFile are the common path
 * from a file to lines, for Lines, System.FileToString and the memory files alike.
 */
#include "scripting/objects/uScriptObjects.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"
#include "scripting/objects/uScriptingMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using A = TArgType;

// Walks the text once and closes a line at each CR or LF, counting CR LF as one break. For
// example, "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b". An empty text gives
// an empty list.
QStringList SplitScriptLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // Without this skip, the LF of a CR LF pair would close a second, empty line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A trailing break leaves start equal to n, so it adds no empty line after it.
    if (start < n) lines << text.mid(start);
    return lines;
}

// Decoding goes through decodeUtf8OrCp1250, so the caller gets text and never deals with the bytes
// or their encoding.
QString ReadScriptTextFile(const QString &fileName)
{
    return decodeUtf8OrCp1250(ReadFileBytes(fileName));
}

namespace {
// Scripts add file names straight after these folders. "C:/x" becomes "C:/x/", and a folder that
// already ends in a slash stays as it is.
QString WithSlash(QString dir)
{
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

// Builds the error text naming the script member and the part of the program that would serve it.
QString NotAvailable(const QString &member, const char *part)
{
    return FormatMsg(msg::PartNotAvailable, {member, Msg(part)});
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TScriptObjectHost: what a build without that piece of the program says

void TScriptObjectHost::RunApplication(const QString &, const QString &)
{
    // The default host cannot run commands, so any script call to System.RunApplication fails
    // here.
    throw ETavlenError(NotAvailable(QStringLiteral("System.RunApplication"), msg::PartCommandRunner));
}

bool TScriptObjectHost::PickColor(int &)
{
    // With no dialog to show, the default reports that nothing was picked. ColorDialog.Execute
    // then returns false and leaves Color unchanged.
    return false;
}

void TScriptObjectHost::ShowHelp(int, const QString &, const QString &)
{
    throw ETavlenError(NotAvailable(QStringLiteral("Help"), msg::PartHelpRunner));
}

// ---------------------------------------------------------------------------------------------
// TScriptLines

TScriptLines::TScriptLines() : TTavlenAutoObject(QStringLiteral("TLines"))
{
    // Every line is written followed by the document's own break; an empty last line of the file
    // read is a line of its own (Count and Items see it).
    AddMethod(6, QStringLiteral("SaveToFile"), {A::String}, [this](const QVariantList &a) {
        // Writing a file only reads the source, so only read usability is asked for.
        const TScriptLineSource &source = Usable(false);
        const QByteArray lineBreak = source.LineBreak();
        QByteArray data;
        // The break goes after every line, the last one included. Lines "a" and "b" with "\r\n"
        // give "a\r\nb\r\n".
        for (const QString &line : source.All()) data += line.toUtf8() + lineBreak;
        WriteFileBytes(a[0].toString(), data);
    });
    AddMethod(7, QStringLiteral("LoadFromFile"), {A::String}, [this](const QVariantList &a) {
        // Write usability is checked first, and Replace gets the whole new list in one call once
        // the file has been read and split.
        TScriptLineSource &source = Usable(true);
        source.Replace(SplitScriptLines(ReadScriptTextFile(a[0].toString())));
    });
    AddProperty(9, QStringLiteral("Count"), A::Int32, [this] { return QVariant(Usable(false).Count()); });
    AddFunction(1, QStringLiteral("Items"), {A::Int32}, A::String, [this](const QVariantList &a) {
        const TScriptLineSource &source = Usable(false);
        // Scripts count lines from 1. Items(1) is Get(0), and both 0 and Count+1 raise
        // ListIndexOutOfBounds.
        const int index = a[0].toInt();
        if (index < 1 || index > source.Count())
            throw ETavlenError(FormatMsg(msg::ListIndexOutOfBounds, {index}));
        return QVariant(source.Get(index - 1));
    });
}

// Every Lines member passes through here first. It fails with NoOpenedFile when no source is set,
// then with the source's own reason; asking with write set lets a source allow reading but refuse
// writing.
TScriptLineSource &TScriptLines::Usable(bool write) const
{
    RaiseErrorIfTrue(!m_source, Msg(msg::NoOpenedFile));
    const QString why = m_source->Unusable(write);
    RaiseErrorIfTrue(!why.isEmpty(), why);
    return *m_source;
}

// ---------------------------------------------------------------------------------------------
// TSystem

QString TSystem::FileToString(const QString &fileName)
{
    // The file's own breaks are not kept: every line is followed by CR LF, the last one too. So
    // "a\nb" becomes "a\r\nb\r\n".
    QString text;
    for (const QString &line : SplitScriptLines(ReadScriptTextFile(fileName))) text += line + QStringLiteral("\r\n");
    return text;
}

TSystem::TSystem(TScriptObjectHost &host) : TTavlenAutoObject(QStringLiteral("TSystem"))
{
    AddMethod(1, QStringLiteral("RunApplication"), {A::String, A::String},
              [&host](const QVariantList &a) { host.RunApplication(a[0].toString(), a[1].toString()); });
    AddProperty(2, QStringLiteral("ApplicationPath"), A::String, [] { return QVariant(WithSlash(AppPaths().ProgramDir)); });
    AddProperty(3, QStringLiteral("ScriptPath"), A::String, [] { return QVariant(WithSlash(AppPaths().ScriptsDir)); });
    // Only a regular file is removed. A folder or a missing name gives false without any attempt
    // to delete.
    AddFunction(4, QStringLiteral("DeleteFile"), {A::String}, A::Boolean, [](const QVariantList &a) {
        const QString name = a[0].toString();
        return QVariant(QFileInfo(name).isFile() && QFile::remove(name));
    });
    AddProperty(5, QStringLiteral("TempPath"), A::String, [] { return QVariant(WithSlash(QDir::tempPath())); });
    // The version is fixed at 2, and SupportVersion below answers true only for 1 and 2.
    AddProperty(7, QStringLiteral("ScriptingVersion"), A::Int32, [] { return QVariant(2); });
    AddFunction(8, QStringLiteral("SupportVersion"), {A::Int32}, A::Boolean, [](const QVariantList &a) {
        const int v = a[0].toInt();
        return QVariant(v == 1 || v == 2);
    });
    AddMethod(6, QStringLiteral("Beep"), {}, [&host](const QVariantList &) { host.Beep(); });
    // isFile makes a folder of that name count as not existing.
    AddFunction(9, QStringLiteral("FileExists"), {A::String}, A::Boolean,
                [](const QVariantList &a) { return QVariant(QFileInfo(a[0].toString()).isFile()); });
    AddFunction(10, QStringLiteral("FileToString"), {A::String}, A::String,
                [](const QVariantList &a) { return QVariant(FileToString(a[0].toString())); });
}

// ---------------------------------------------------------------------------------------------
// TColorDialog, TInputDialog, TDialogs

TColorDialog::TColorDialog(TScriptObjectHost &host) : TTavlenAutoObject(QStringLiteral("TColorDialog")), m_host(host)
{
    AddFunction(1, QStringLiteral("Execute"), {}, A::Boolean, [this](const QVariantList &) {
        // The host gets a copy, so a cancelled dialog leaves m_color as it was, whatever the host
        // wrote into its argument.
        int color = m_color;
        if (!m_host.PickColor(color)) return QVariant(false);
        m_color = color;
        return QVariant(true);
    });
    AddProperty(2, QStringLiteral("Color"), A::Int32, [this] { return QVariant(m_color); },
                [this](const QVariant &v) { m_color = v.toInt(); });
    AddFunction(3, QStringLiteral("GetColorAsHTML"), {}, A::String,
                [this](const QVariantList &) { return QVariant(GetColorAsHTML()); });
    AddMethod(4, QStringLiteral("SetColorFromHTML"), {A::String},
              [this](const QVariantList &a) { SetColorFromHTML(a[0].toString()); });
}

void TColorDialog::SetColorFromHTML(const QString &text)
{
    // Accepts "RRGGBB" or "#RRGGBB" only. A seven-character text that does not start with '#' is
    // refused with the same message.
    const QString bad = FormatMsg(msg::NotHTMLColor, {text});
    RaiseErrorIfTrue(text.size() != 6 && text.size() != 7, bad);
    RaiseErrorIfTrue(text.size() == 7 && text[0] != u'#', bad);
    const QString digits = text.right(6);
    // The text is red, green, blue; the colour value holds red in its low byte.
    const QString swapped = digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
    // "#FF8000" gives digits "FF8000", swapped to "0080FF", which is 0x0080FF = 33023, with red
    // 0xFF in the low byte.
    bool ok = false;
    const uint value = swapped.toUInt(&ok, 16);
    bool plain = true;
    // toUInt's own success flag is not the only test: every one of the six characters must also be
    // a digit or a letter a to f in either case.
    for (const QChar c : digits) plain = plain && (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    // The error shows the digits in their swapped order, after a "$".
    if (!ok || !plain) throw ETavlenError(FormatMsg(msg::NotValidInteger, {QStringLiteral("$") + swapped}));
    m_color = int(value);
}

QString TColorDialog::GetColorAsHTML() const
{
    // A negative value has its high bit set, so it is a system colour that the host turns into
    // red, green and blue. Any other value keeps its low 24 bits.
    const int rgb = m_color < 0 ? m_host.ResolveColor(m_color) : (m_color & 0xFFFFFF);
    // Red is printed first from the low byte, in lowercase hex. For example, 0x0080FF is printed
    // as "#ff8000".
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

TInputDialog::TInputDialog() : TTavlenAutoObject(QStringLiteral("TInputDialog"))
{
    AddFunction(1, QStringLiteral("Execute"), {A::String, A::String, A::String}, A::Boolean,
                [this](const QVariantList &a) {
                    // The third argument becomes Value before the prompt, so a cancelled prompt
                    // leaves Value at that default, not at its earlier content.
                    Value = a[2].toString();
                    QString entered = Value;
                    if (!Prompter().InputQuery(a[0].toString(), a[1].toString(), entered)) return QVariant(false);
                    Value = entered;
                    return QVariant(true);
                });
    AddProperty(4, QStringLiteral("Value"), A::String, [this] { return QVariant(Value); },
                [this](const QVariant &v) { Value = v.toString(); });
}

// Each sub-dialog is made once. Every read of ColorDialog or InputDialog hands out that same
// object, so Color and Value stay between reads.
TDialogs::TDialogs(TScriptObjectHost &host)
    : TTavlenAutoObject(QStringLiteral("TDialogs")), m_color(std::make_shared<TColorDialog>(host)),
      m_input(std::make_shared<TInputDialog>())
{
    AddMethod(1, QStringLiteral("ShowMessage"), {A::String},
              [](const QVariantList &a) { Prompter().ShowMessage(a[0].toString()); });
    AddProperty(3, QStringLiteral("ColorDialog"), A::Variant, [this] { return scriptvalue::Object(m_color); });
    AddProperty(5, QStringLiteral("InputDialog"), A::Variant, [this] { return scriptvalue::Object(m_input); });
}

// ---------------------------------------------------------------------------------------------
// THelp

THelp::THelp(TScriptObjectHost &host) : TTavlenAutoObject(QStringLiteral("THelp"))
{
    // Members 1 to 3 take their names from this table and pass their own number as the help kind,
    // with an empty topic. Each lambda captures kind by value.
    static const char *const names[] = {"HTMLHelpIndex", "HTMLHelpTOC", "HTMLHelpSearch"};
    for (int kind = 1; kind <= 3; ++kind)
        AddMethod(kind, QLatin1String(names[kind - 1]), {A::String},
                  [&host, kind](const QVariantList &a) { host.ShowHelp(kind, a[0].toString(), QString()); });
    AddMethod(4, QStringLiteral("HTMLHelpTopic"), {A::String, A::String},
              [&host](const QVariantList &a) { host.ShowHelp(4, a[0].toString(), a[1].toString()); });
}

// ---------------------------------------------------------------------------------------------
// TVariables, TConstants

TVariables::TVariables(TScriptingMemory &m) : TTavlenAutoObject(QStringLiteral("TVariables"))
{
    // Each member forwards to the memory, and the errors for duplicate or unknown names come from
    // TScriptingMemory.
    AddMethod(1, QStringLiteral("Clear"), {}, [&m](const QVariantList &) { m.ClearVariables(); });
    AddMethod(2, QStringLiteral("Define"), {A::String, A::String},
              [&m](const QVariantList &a) { m.NewVariable(a[0].toString(), a[1].toString()); });
    AddMethod(3, QStringLiteral("Delete"), {A::String}, [&m](const QVariantList &a) { m.DeleteVariable(a[0].toString()); });
    AddMethod(4, QStringLiteral("SetValue"), {A::String, A::String},
              [&m](const QVariantList &a) { m.SetVariable(a[0].toString(), a[1].toString()); });
    AddMethod(5, QStringLiteral("SaveToFile"), {A::String},
              [&m](const QVariantList &a) { m.VariablesSaveToFile(a[0].toString()); });
    AddMethod(6, QStringLiteral("LoadFromFile"), {A::String},
              [&m](const QVariantList &a) { m.VariablesLoadFromFile(a[0].toString()); });
    AddFunction(7, QStringLiteral("GetValue"), {A::String}, A::String,
                [&m](const QVariantList &a) { return QVariant(m.GetVariable(a[0].toString())); });
    AddFunction(8, QStringLiteral("IsDefined"), {A::String}, A::Boolean,
                [&m](const QVariantList &a) { return QVariant(m.IsVariableDefined(a[0].toString())); });
}

// Constants have no SetValue, so a value changes only through Delete followed by Define, or
// through loading a file.
TConstants::TConstants(TScriptingMemory &m) : TTavlenAutoObject(QStringLiteral("TConstants"))
{
    AddMethod(1, QStringLiteral("Clear"), {}, [&m](const QVariantList &) { m.ClearConstants(); });
    AddMethod(2, QStringLiteral("Define"), {A::String, A::String},
              [&m](const QVariantList &a) { m.NewConstant(a[0].toString(), a[1].toString()); });
    AddMethod(3, QStringLiteral("Delete"), {A::String}, [&m](const QVariantList &a) { m.DeleteConstant(a[0].toString()); });
    AddMethod(4, QStringLiteral("SaveToFile"), {A::String},
              [&m](const QVariantList &a) { m.ConstantsSaveToFile(a[0].toString()); });
    AddMethod(5, QStringLiteral("LoadFromFile"), {A::String},
              [&m](const QVariantList &a) { m.ConstantsLoadFromFile(a[0].toString()); });
    AddFunction(6, QStringLiteral("GetValue"), {A::String}, A::String,
                [&m](const QVariantList &a) { return QVariant(m.GetConstant(a[0].toString())); });
    AddFunction(8, QStringLiteral("IsDefined"), {A::String}, A::Boolean,
                [&m](const QVariantList &a) { return QVariant(m.IsConstantDefined(a[0].toString())); });
}

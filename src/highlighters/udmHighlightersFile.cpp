// The highlighter settings file Settings/<base>.mvk.
#include "highlighters/udmHighlighters.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "highlighters/uBinaryStream.h"
#include "highlighters/uSynSQLSyn.h"
#include "resources/uMessages.h"

#include <QFile>

namespace {
constexpr qint64 CurrentVersion = 9;

void readTriple(TBinaryReader &r, TColor &first, TColor &second, quint8 &style)
{
    first = TColor(r.ReadU32());
    second = TColor(r.ReadU32());
    style = r.ReadU8();
}
} // namespace

void TdmHighlighters::LoadFromFile(const QString &path)
{
    // The file's values land in the working copies, which start as the live settings: what the
    // file leaves out keeps its value, and a failure part-way changes nothing that is in force.
    DuplicateAll();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw ETavlenError(FormatMsg(msg::CannotOpenFile, {path, f.errorString()}));
    TBinaryReader r(f.readAll());
    f.close();
    if (r.ReadCountedString() != MvkHeader()) throw ETavlenError(Msg(msg::NotTavlenFileType));
    const qint64 version = r.ReadI64();
    // A file of a later edition has fields this one does not know where they are.
    if (version < 1 || version > CurrentVersion) throw ETavlenError(Msg(msg::UnsupportedVersion));
    const quint32 count = r.ReadU32();
    for (quint32 i = 0; i < count; ++i) {
        const QString component = r.ReadCountedString();
        TSynCustomHighlighter *h = FindComponent(component);
        if (!h) throw ETavlenError(Msg(msg::UnknownHighlighterInConfig));
        TMyHighlighter *e = nullptr;
        for (const auto &entry : m_list)
            if (entry->Highlighter() == h) e = entry.get();
        if (!e) throw ETavlenError(Msg(msg::UnsupportedHighlighter));
        e->Work.SmartHighlighting = r.ReadBool();
        const int a = h->AttributeCount();
        const quint32 attributes = r.ReadU32();
        for (quint32 k = 0; k < attributes; ++k) {
            const QString name = r.ReadCountedString();
            TColor fore, back;
            quint8 style;
            readTriple(r, fore, back, style);
            const int index = h->AttributeIndex(name);
            if (index >= 0) e->Colors[index] = {back, fore, style};
        }
        TColorEntry &selected = e->Colors[a];
        readTriple(r, selected.Foreground, selected.Background, selected.Style);
        TColorEntry &gutter = e->Colors[a + 1];
        readTriple(r, gutter.Foreground, gutter.Background, gutter.Style);
        if (version >= 7) {
            TColorEntry &error = e->Colors[a + 2];
            readTriple(r, error.Foreground, error.Background, error.Style);
        }
        THighlightRecord &w = e->Work;
        w.FilterName = r.ReadCountedString();
        const quint32 extensions = r.ReadU32();
        // Each extension takes at least five bytes.
        if (qint64(extensions) * 5 > qint64(r.Remaining())) throw ETavlenError(Msg(msg::FileEndsEarly));
        w.Extensions.clear();
        for (quint32 k = 0; k < extensions; ++k) {
            TExtensionRecord x;
            x.Mask = r.ReadCountedString();
            x.Register = r.ReadBool();
            w.Extensions.push_back(x);
        }
        w.CompileCommand = r.ReadCountedString();
        w.RunCommand = r.ReadCountedString();
        w.OpenFileAfterCompile = r.ReadBool();
        w.Autoload = r.ReadBool();
        w.FileToOpen = r.ReadCountedString();
        w.BeforeCompile = int(r.ReadU32());
        w.WorkingDirectory = int(r.ReadU32());
        w.SpecifiedFolder = r.ReadCountedString();
        if (version >= 6) w.CompileLogFile = r.ReadCountedString();
        const int commands = version >= 4 ? 6 : 2;
        for (int k = 0; k < commands; ++k) {
            TUserCommand &c = w.Commands[k];
            c.CommandLine = r.ReadCountedString();
            c.Description = r.ReadCountedString();
            c.InUse = r.ReadBool();
            c.Action = r.ReadU8();
            if (version >= 5) c.LogFile = r.ReadCountedString();
            if (version >= 9) c.WaitForEnd = r.ReadBool();
        }
        if (version >= 2 && h == SynSQLSyn()) {
            const int dialect = r.ReadU8();
            e->SQLDialect = dialect <= sqlMSSQL2K ? dialect : sqlStandard;
        }
        if (version >= 3 && version <= 7 && component.compare(QLatin1String("SynXMLSyn"), Qt::CaseInsensitive) == 0)
            r.ReadCountedString();
    }
    // Only a file read to its end takes effect.
    UpdateAll();
}

void TdmHighlighters::SaveToFile(const QString &path) const
{
    TBinaryWriter w;
    w.WriteCountedString(MvkHeader());
    w.WriteI64(CurrentVersion);
    w.WriteU32(quint32(m_list.size()));
    for (const auto &e : m_list) {
        const TSynCustomHighlighter *h = e->Highlighter();
        const THighlightRecord &r = e->Record();
        w.WriteCountedString(h->ComponentName());
        w.WriteBool(r.SmartHighlighting);
        w.WriteU32(quint32(h->AttributeCount()));
        for (const auto &a : h->Attributes()) {
            w.WriteCountedString(a.Name);
            w.WriteU32(quint32(a.Foreground));
            w.WriteU32(quint32(a.Background));
            w.WriteU8(a.Style);
        }
        w.WriteU32(quint32(r.SelectedFore));
        w.WriteU32(quint32(r.SelectedBack));
        w.WriteU8(r.SelectedStyle);
        w.WriteU32(quint32(r.GutterColor));
        w.WriteU32(quint32(r.RightEdgeColor));
        w.WriteU8(r.GutterStyle);
        w.WriteU32(quint32(r.ErrorLineFore));
        w.WriteU32(quint32(r.ErrorLineBack));
        w.WriteU8(r.ErrorLineStyle);
        w.WriteCountedString(r.FilterName);
        w.WriteU32(quint32(r.Extensions.size()));
        for (const auto &x : r.Extensions) {
            w.WriteCountedString(x.Mask);
            w.WriteBool(x.Register);
        }
        w.WriteCountedString(r.CompileCommand);
        w.WriteCountedString(r.RunCommand);
        w.WriteBool(r.OpenFileAfterCompile);
        w.WriteBool(r.Autoload);
        w.WriteCountedString(r.FileToOpen);
        w.WriteU32(quint32(r.BeforeCompile));
        w.WriteU32(quint32(r.WorkingDirectory));
        w.WriteCountedString(r.SpecifiedFolder);
        w.WriteCountedString(r.CompileLogFile);
        for (const auto &c : r.Commands) {
            w.WriteCountedString(c.CommandLine);
            w.WriteCountedString(c.Description);
            w.WriteBool(c.InUse);
            w.WriteU8(c.Action);
            w.WriteCountedString(c.LogFile);
            w.WriteBool(c.WaitForEnd);
        }
        if (h == SynSQLSyn()) w.WriteU8(quint8(SynSQLSyn()->SQLDialect()));
    }
    try {
        w.SaveToFile(path);
    } catch (const ETavlenError &e) {
        WriteLog(QStringLiteral("Settings in MVK file not saved: ") + e.Message());
        throw;
    }
    WriteLog(Msg(msg::MvkSavedLog));
}

#include "settings/uSettings.h"

#include "core/uLog.h"
#include "core/uUtils.h"
#include "settings/uProxyPassword.h"
#include "settings/uIniFile.h"

#include <algorithm>

TSettings &Settings()
{
    static TSettings settings;
    return settings;
}

TEditorRecord &EditorSettings()
{
    return Settings().Editor;
}

namespace {

// Reads and writes one section of the settings file with the file's value types.
class TSectionIO {
public:
    TSectionIO(TIniFile &ini, const char *section) : m_ini(ini), m_section(QLatin1String(section)) {}

    void Read(const char *key, bool &value) const { value = m_ini.ReadBool(m_section, QLatin1String(key), value); }
    void Read(const char *key, int &value) const { value = m_ini.ReadInteger(m_section, QLatin1String(key), value); }
    void Read(const char *key, QString &value) const
    {
        value = m_ini.ReadString(m_section, QLatin1String(key), value);
    }
    void ReadDateTime(const char *key, double &value) const
    {
        value = m_ini.ReadDateTime(m_section, QLatin1String(key), value);
    }
    void ReadClamped(const char *key, int &value, int low, int high) const
    {
        Read(key, value);
        value = MinMax(value, low, high);
    }
    // Count/<prefix><n> lists. Only keys that exist can hold an entry, so a huge Count costs nothing.
    QStringList ReadList(const char *prefix) const
    {
        const int count = std::min(m_ini.ReadInteger(m_section, QStringLiteral("Count"), 0),
                                   int(m_ini.ReadSection(m_section).size()));
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const QString v = m_ini.ReadString(m_section, QLatin1String(prefix) + QString::number(i), QString());
            if (!v.isEmpty()) out << v;
        }
        return out;
    }

    void Write(const char *key, bool value) const { m_ini.WriteBool(m_section, QLatin1String(key), value); }
    void Write(const char *key, int value) const { m_ini.WriteInteger(m_section, QLatin1String(key), value); }
    void Write(const char *key, const QString &value) const
    {
        m_ini.WriteString(m_section, QLatin1String(key), value);
    }
    void WriteDateTime(const char *key, double value) const
    {
        m_ini.WriteDateTime(m_section, QLatin1String(key), value);
    }
    void WriteList(const char *prefix, const QStringList &list) const
    {
        m_ini.WriteInteger(m_section, QStringLiteral("Count"), int(list.size()));
        for (int i = 0; i < list.size(); ++i)
            m_ini.WriteString(m_section, QLatin1String(prefix) + QString::number(i), list[i]);
    }
    void Delete(const char *key) const { m_ini.DeleteKey(m_section, QLatin1String(key)); }

private:
    TIniFile &m_ini;
    QString m_section;
};

QByteArray toolBarKey(const char *bar, const char *what)
{
    return QByteArray(bar) + what;
}

const QStringList &sortByNames()
{
    static const QStringList names = {QStringLiteral("Name"), QStringLiteral("Extension"), QStringLiteral("DateTime")};
    return names;
}

void readEditor(TIniFile &ini, TSettings &s)
{
    TEditorRecord &e = s.Editor;
    {
        const TSectionIO io(ini, "Gutter");
        io.Read("Autosize", e.Gutter.Autosize);
        io.Read("LeadingZeros", e.Gutter.LeadingZeros);
        io.Read("ShowLineNumbers", e.Gutter.ShowLineNumbers);
        io.Read("Visible", e.Gutter.Visible);
        io.Read("ZeroStart", e.Gutter.ZeroStart);
        io.Read("DigitCount", e.Gutter.DigitCount);
        io.Read("Color", e.Gutter.Color);
        io.Read("RightEdgeColor", e.Gutter.RightEdgeColor);
    }
    const TSectionIO io(ini, "Editor");
    io.Read("AutoIndent", e.Options.AutoIndent);
    io.Read("DragnDropEditing", e.Options.DragDropEditing);
    io.Read("HalfPageScroll", e.Options.HalfPageScroll);
    io.Read("SmartTabs", e.Options.SmartTabs);
    io.Read("InsertCaret", e.InsertCaret);
    io.Read("OverwriteCaret", e.OverwriteCaret);
    io.Read("CharsPerLine", e.RightEdge);
    io.Read("FontName", e.FontName);
    io.Read("FontSize", e.FontSize);
    io.Read("FontCharset", e.FontCharset);
    io.Read("SelectedBack", e.SelectedBack);
    io.Read("SelectedFore", e.SelectedFore);
    io.Read("DefaultBack", e.DefaultBack);
    io.Read("DefaultFore", e.DefaultFore);
    io.Read("FindAtCursor", s.FindAtCursor);
    io.ReadClamped("TabWidth", e.TabWidth, 1, 80);
    io.ReadClamped("MaxUndo", e.MaxUndo, 1, 65535);
    io.ReadClamped("MaxLeftChar", e.MaxLeftChar, 1024, 65535);
    io.Read("SimpleWordWrap", s.SimpleWordWrap);
    io.Read("GlobalBlock", s.GlobalBlock);
    io.Read("EnhancedHomeKey", e.EnhancedHomeKey);
    io.Read("AutosizeMaxLeftChar", e.AutosizeMaxLeftChar);
    io.Read("RulerVisible", e.RulerVisible);
    io.Read("LoadLastOpenedFilesAndProjects", s.LoadLastOpenedFilesAndProjects);
    io.Read("FullPathInReopenMenu", s.FullPathInReopenMenu);
    io.Read("DefaultLineEndFormat", s.DefaultLineEndFormat);

    TSectionIO(ini, "View").Read("SpecialChars", e.SpecialChars);
    e.Options.ShowSpecialChars = e.SpecialChars;
    {
        const TSectionIO cv(ini, "ClipboardViewer");
        cv.Read("MaxRecord", e.ClipboardViewer.MaxRecord);
        cv.Read("UseThisFeature", e.ClipboardViewer.UseThisFeature);
        cv.Read("AllowDuplicities", e.ClipboardViewer.AllowDuplicities);
        cv.Read("AcceptGlobalClipboard", e.ClipboardViewer.AcceptGlobalClipboard);
    }
    const TSectionIO pc(ini, "FilePageControl");
    pc.Read("Position", e.FilePageControl.Position);
    pc.Read("Multiline", e.FilePageControl.Multiline);
    pc.Read("Style", e.FilePageControl.Style);
    pc.Read("RaggedRight", e.FilePageControl.RaggedRight);
}

void readToolBars(TIniFile &ini, TSettings &s)
{
    const TSectionIO io(ini, "ToolBars");
    // Read in the order Help, Files, Compile, Edit, Search, then the database connections.
    for (int bar : {TToolBarsSettings::Help, TToolBarsSettings::Files, TToolBarsSettings::Compile,
                    TToolBarsSettings::Edit, TToolBarsSettings::Search}) {
        const char *name = TToolBarsSettings::Names[bar];
        TToolBarSettings &b = s.ToolBars.Bars[bar];
        io.Read(toolBarKey(name, "Top").constData(), b.Top);
        io.Read(toolBarKey(name, "Left").constData(), b.Left);
        io.Read(toolBarKey(name, "Visible").constData(), b.Visible);
    }
    io.Read("DBConnectionsTop", s.ToolBars.DBConnections.Top);
    io.Read("DBConnectionsLeft", s.ToolBars.DBConnections.Left);
    io.Read("DBConnectionsVisible", s.ToolBars.DBConnections.Visible);
    io.Read("DBConnectionsWidth", s.ToolBars.DBConnectionsWidth);
}

void readSortingAndLater(TIniFile &ini, TSettings &s)
{
    {
        const TSectionIO io(ini, "Bookmarks");
        for (int i = 0; i < 4; ++i) io.Read(("Widht" + QByteArray::number(i + 1)).constData(), s.BookmarkWidths[i]);
    }
    {
        const TSectionIO io(ini, "Sorting");
        TSortingRecord &r = s.Sorting;
        io.Read("SimpleSort", r.SimpleSort);
        io.Read("SimpleOrder", r.SimpleOrder);
        io.Read("SimpleCaseSens", r.SimpleCaseSens);
        io.Read("SimpleDeleteDupl", r.SimpleDeleteDupl);
        io.Read("PrimaryOrder", r.PrimaryOrder);
        io.Read("PrimaryBeginColumn", r.PrimaryBeginColumn);
        io.Read("PrimaryEndColumn", r.PrimaryEndColumn);
        io.Read("PrimaryCaseSens", r.PrimaryCaseSens);
        io.Read("SecondaryOrder", r.SecondaryOrder);
        io.Read("SecondaryBeginColumn", r.SecondaryBeginColumn);
        io.Read("SecondaryEndColumn", r.SecondaryEndColumn);
        io.Read("SecondaryCaseSens", r.SecondaryCaseSens);
        io.Read("ExtendedDeleteDupl", r.ExtendedDeleteDupl);
        io.Read("ExtendedUseSecondaryOrder", r.ExtendedUseSecondaryOrder);
    }
    {
        const TSectionIO io(ini, "Waiting");
        io.Read("Left", s.Waiting.Left);
        io.Read("Top", s.Waiting.Top);
        io.Read("Width", s.Waiting.Width);
        io.Read("Height", s.Waiting.Height);
    }
    TSectionIO(ini, "Templates").Read("ShowWritedTextInTemplatesList", s.ShowWritedTextInTemplatesList);
    {
        const TSectionIO io(ini, "System");
        io.Read("AskForProjReg", s.System.AskForProjReg);
        io.Read("LoadPluginsAutomatically", s.System.LoadPluginsAutomatically);
        io.Read("InsertIntoLastRecentlyUsed", s.System.InsertIntoLastRecentlyUsed);
        io.Read("DefaultAllFiles", s.System.DefaultAllFiles);
    }
    {
        const TSectionIO io(ini, "News");
        TNewsRecord &n = s.News;
        io.Read("Language", n.Language);
        io.Read("Interval", n.Interval);
        io.Read("LastShownNews", n.LastShownNews);
        io.ReadDateTime("LastSeen", n.LastSeen);
        io.Read("FirstTime", n.FirstTime);
        io.Read("WhenCheck", n.WhenCheck);
        io.Read("UseProxy", n.UseProxy);
        io.Read("ProxyServer", n.ProxyServer);
        io.Read("ProxyPort", n.ProxyPort);
        io.Read("ProxyUsername", n.ProxyUsername);
    }
    {
        const TSectionIO io(ini, "DBPlugins");
        TDBPluginRecord &d = s.DBPlugins;
        io.Read("DBSimpleTextSeparator", d.DBSimpleTextSeparator);
        io.Read("SGSimpleTextSeparator", d.SGSimpleTextSeparator);
        io.Read("DBSeparatorEOF", d.DBSeparatorEOF);
        io.Read("SGSeparatorEOF", d.SGSeparatorEOF);
        io.Read("ShowToolBar", d.ShowToolBar);
        io.Read("AutoCallUnExpand", d.AutoCallUnExpand);
        io.Read("DateTimeFormat", d.DateTimeFormat);
    }
    {
        // Held as 16 bits: -1 and 65535 both mean no default highlighter.
        int id = s.DefaultID == NoHighlighterID ? -1 : int(s.DefaultID);
        TSectionIO(ini, "Highlighting").Read("DefaultID", id);
        s.DefaultID = std::uint16_t(id);
    }
    {
        const TSectionIO io(ini, "ProjectTreeView");
        QString sortBy = s.ProjectTreeView.SortBy.isEmpty() ? QStringLiteral("Name") : s.ProjectTreeView.SortBy;
        io.Read("SortBy", sortBy);
        const qsizetype at = sortByNames().indexOf(sortBy);
        s.ProjectTreeView.SortBy = at >= 0 ? sortByNames()[at] : QString();
        int dir = s.ProjectTreeView.SortByAscDesc;
        io.Read("SortByAscDesc", dir);
        s.ProjectTreeView.SortByAscDesc = dir == 1 ? 1 : 0;
    }
    {
        const TSectionIO io(ini, "Internal");
        io.Read("WriteLog", s.Internal.WriteLog);
        io.Read("UnloadPlugins", s.Internal.UnloadPlugins);
    }
}

} // namespace

void ReadSettings(TIniFile &ini, TSettings &s)
{
    // One parse of the file for all the keys.
    ini.BeginUpdate();
    struct EndUpdate {
        TIniFile &ini;
        ~EndUpdate()
        {
            try {
                ini.EndUpdate(); // nothing was written: no file access
            } catch (...) {
            }
        }
    } endUpdate{ini};

    {
        const TSectionIO io(ini, "Main");
        io.Read("Top", s.Main.Top);
        io.Read("Left", s.Main.Left);
        io.Read("Width", s.Main.Width);
        io.Read("Height", s.Main.Height);
    }
    {
        const TSectionIO io(ini, "EnhancedWindow");
        io.Read("Height", s.EnhancedWindow.Height);
        io.Read("Visible", s.EnhancedWindow.Visible);
    }
    {
        const TSectionIO io(ini, "Main");
        io.Read("OneInstance", s.Main.OneInstance);
        io.Read("BeepWhenDone", s.Main.BeepWhenDone);
        io.Read("Maximized", s.Main.Maximized);
    }
    {
        const TSectionIO io(ini, "Files");
        s.FileHistory = io.ReadList("File");
    }
    s.LastOpened = TSectionIO(ini, "LastOpened").ReadList("File");
    s.LastOpenedFile = ini.ReadString(QStringLiteral("Files"), QStringLiteral("LastOpenedFile"), QString());
    {
        const TSectionIO io(ini, "LastOpenedProjects");
        s.RecentProjects = io.ReadList("ProjectFile");
        s.LastOpenedProject.clear();
        io.Read("LastOpenedProject", s.LastOpenedProject);
    }
    s.EncodingMode = 0;
    TSectionIO(ini, "Czech").Read("CodePage", s.EncodingMode);
    s.PendingEncodingMode = s.EncodingMode;
    s.MainFile.clear();
    TSectionIO(ini, "Compile").Read("MainFile", s.MainFile);
    readEditor(ini, s);
    readToolBars(ini, s);
    readSortingAndLater(ini, s);
}

void WriteSettings(TIniFile &ini, const TSettings &s, bool pluginsLoaded)
{
    ini.BeginUpdate();
    try {
        {
            const TSectionIO io(ini, "Main");
            io.Write("Maximized", s.Main.Maximized);
            // A maximized window keeps its last normal bounds in the file.
            if (!s.Main.Maximized) {
                io.Write("Top", s.Main.Top);
                io.Write("Left", s.Main.Left);
                io.Write("Width", s.Main.Width);
                io.Write("Height", s.Main.Height);
            }
            io.Write("OneInstance", s.Main.OneInstance);
            io.Write("BeepWhenDone", s.Main.BeepWhenDone);
        }
        {
            const TSectionIO io(ini, "EnhancedWindow");
            io.Write("Visible", s.EnhancedWindow.Visible);
            io.Write("Height", s.EnhancedWindow.Height);
        }
        TSectionIO(ini, "Czech").Write("CodePage", s.PendingEncodingMode);
        {
            const TSectionIO io(ini, "Files");
            io.WriteList("File", s.FileHistory);
            io.Write("LastOpenedFile", s.LastOpenedFile);
        }
        TSectionIO(ini, "LastOpened").WriteList("File", s.LastOpened);
        {
            const TSectionIO io(ini, "LastOpenedProjects");
            io.WriteList("ProjectFile", s.RecentProjects);
            io.Write("LastOpenedProject", s.LastOpenedProject);
        }
        TSectionIO(ini, "Compile").Write("MainFile", s.MainFile);
        const TEditorRecord &e = s.Editor;
        {
            const TSectionIO io(ini, "Gutter");
            io.Write("Autosize", e.Gutter.Autosize);
            io.Write("LeadingZeros", e.Gutter.LeadingZeros);
            io.Write("ShowLineNumbers", e.Gutter.ShowLineNumbers);
            io.Write("Visible", e.Gutter.Visible);
            io.Write("ZeroStart", e.Gutter.ZeroStart);
            io.Write("DigitCount", e.Gutter.DigitCount);
            io.Write("Color", e.Gutter.Color);
            io.Write("RightEdgeColor", e.Gutter.RightEdgeColor);
        }
        {
            const TSectionIO io(ini, "Editor");
            io.Write("AutoIndent", e.Options.AutoIndent);
            io.Write("DragnDropEditing", e.Options.DragDropEditing);
            io.Write("HalfPageScroll", e.Options.HalfPageScroll);
            io.Write("SmartTabs", e.Options.SmartTabs);
            io.Write("RulerVisible", e.RulerVisible);
            io.Write("InsertCaret", e.InsertCaret);
            io.Write("OverwriteCaret", e.OverwriteCaret);
            io.Write("CharsPerLine", e.RightEdge);
            io.Write("FontName", e.FontName);
            io.Write("FontSize", e.FontSize);
            io.Write("FontCharset", e.FontCharset);
            io.Write("SelectedBack", e.SelectedBack);
            io.Write("SelectedFore", e.SelectedFore);
            io.Write("DefaultBack", e.DefaultBack);
            io.Write("DefaultFore", e.DefaultFore);
            io.Write("FindAtCursor", s.FindAtCursor);
            io.Write("TabWidth", e.TabWidth);
            io.Write("MaxUndo", e.MaxUndo);
            io.Write("MaxLeftChar", e.MaxLeftChar);
            io.Write("GlobalBlock", s.GlobalBlock);
            io.Write("EnhancedHomeKey", e.EnhancedHomeKey);
            io.Write("AutosizeMaxLeftChar", e.AutosizeMaxLeftChar);
            io.Write("LoadLastOpenedFilesAndProjects", s.LoadLastOpenedFilesAndProjects);
            io.Write("FullPathInReopenMenu", s.FullPathInReopenMenu);
            io.Write("DefaultLineEndFormat", s.DefaultLineEndFormat);
        }
        {
            const TSectionIO io(ini, "ClipboardViewer");
            io.Write("MaxRecord", e.ClipboardViewer.MaxRecord);
            io.Write("UseThisFeature", e.ClipboardViewer.UseThisFeature);
            io.Write("AllowDuplicities", e.ClipboardViewer.AllowDuplicities);
            io.Write("AcceptGlobalClipboard", e.ClipboardViewer.AcceptGlobalClipboard);
        }
        {
            const TSectionIO io(ini, "FilePageControl");
            io.Write("Position", e.FilePageControl.Position);
            io.Write("Multiline", e.FilePageControl.Multiline);
            io.Write("Style", e.FilePageControl.Style);
            io.Write("RaggedRight", e.FilePageControl.RaggedRight);
        }
        {
            const TSectionIO io(ini, "ToolBars");
            for (int bar = 0; bar < TToolBarsSettings::Count; ++bar) {
                const char *name = TToolBarsSettings::Names[bar];
                const TToolBarSettings &b = s.ToolBars.Bars[bar];
                io.Write(toolBarKey(name, "Top").constData(), b.Top);
                io.Write(toolBarKey(name, "Left").constData(), b.Left);
                io.Write(toolBarKey(name, "Visible").constData(), b.Visible);
            }
            io.Write("DBConnectionsTop", s.ToolBars.DBConnections.Top);
            io.Write("DBConnectionsLeft", s.ToolBars.DBConnections.Left);
            // While the plug-ins show the database tool bar themselves, it is not the user's choice.
            io.Write("DBConnectionsVisible",
                     pluginsLoaded && s.DBPlugins.ShowToolBar ? false : s.ToolBars.DBConnections.Visible);
            io.Write("DBConnectionsWidth", s.ToolBars.DBConnectionsWidth);
        }
        {
            const TSectionIO io(ini, "Bookmarks");
            for (int i = 0; i < 4; ++i) io.Write(("Widht" + QByteArray::number(i + 1)).constData(), s.BookmarkWidths[i]);
        }
        TSectionIO(ini, "View").Write("SpecialChars", e.SpecialChars);
        {
            const TSectionIO io(ini, "Sorting");
            const TSortingRecord &r = s.Sorting;
            io.Write("SimpleSort", r.SimpleSort);
            io.Write("SimpleOrder", r.SimpleOrder);
            io.Write("SimpleCaseSens", r.SimpleCaseSens);
            io.Write("SimpleDeleteDupl", r.SimpleDeleteDupl);
            io.Write("PrimaryOrder", r.PrimaryOrder);
            io.Write("PrimaryBeginColumn", r.PrimaryBeginColumn);
            io.Write("PrimaryEndColumn", r.PrimaryEndColumn);
            io.Write("PrimaryCaseSens", r.PrimaryCaseSens);
            io.Write("SecondaryOrder", r.SecondaryOrder);
            io.Write("SecondaryBeginColumn", r.SecondaryBeginColumn);
            io.Write("SecondaryEndColumn", r.SecondaryEndColumn);
            io.Write("SecondaryCaseSens", r.SecondaryCaseSens);
            io.Write("ExtendedDeleteDupl", r.ExtendedDeleteDupl);
            io.Write("ExtendedUseSecondaryOrder", r.ExtendedUseSecondaryOrder);
        }
        {
            const TSectionIO io(ini, "Waiting");
            io.Write("Left", s.Waiting.Left);
            io.Write("Top", s.Waiting.Top);
            io.Write("Width", s.Waiting.Width);
            io.Write("Height", s.Waiting.Height);
        }
        TSectionIO(ini, "Templates").Write("ShowWritedTextInTemplatesList", s.ShowWritedTextInTemplatesList);
        {
            const TSectionIO io(ini, "System");
            io.Write("AskForProjReg", false); // the question comes once
            io.Write("LoadPluginsAutomatically", s.System.LoadPluginsAutomatically);
            io.Write("InsertIntoLastRecentlyUsed", s.System.InsertIntoLastRecentlyUsed);
            io.Write("DefaultAllFiles", s.System.DefaultAllFiles);
        }
        {
            const TSectionIO io(ini, "News");
            const TNewsRecord &n = s.News;
            io.Write("Language", n.Language);
            io.Write("Interval", n.Interval);
            io.Write("LastShownNews", n.LastShownNews);
            io.WriteDateTime("LastSeen", n.LastSeen);
            io.Write("FirstTime", n.FirstTime);
            io.Write("WhenCheck", n.WhenCheck);
            io.Write("UseProxy", n.UseProxy);
            io.Write("ProxyServer", n.ProxyServer);
            io.Write("ProxyPort", n.ProxyPort);
            io.Write("ProxyUsername", n.ProxyUsername);
            // The password lives in the desktop's secret store, never in this file.
            io.Delete("ProxyPassword");
        }
        {
            const TSectionIO io(ini, "DBPlugins");
            const TDBPluginRecord &d = s.DBPlugins;
            io.Write("DBSimpleTextSeparator", d.DBSimpleTextSeparator);
            io.Write("SGSimpleTextSeparator", d.SGSimpleTextSeparator);
            io.Write("DBSeparatorEOF", d.DBSeparatorEOF);
            io.Write("SGSeparatorEOF", d.SGSeparatorEOF);
            io.Write("ShowToolBar", d.ShowToolBar);
            io.Write("AutoCallUnExpand", d.AutoCallUnExpand);
            io.Write("DateTimeFormat", d.DateTimeFormat);
        }
        TSectionIO(ini, "Highlighting").Write("DefaultID", int(s.DefaultID));
        if (sortByNames().contains(s.ProjectTreeView.SortBy)) {
            const TSectionIO io(ini, "ProjectTreeView");
            io.Write("SortBy", s.ProjectTreeView.SortBy);
            io.Write("SortByAscDesc", s.ProjectTreeView.SortByAscDesc);
        }
    } catch (...) {
        // Nothing reaches the file unless every key could be set.
        ini.AbandonUpdate();
        throw;
    }
    ini.EndUpdate();
}

void ReadFromIniFile(const QString &fileName, TSettingsHost &host)
{
    TSettings &current = Settings();
    TSettings s; // every key with a fixed default starts from it
    // Keys whose default is the current state: the window's own, and those of windows that the
    // store keeps until they exist.
    s.Main = current.Main;
    s.EnhancedWindow = current.EnhancedWindow;
    s.ToolBars = current.ToolBars;
    s.BookmarkWidths = current.BookmarkWidths;
    host.CollectSettings(s);
    TIniFile ini(fileName);
    ReadSettings(ini, s);
    if (ini.ValueExists(QStringLiteral("News"), QStringLiteral("ProxyPassword")))
        ProxyPassword().TakeFromSettingsFile(ini.ReadString(QStringLiteral("News"), QStringLiteral("ProxyPassword"), QString()));
    current = s;
    host.ApplySettings(current);
}

void SaveToIniFile(const QString &fileName, TSettingsHost &host)
{
    struct LogAtEnd {
        ~LogAtEnd() { WriteLog(QStringLiteral("Settings in INI file saved.")); }
    } logAtEnd;
    TSettings &s = Settings();
    host.CollectSettings(s);
    // The password goes to the secret store whether or not the file can be written.
    struct PasswordAtEnd {
        ~PasswordAtEnd()
        {
            try {
                ProxyPassword().Save();
            } catch (...) {
            }
        }
    } passwordAtEnd;
    TIniFile ini(fileName);
    WriteSettings(ini, s, host.PluginsLoaded());
}

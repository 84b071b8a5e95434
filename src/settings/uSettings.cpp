#include "settings/uSettings.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "encoding/uFileText.h"
#include "settings/uProxyPassword.h"
#include "settings/uIniFile.h"
#include "settings/uIniTransfer.h"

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

const QStringList &sortByNames()
{
    static const QStringList names = {QStringLiteral("Name"), QStringLiteral("Extension"), QStringLiteral("DateTime")};
    return names;
}

void transferMain(TIniTransfer &io, TSettings &s)
{
    TMainWindowSettings &m = s.Main;
    io.Value("Main", "Maximized", m.Maximized);
    // A maximized window keeps its last normal bounds in the file.
    if (io.IsReading() || !m.Maximized) {
        io.Value("Main", "Top", m.Top);
        io.Value("Main", "Left", m.Left);
        io.Value("Main", "Width", m.Width);
        io.Value("Main", "Height", m.Height);
    }
    io.Value("Main", "OneInstance", m.OneInstance);
    io.Value("Main", "BeepWhenDone", m.BeepWhenDone);
    io.Value("EnhancedWindow", "Visible", s.EnhancedWindow.Visible);
    io.Value("EnhancedWindow", "Height", s.EnhancedWindow.Height);
    // A code page chosen in the settings dialog takes effect at the next start: the file holds the
    // chosen one, and at start it is the one in force. A file that has none yet (a first start)
    // gets the one of the system's text encoding: UTF-8 on a UTF-8 desktop.
    io.Value("Czech", "CodePage", io.IsReading() ? s.EncodingMode : s.PendingEncodingMode, SystemEncodingMode());
    if (io.IsReading()) s.PendingEncodingMode = s.EncodingMode;
}

void transferFiles(TIniTransfer &io, TSettings &s)
{
    io.List("Files", "File", s.FileHistory);
    io.Value("Files", "LastOpenedFile", s.LastOpenedFile, QString());
    io.List("LastOpened", "File", s.LastOpened);
    io.List("LastOpenedProjects", "ProjectFile", s.RecentProjects);
    io.Value("LastOpenedProjects", "LastOpenedProject", s.LastOpenedProject, QString());
    io.Value("Compile", "MainFile", s.MainFile, QString());
}

void transferEditor(TIniTransfer &io, TSettings &s)
{
    TEditorRecord &e = s.Editor;
    TGutterSettings &g = e.Gutter;
    io.Value("Gutter", "Autosize", g.Autosize);
    io.Value("Gutter", "LeadingZeros", g.LeadingZeros);
    io.Value("Gutter", "ShowLineNumbers", g.ShowLineNumbers);
    io.Value("Gutter", "Visible", g.Visible);
    io.Value("Gutter", "ZeroStart", g.ZeroStart);
    io.Value("Gutter", "DigitCount", g.DigitCount);
    io.Value("Gutter", "Color", g.Color);
    io.Value("Gutter", "RightEdgeColor", g.RightEdgeColor);

    io.Value("Editor", "AutoIndent", e.Options.AutoIndent);
    io.Value("Editor", "DragnDropEditing", e.Options.DragDropEditing);
    io.Value("Editor", "HalfPageScroll", e.Options.HalfPageScroll);
    io.Value("Editor", "SmartTabs", e.Options.SmartTabs);
    io.Value("Editor", "RulerVisible", e.RulerVisible);
    io.Value("Editor", "InsertCaret", e.InsertCaret);
    io.Value("Editor", "OverwriteCaret", e.OverwriteCaret);
    io.Value("Editor", "CharsPerLine", e.RightEdge);
    io.Value("Editor", "FontName", e.FontName);
    io.Value("Editor", "FontSize", e.FontSize);
    io.Value("Editor", "FontCharset", e.FontCharset);
    io.Value("Editor", "SelectedBack", e.SelectedBack);
    io.Value("Editor", "SelectedFore", e.SelectedFore);
    io.Value("Editor", "DefaultBack", e.DefaultBack);
    io.Value("Editor", "DefaultFore", e.DefaultFore);
    io.Value("Editor", "FindAtCursor", s.FindAtCursor);
    io.Clamped("Editor", "TabWidth", e.TabWidth, 1, 80);
    io.Clamped("Editor", "MaxUndo", e.MaxUndo, 1, 65535);
    io.Clamped("Editor", "MaxLeftChar", e.MaxLeftChar, 1024, 65535);
    io.ReadOnly("Editor", "SimpleWordWrap", s.SimpleWordWrap);
    io.Value("Editor", "GlobalBlock", s.GlobalBlock);
    io.Value("Editor", "EnhancedHomeKey", e.EnhancedHomeKey);
    io.Value("Editor", "AutosizeMaxLeftChar", e.AutosizeMaxLeftChar);
    io.Value("Editor", "LoadLastOpenedFilesAndProjects", s.LoadLastOpenedFilesAndProjects);
    io.Value("Editor", "FullPathInReopenMenu", s.FullPathInReopenMenu);
    io.Value("Editor", "DefaultLineEndFormat", s.DefaultLineEndFormat);
    io.Value("Editor", "NewUtf8FilesWithBom", s.NewUtf8FilesWithBom);

    TClipboardViewerSettings &cv = e.ClipboardViewer;
    io.Value("ClipboardViewer", "MaxRecord", cv.MaxRecord);
    io.Value("ClipboardViewer", "UseThisFeature", cv.UseThisFeature);
    io.Value("ClipboardViewer", "AllowDuplicities", cv.AllowDuplicities);
    io.Value("ClipboardViewer", "AcceptGlobalClipboard", cv.AcceptGlobalClipboard);

    TFilePageControlSettings &pc = e.FilePageControl;
    io.Value("FilePageControl", "Position", pc.Position);
    io.Value("FilePageControl", "Multiline", pc.Multiline);
    io.Value("FilePageControl", "Style", pc.Style);
    io.Value("FilePageControl", "RaggedRight", pc.RaggedRight);
}

void transferToolBars(TIniTransfer &io, TSettings &s, bool pluginsLoaded)
{
    TToolBarsSettings &t = s.ToolBars;
    for (int bar = 0; bar < TToolBarsSettings::Count; ++bar) {
        const QByteArray name = TToolBarsSettings::Names[bar];
        io.Value("ToolBars", (name + "Top").constData(), t.Bars[bar].Top);
        io.Value("ToolBars", (name + "Left").constData(), t.Bars[bar].Left);
        io.Value("ToolBars", (name + "Visible").constData(), t.Bars[bar].Visible);
    }
    io.Value("ToolBars", "DBConnectionsTop", t.DBConnections.Top);
    io.Value("ToolBars", "DBConnectionsLeft", t.DBConnections.Left);
    // While the plug-ins show the database tool bar themselves, it is not the user's choice.
    io.WrittenAs("ToolBars", "DBConnectionsVisible", t.DBConnections.Visible,
                 pluginsLoaded && s.DBPlugins.ShowToolBar ? false : t.DBConnections.Visible);
    io.Value("ToolBars", "DBConnectionsWidth", t.DBConnectionsWidth);

    // The bookmark column keys keep their historical spelling.
    for (int i = 0; i < int(s.BookmarkWidths.size()); ++i)
        io.Value("Bookmarks", ("Widht" + QByteArray::number(i + 1)).constData(), s.BookmarkWidths[i]);

    io.Value("View", "SpecialChars", s.Editor.SpecialChars);
    if (io.IsReading()) s.Editor.Options.ShowSpecialChars = s.Editor.SpecialChars;
}

void transferSortingAndWaiting(TIniTransfer &io, TSettings &s)
{
    TSortingRecord &r = s.Sorting;
    io.Value("Sorting", "SimpleSort", r.SimpleSort);
    io.Value("Sorting", "SimpleOrder", r.SimpleOrder);
    io.Value("Sorting", "SimpleCaseSens", r.SimpleCaseSens);
    io.Value("Sorting", "SimpleDeleteDupl", r.SimpleDeleteDupl);
    io.Value("Sorting", "PrimaryOrder", r.PrimaryOrder);
    io.Value("Sorting", "PrimaryBeginColumn", r.PrimaryBeginColumn);
    io.Value("Sorting", "PrimaryEndColumn", r.PrimaryEndColumn);
    io.Value("Sorting", "PrimaryCaseSens", r.PrimaryCaseSens);
    io.Value("Sorting", "SecondaryOrder", r.SecondaryOrder);
    io.Value("Sorting", "SecondaryBeginColumn", r.SecondaryBeginColumn);
    io.Value("Sorting", "SecondaryEndColumn", r.SecondaryEndColumn);
    io.Value("Sorting", "SecondaryCaseSens", r.SecondaryCaseSens);
    io.Value("Sorting", "ExtendedDeleteDupl", r.ExtendedDeleteDupl);
    io.Value("Sorting", "ExtendedUseSecondaryOrder", r.ExtendedUseSecondaryOrder);

    io.Value("Waiting", "Left", s.Waiting.Left);
    io.Value("Waiting", "Top", s.Waiting.Top);
    io.Value("Waiting", "Width", s.Waiting.Width);
    io.Value("Waiting", "Height", s.Waiting.Height);

    io.Value("Templates", "ShowWritedTextInTemplatesList", s.ShowWritedTextInTemplatesList);
}

void transferSystemAndLater(TIniTransfer &io, TSettings &s)
{
    TSystemSettings &y = s.System;
    io.WrittenAs("System", "AskForProjReg", y.AskForProjReg, false); // the question comes once
    io.Value("System", "LoadPluginsAutomatically", y.LoadPluginsAutomatically);
    io.Value("System", "InsertIntoLastRecentlyUsed", y.InsertIntoLastRecentlyUsed);
    io.Value("System", "DefaultAllFiles", y.DefaultAllFiles);

    TNewsRecord &n = s.News;
    io.Value("News", "Language", n.Language);
    io.Value("News", "Interval", n.Interval);
    io.Value("News", "LastShownNews", n.LastShownNews);
    io.DateTime("News", "LastSeen", n.LastSeen);
    io.Value("News", "FirstTime", n.FirstTime);
    io.Value("News", "WhenCheck", n.WhenCheck);
    io.Value("News", "UseProxy", n.UseProxy);
    io.Value("News", "ProxyServer", n.ProxyServer);
    io.Value("News", "ProxyPort", n.ProxyPort);
    io.Value("News", "ProxyUsername", n.ProxyUsername);
    io.Value("News", "BaseUrl", n.BaseUrl);
    // The password lives in the desktop's secret store, never in this file.
    io.Removed("News", "ProxyPassword");

    TDBPluginRecord &d = s.DBPlugins;
    io.Value("DBPlugins", "DBSimpleTextSeparator", d.DBSimpleTextSeparator);
    io.Value("DBPlugins", "SGSimpleTextSeparator", d.SGSimpleTextSeparator);
    io.Value("DBPlugins", "DBSeparatorEOF", d.DBSeparatorEOF);
    io.Value("DBPlugins", "SGSeparatorEOF", d.SGSeparatorEOF);
    io.Value("DBPlugins", "ShowToolBar", d.ShowToolBar);
    io.Value("DBPlugins", "AutoCallUnExpand", d.AutoCallUnExpand);
    io.Value("DBPlugins", "DateTimeFormat", d.DateTimeFormat);

    // Held as 16 bits: -1 and 65535 both mean no default highlighter.
    io.Value("Highlighting", "DefaultID", s.DefaultID);

    // With no sort command checked the section is left as it is.
    TProjectTreeViewSettings &p = s.ProjectTreeView;
    if (io.IsReading() || sortByNames().contains(p.SortBy)) {
        io.OneOf("ProjectTreeView", "SortBy", p.SortBy, sortByNames());
        io.OneOf("ProjectTreeView", "SortByAscDesc", p.SortByAscDesc, {0, 1});
    }

    io.ReadOnly("Internal", "WriteLog", s.Internal.WriteLog);
    io.ReadOnly("Internal", "UnloadPlugins", s.Internal.UnloadPlugins);
}

// Every key of the settings file, section by section in the order a new file has them.
// `pluginsLoaded` matters only when writing.
void transferSettings(TIniTransfer &io, TSettings &s, bool pluginsLoaded)
{
    transferMain(io, s);
    transferFiles(io, s);
    transferEditor(io, s);
    transferToolBars(io, s, pluginsLoaded);
    transferSortingAndWaiting(io, s);
    transferSystemAndLater(io, s);
}

// One update of the file around the transfer: one parse for every read, one atomic write for
// every write; nothing reaches the file unless every key could be set.
void transferInOneUpdate(TIniFile &ini, TIniTransfer::TMode mode, TSettings &s, bool pluginsLoaded)
{
    ini.BeginUpdate();
    try {
        TIniTransfer io(ini, mode);
        transferSettings(io, s, pluginsLoaded);
    } catch (...) {
        ini.AbandonUpdate();
        throw;
    }
    ini.EndUpdate();
}

} // namespace

void ReadSettings(TIniFile &ini, TSettings &s)
{
    transferInOneUpdate(ini, TIniTransfer::Reading, s, false);
}

void WriteSettings(TIniFile &ini, const TSettings &s, bool pluginsLoaded)
{
    TSettings written = s; // the transfer takes its fields by reference
    transferInOneUpdate(ini, TIniTransfer::Writing, written, pluginsLoaded);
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
            // A destructor lets nothing escape; the store logs its own failures, this the rest.
            try {
                ProxyPassword().Save();
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("Proxy password not stored: ") + ExceptionMessage(e));
            } catch (...) {
                WriteLog(QStringLiteral("Proxy password not stored."));
            }
        }
    } passwordAtEnd;
    TIniFile ini(fileName);
    WriteSettings(ini, s, host.PluginsLoaded());
}

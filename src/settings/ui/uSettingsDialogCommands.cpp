#include "settings/ui/uSettingsDialogCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uWindowServices.h"
#include "core/uPrompter.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"
#include "settings/uSettings.h"
#include "settings/ui/ufrmExtSettings.h"
#include "settings/ui/ufrmSettings.h"
#include "ui/uActionList.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

TSettingsDialogCommands::TSettingsDialogCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("SettingsDialogCommands"));
    TActionList &list = window.Actions();
    const QString cat = Msg(msg::CatSettings);
    actSettings = &list.Add(QStringLiteral("actSettings"), Msg(msg::ActSettings), cat)
                       .SetHint(Msg(msg::ActSettingsHint))
                       .OnExecute([this](TAction &) { ShowSettings(-1); });
    actExtensionsSettings = &list.Add(QStringLiteral("actExtensionsSettings"), Msg(msg::ActExtensionsSettings), cat)
                                 .SetHint(Msg(msg::ActExtensionsSettingsHint))
                                 .OnExecute([this](TAction &) { actExtensionsSettingsExecute(); });
    actChangeFontDialog = &list.Add(QStringLiteral("actChangeFontDialog"), Msg(msg::ActChangeFontDialog), cat)
                               .SetHint(Msg(msg::ActChangeFontDialogHint))
                               .OnExecute([this](TAction &) { actChangeFontDialogExecute(); });
    // Above "Save settings now", which the window put there first.
    QMenu *menu = window.Menu(TMainMenu::Settings);
    QAction *first = menu->actions().value(0);
    menu->insertActions(first, {actSettings, actExtensionsSettings, actChangeFontDialog});
    if (first) menu->insertSeparator(first);
}

void TSettingsDialogCommands::ShowSettings(int page)
{
    TSettingsDialogHooks hooks;
    for (const auto &e : dmHighlighters()->List()) hooks.Languages.append({e->LanguageName(), e->ID()});
    hooks.Applied = [this] { SettingsApplied(); };
    hooks.RegisterContextMenu = Targets.RegisterContextMenu;
    hooks.RegisterProjectExtension = Targets.RegisterProjectExtension;
    hooks.Help = Targets.Help;
    TfrmSettings dialog(std::move(hooks), m_window.Window());
    if (page == 0) dialog.SetActiveNode(Msg(msg::NodeNews));
    dialog.exec();
}

void TSettingsDialogCommands::SettingsApplied()
{
    m_documents.ApplyEditorSettingsToAll();
    m_documents.ApplyTabSettings();
    if (Targets.ClipboardSettings) Targets.ClipboardSettings();
}

void TSettingsDialogCommands::actExtensionsSettingsExecute()
{
    TdmHighlighters *dm = dmHighlighters();
    int language = 0;
    if (TDocument *d = m_documents.ActiveDocument())
        if (d->Highlighter()) language = std::max(0, dm->IndexOf(d->Highlighter()));
    TExtSettingsHooks hooks;
    // Applying the working copies tells the highlighter commands, which repaint the documents and
    // rebuild the file-dialog filters.
    hooks.RegisterExtensions = Targets.RegisterExtensions;
    hooks.Help = Targets.Help;
    {
        TfrmExtSettings dialog(*dm, language, std::move(hooks), m_window.Window());
        dialog.exec();
    }
    if (Targets.AfterExtensions) Targets.AfterExtensions();
}

void TSettingsDialogCommands::actChangeFontDialogExecute()
{
    TEditorRecord &s = EditorSettings();
    TFontChoice font;
    font.Family = s.FontName;
    font.Size = s.FontSize;
    if (!Prompter().ChooseFont(Msg(msg::FontDialogCaption), font)) return;
    s.FontName = font.Family;
    s.FontCharset = 1;
    // Every document and its gutter take the font; the ruler and the ASCII table follow the signal.
    m_documents.SetEditorFontSize(font.Size);
    if (QWidget *ruler = m_window.RulerBar()) ruler->update();
}

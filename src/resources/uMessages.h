#pragma once
// The message table: every text the program shows to its user lives in one of the headers under
// messages/, one per subsystem, as UTF-8 literals. Code shows them through Msg(...), which makes
// the QString once. Texts with "%s"/"%d" are formatted with FormatMsg(...).
#include <QString>
#include <QStringList>
#include <QVariantList>

// The text of a message table entry.
inline QString Msg(const char *utf8) { return QString::fromUtf8(utf8); }

// Delphi-style Format for the table's texts: %s, %d, %x, %%, and %2.2d style widths.
QString FormatMsg(const char *utf8, const QVariantList &args);


#include "resources/messages/msgApp.h"
#include "resources/messages/msgDocuments.h"
#include "resources/messages/msgTextTools.h"
#include "resources/messages/msgWorkspace.h"
#include "resources/messages/msgSettings.h"
#include "resources/messages/msgProjects.h"
#include "resources/messages/msgEncoding.h"
#include "resources/messages/msgScripting.h"
#include "resources/messages/msgScriptObjects.h"
#include "resources/messages/msgFiles.h"
#include "resources/messages/msgHighlighters.h"
#include "resources/messages/msgHighlighterCommands.h"
#include "resources/messages/msgTemplates.h"
#include "resources/messages/msgTools.h"
#include "resources/messages/msgRecovery.h"
#include "resources/messages/msgSearch.h"
#include "resources/messages/msgSortLines.h"
#include "resources/messages/msgClipboard.h"
#include "resources/messages/msgPrinting.h"
#include "resources/messages/msgNews.h"
#include "resources/messages/msgAbout.h"
#include "resources/messages/msgPlugins.h"
#include "resources/messages/msgSettingsDialogs.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgDesktop.h"

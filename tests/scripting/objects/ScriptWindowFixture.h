#pragma once
// The main window with scripting started, and helpers that run a script in either language and
// read what it left in Variables or the error it reported.
#include "app/uDocuments.h"
#include "scripting/ui/uScriptCommands.h"
#include "support/MainWindowFixture.h"

#include <QString>
#include <QTabWidget>

enum class TLang { VB, JS };

class ScriptWindowFixture : public MainWindowFixture {
protected:
    TScriptCommands &Scripts() { return *ScriptCommands(); }
    TScriptingMemory &Memory() { return Scripts().Memory(); }

    // Writes Scripts/<name> and returns its full path.
    QString WriteScript(const QString &name, const QString &text)
    {
        Dir.Write(QStringLiteral("Scripts/") + name, text.toUtf8());
        return Dir.File(QStringLiteral("Scripts/") + name);
    }
    // Runs Main of a script whose body (in the language) sets the variable r; returns r, or
    // "error: <description>" when the run reported an error.
    QString Run(TLang lang, const QString &body)
    {
        Memory().ClearVariables();
        Prompts->Clear();
        const QString text = lang == TLang::VB
                                 ? QStringLiteral("Sub Main\r\nDim r\r\n") + body + QStringLiteral("\r\nVariables.Define \"r\", r\r\nEnd Sub\r\n")
                                 : QStringLiteral("function Main() {\r\nvar r;\r\n") + body + QStringLiteral("\r\nVariables.Define(\"r\", r);\r\n}\r\n");
        const QString file = WriteScript(lang == TLang::VB ? QStringLiteral("case.vbs") : QStringLiteral("case.js"), text);
        if (Scripts().RunScript(file, QStringLiteral("Main")) && Memory().IsVariableDefined(QStringLiteral("r")))
            return Memory().GetVariable(QStringLiteral("r"));
        return QStringLiteral("error: ") + ErrorDescription();
    }
    // The description of the last script error shown.
    QString ErrorDescription()
    {
        const QStringList messages = Prompts->Messages();
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            const qsizetype at = messages[i].indexOf(QStringLiteral("Description: "));
            if (at < 0) continue;
            const qsizetype end = messages[i].indexOf(QStringLiteral("\r\n"), at);
            return messages[i].mid(at + 13, end - at - 13);
        }
        return messages.isEmpty() ? QString() : messages.last();
    }
    // Makes a document current again (a script error opens the script file and jumps there).
    using MainWindowFixture::Activate;
    void Activate(TEnhancedSynEdit *edit)
    {
        TDocuments &docs = *Documents();
        docs.Activate(docs.DocumentOf(edit));
    }
    // A new document with the text, made current.
    TEnhancedSynEdit *NewDocument(const QString &text)
    {
        Documents()->NewFile();
        TEnhancedSynEdit *edit = Documents()->ActiveEditor();
        edit->SetText(text);
        return edit;
    }
};

#pragma once
// The template command on one edit control: the word before the caret, the choice of a template,
// its inputs, the variables, and the insertion of the laid-out text as one undoable step.
#include <QString>
#include <QStringList>

class QWidget;
class TEnhancedSynEdit;
struct TTemplate;
class TTemplateSet;
struct TTemplateValues;

// The word that selects a template: none with a selection or with the caret inside a word, else
// the identifier characters before the caret.
QString TemplateWordOf(const TEnhancedSynEdit &edit);

// Asks for the inputs the text uses: the input box for %INPUT%, the "Template's Inputs" dialog
// with one field per numbered input used (labelled with the template's descriptions). False when
// one of them is cancelled.
bool AskTemplateInputs(const TTemplate &t, TTemplateValues &values, QWidget *parent);

// Replaces the Word before the caret by the laid-out Text: continuation lines indented to the
// column where the word starts, the caret on the first "|" of the text (or after the text).
void ExecuteCompletion(const QString &word, const QString &text, TEnhancedSynEdit &edit);

// The whole command: chooses a template of the set for the word at the caret, asks its inputs,
// replaces its variables (the user's are Variables; the document's file is FileName) and puts it
// in place of the word or of the selection, as one undoable step. Nothing changes when the user
// cancels anything.
void ProcessTemplate(TEnhancedSynEdit &edit, const TTemplateSet &set, const QString &fileName,
                     const QStringList &variables, QWidget *parent);

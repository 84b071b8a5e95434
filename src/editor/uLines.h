#pragma once
// The text of an edit control as a list of lines, read and written live on the control's
// document. Lines are counted from 0 here, as in a string list; a line never holds its break.
#include "editor/uSynEditTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QsciScintillaBase;

class TLines {
public:
    explicit TLines(QsciScintillaBase *editor) : m_editor(editor) {}

    // The number of lines; 0 for an empty document. A break at the very end of the document
    // shows as a last empty line, as in the control.
    int Count() const;
    // Line Index (0-based) without its break; throws ETavlenError for an index out of range.
    QString Get(int index) const;
    QString operator[](int index) const { return Get(index); }
    // Replaces line Index (one undoable step).
    void Put(int index, const QString &text);
    void Add(const QString &text) { Insert(Count(), text); }
    // Inserts a line before Index (Index == Count appends).
    void Insert(int index, const QString &text);
    void Delete(int index);
    void Clear();
    // Every line followed by CR LF.
    QString Text() const;
    // Splits at CR LF, CR or LF (a break at the very end makes no empty last line) and joins the
    // lines with the document's own break; one undoable step.
    void SetText(const QString &text);
    QStringList ToStringList() const;
    // Replaces the whole text by lines joined with the document's break, as a freshly loaded
    // document: no undo history, not modified. The fast way for whole files.
    void LoadLines(const QStringList &lines);
    // The lines joined by a break, without one after the last line (the text a file gets).
    QString JoinedText(const QString &lineBreak) const;

    // The parser state stored per line (0 when never set).
    int GetRange(int index) const;
    void SetRange(int index, int state);

    // 0 Windows (CR LF), 1 Unix (LF), 2 Macintosh (CR). Setting it converts the breaks already in
    // the text (an undoable change) and makes new breaks of that kind.
    int LineBreakStyle() const;
    // The style of new breaks; `convert` also converts the breaks of the text to it.
    void SetLineBreakStyle(int style, bool convert = true);
    // The break of the style: "\r\n", "\n" or "\r".
    static QByteArray LineBreak(int style);

    // Splits text at CR LF, CR or LF; a break at the very end makes no empty last line.
    static QStringList SplitText(const QString &text);

private:
    void checkIndex(int index, int count) const;
    void replaceRange(long start, long end, const QByteArray &utf8);
    QsciScintillaBase *m_editor;
};

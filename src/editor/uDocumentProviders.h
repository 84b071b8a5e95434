#pragma once
// What the documents and the files ask other parts of the program, as small interfaces that those
// parts implement and hand over with a setter: the highlighters (which one a document gets, the
// dialogs' filters), the open project (whether there is one, saving and closing it) and the
// desktop's file properties window. Without a provider the documents behave as without that
// part: no highlighting, no project, our own properties window.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDocument;
class TEnhancedSynEdit;

// One entry of the open and save dialogs' filter list: a highlighter's default filter.
struct TDialogFilterEntry {
    QString Filter;    // "Pascal files (*.pas;*.pp)|*.pas;*.pp"
    QStringList Masks; // "*.pas", "*.pp"
};

class THighlighterProvider {
public:
    virtual ~THighlighterProvider() = default;
    // Chooses and applies a highlighter for a new document (by its file name, or for an untitled
    // one by the registry index, -1 for the default highlighter); returns its icon, -1 for none.
    virtual int AssignHighlighter(TDocument &document, TEnhancedSynEdit *edit, const QString &fileName,
                                  int index) = 0;
    // After Save As: the highlighter the new name gives.
    virtual void ChooseHighlighterForFile(TDocument &document, TEnhancedSynEdit *edit, const QString &fileName) = 0;
    // The registry index of a document's highlighter (-1 for none).
    virtual int HighlighterIndexOf(const TDocument &document) const = 0;
    // The language names in registry order (the enhanced-new list).
    virtual QStringList HighlighterNames() const = 0;
    // The dialogs' filters in registry order.
    virtual QList<TDialogFilterEntry> FilterEntries() const = 0;
};

class TProjectProvider {
public:
    virtual ~TProjectProvider() = default;
    virtual bool IsOpen() const = 0;
    virtual bool IsModified() const = 0;
    // The open project's word-wrap setting, which wins over the global one (none: no project).
    virtual std::optional<bool> WordWrap() const = 0;
    // Saves the project with a save mode; false when the user cancelled.
    virtual bool Save(int saveMode) = 0;
    // Closes the project (asking); false when the user cancelled.
    virtual bool Close() = 0;
    // Destroys the group's projects after every document was closed.
    virtual void DestroyAll() = 0;
};

class TFilePropertiesViewer {
public:
    virtual ~TFilePropertiesViewer() = default;
    // Opens the desktop's properties window of a file; false when there is none.
    virtual bool ShowProperties(const QString &fileName) = 0;
};

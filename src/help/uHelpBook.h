#pragma once
// The help as the runner reads it: one folder of HTML pages in UTF-8 whose main page is the table
// of contents. Topics are names of pages in that folder; anything that would leave it is refused.
#include <QString>
#include <QStringList>
#include <QVector>

struct THelpPage {
    QString FileName; // the name inside the help folder
    QString Title;    // the page's <title>, or its file name without one
};

class THelpBook {
public:
    // HelpFile: the main page; its folder is the help folder.
    explicit THelpBook(const QString &helpFile);

    QString HelpFile() const { return m_helpFile; }
    QString Folder() const { return m_folder; }
    bool Exists() const;

    // The absolute path of a topic ("Historie.htm", "Historie.htm#2020"), or empty when the topic
    // is absolute, climbs out of the folder, names a sub-folder or does not exist.
    QString ResolveTopic(const QString &topic) const;
    // Whether an absolute path lies inside the help folder.
    bool Contains(const QString &path) const;

    // Every page of the folder (*.htm, *.html), ordered by title ignoring case: the index.
    QVector<THelpPage> Index() const;
    // The pages that contain every word of `query` in their text (ignoring case), by title.
    QVector<THelpPage> Search(const QString &query) const;
    // The local links (href targets without their anchors) of a page, in order, without duplicates.
    QStringList LinksOf(const QString &fileName) const;

    // The text of a page without its markup.
    static QString PlainText(const QString &html);
    static QString TitleOf(const QString &html);

private:
    QString readPage(const QString &fileName) const;
    QString m_helpFile;
    QString m_folder;
};

#pragma once
// The help runner's window: contents, index and full-text search beside a browser of the help's
// pages. Only pages of the help folder are shown; addresses of the web go to the desktop.
#include "help/uHelpBook.h"
#include "help/uHelpInterface.h"

#include <QMainWindow>
#include <QTextBrowser>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(const THelpBook &book, QWidget *parent = nullptr);
    // Images and style sheets come from the help folder only; nothing is fetched from elsewhere.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    const THelpBook &m_book;
};

class THelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit THelpWindow(const QString &helpFile, QWidget *parent = nullptr);

    // Runs one command of the runner: the index, the contents, the search page or a topic.
    bool Run(THelpCommand command, const QString &topic = QString());
    // Shows a page of the help (a name inside the help folder, with an optional anchor).
    bool ShowTopic(const QString &topic);
    QString CurrentPage() const;
    void Search(const QString &query);

    THelpBrowser *Browser() const { return m_browser; }
    QTabWidget *Tabs() const { return m_tabs; }
    QListWidget *IndexList() const { return m_index; }
    QListWidget *Results() const { return m_results; }
    QLineEdit *SearchField() const { return m_query; }

private:
    void linkClicked(const QUrl &url);
    void openItem(QListWidgetItem *item);

    THelpBook m_book;
    THelpBrowser *m_browser;
    QTabWidget *m_tabs;
    QListWidget *m_contents;
    QListWidget *m_index;
    QLineEdit *m_query;
    QListWidget *m_results;
};

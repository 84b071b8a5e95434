#include "uHelpWindow.h"

#include "core/uDesktop.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

THelpBrowser::THelpBrowser(const THelpBook &book, QWidget *parent) : QTextBrowser(parent), m_book(book)
{
    // Links are ours to follow: local pages after the folder check, the rest to the desktop.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (!name.isLocalFile() && !name.isRelative()) return {};
    const QString path = name.isLocalFile() ? name.toLocalFile() : m_book.Folder() + u'/' + name.path();
    if (!m_book.Contains(path)) return {};
    return QTextBrowser::loadResource(type, QUrl::fromLocalFile(path));
}

THelpWindow::THelpWindow(const QString &helpFile, QWidget *parent) : QMainWindow(parent), m_book(helpFile)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(Msg(msg::HrCaption));
    auto *split = new QSplitter(this);
    m_tabs = new QTabWidget(split);
    m_contents = new QListWidget;
    m_tabs->addTab(m_contents, Msg(msg::HrContents));
    m_index = new QListWidget;
    m_tabs->addTab(m_index, Msg(msg::HrIndex));
    auto *search = new QWidget;
    auto *sv = new QVBoxLayout(search);
    auto *row = new QHBoxLayout;
    m_query = new QLineEdit(search);
    auto *find = new QPushButton(Msg(msg::HrSearchButton), search);
    row->addWidget(m_query);
    row->addWidget(find);
    sv->addLayout(row);
    m_results = new QListWidget(search);
    sv->addWidget(m_results);
    m_tabs->addTab(search, Msg(msg::HrSearch));
    m_browser = new THelpBrowser(m_book, split);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600});
    setCentralWidget(split);
    resize(900, 640);

    // Contents: the main page's links in their order; index: every page by title.
    const QVector<THelpPage> index = m_book.Index();
    for (const QString &link : m_book.LinksOf(QFileInfo(helpFile).fileName())) {
        QString title = link;
        for (const THelpPage &p : index)
            if (p.FileName == link) title = p.Title;
        auto *item = new QListWidgetItem(title, m_contents);
        item->setData(Qt::UserRole, link);
    }
    for (const THelpPage &p : index) {
        auto *item = new QListWidgetItem(p.Title, m_index);
        item->setData(Qt::UserRole, p.FileName);
    }
    for (QListWidget *l : {m_contents, m_index, m_results}) {
        connect(l, &QListWidget::itemActivated, this, &THelpWindow::openItem);
        connect(l, &QListWidget::itemClicked, this, &THelpWindow::openItem);
    }
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpWindow::linkClicked);
    connect(find, &QPushButton::clicked, this, [this] { Search(m_query->text()); });
    connect(m_query, &QLineEdit::returnPressed, this, [this] { Search(m_query->text()); });
}

bool THelpWindow::Run(THelpCommand command, const QString &topic)
{
    const QString main = QFileInfo(m_book.HelpFile()).fileName();
    switch (command) {
    case THelpCommand::Index:
        m_tabs->setCurrentIndex(1);
        return ShowTopic(main);
    case THelpCommand::Contents:
        m_tabs->setCurrentIndex(0);
        return ShowTopic(main);
    case THelpCommand::Search:
        m_tabs->setCurrentIndex(2);
        m_query->setFocus();
        return ShowTopic(main);
    case THelpCommand::Topic:
        m_tabs->setCurrentIndex(0);
        return ShowTopic(topic);
    }
    return false;
}

bool THelpWindow::ShowTopic(const QString &topic)
{
    const QString path = m_book.ResolveTopic(topic);
    if (path.isEmpty()) return false;
    QUrl url = QUrl::fromLocalFile(path);
    const int hash = topic.indexOf(u'#');
    if (hash >= 0) url.setFragment(topic.mid(hash + 1));
    m_browser->setSource(url, QTextDocument::HtmlResource);
    return true;
}

QString THelpWindow::CurrentPage() const
{
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

void THelpWindow::Search(const QString &query)
{
    m_results->clear();
    const QVector<THelpPage> found = m_book.Search(query);
    for (const THelpPage &p : found) {
        auto *item = new QListWidgetItem(p.Title, m_results);
        item->setData(Qt::UserRole, p.FileName);
    }
    if (found.isEmpty()) m_results->addItem(Msg(msg::HrNoMatches));
}

void THelpWindow::openItem(QListWidgetItem *item)
{
    const QString page = item->data(Qt::UserRole).toString();
    if (!page.isEmpty()) ShowTopic(page);
}

void THelpWindow::linkClicked(const QUrl &url)
{
    if (url.isRelative() || url.isLocalFile()) {
        // An anchor of the page shown, or another page of the folder.
        if (url.path().isEmpty() && !url.fragment().isEmpty()) {
            m_browser->scrollToAnchor(url.fragment());
            return;
        }
        const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.path();
        const QString path = url.isLocalFile() ? url.toLocalFile() : m_book.Folder() + u'/' + url.path();
        if (m_book.Contains(path))
            ShowTopic(url.fragment().isEmpty() ? name : name + u'#' + url.fragment());
        return;
    }
    // Addresses of the web and mail: the desktop's browser, never this window.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        Desktop().OpenUrl(url);
}

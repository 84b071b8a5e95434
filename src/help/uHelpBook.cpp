#include "help/uHelpBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

THelpBook::THelpBook(const QString &helpFile)
    : m_helpFile(QFileInfo(helpFile).absoluteFilePath()),
      m_folder(QFileInfo(QFileInfo(helpFile).absolutePath()).canonicalFilePath())
{
    if (m_folder.isEmpty()) m_folder = QFileInfo(helpFile).absolutePath();
}

bool THelpBook::Exists() const
{
    return QFileInfo(m_helpFile).isFile();
}

bool THelpBook::Contains(const QString &path) const
{
    // Symbolic links are followed first, so a link inside pointing outside does not count.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return false;
    return QFileInfo(canonical).absolutePath() == m_folder;
}

QString THelpBook::ResolveTopic(const QString &topic) const
{
    QString name = topic;
    const int hash = name.indexOf(u'#');
    if (hash >= 0) name.truncate(hash);
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'/') || name.contains(u'\\') ||
        name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    const QString path = m_folder + u'/' + name;
    if (!QFileInfo(path).isFile() || !Contains(path)) return {};
    return path;
}

QString THelpBook::readPage(const QString &fileName) const
{
    QFile f(m_folder + u'/' + fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString THelpBook::TitleOf(const QString &html)
{
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(html);
    return m.hasMatch() ? PlainText(m.captured(1)).simplified() : QString();
}

QString THelpBook::PlainText(const QString &html)
{
    static const QRegularExpression head(QStringLiteral("<(script|style|title)[^>]*>.*?</\\1>"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString t = html;
    t.remove(head);
    t.replace(tags, QStringLiteral(" "));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Numeric character references (&#39;, &#x27;) after the named ones but before &amp;.
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    for (auto m = numeric.match(t); m.hasMatch(); m = numeric.match(t, m.capturedStart())) {
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        const QString ch = ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                                                             : QString();
        t.replace(m.capturedStart(), m.capturedLength(), ch);
    }
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t.simplified();
}

QVector<THelpPage> THelpBook::Index() const
{
    QVector<THelpPage> pages;
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        QString title = TitleOf(readPage(f));
        if (title.isEmpty()) title = QFileInfo(f).completeBaseName();
        pages.push_back({f, title});
    }
    std::stable_sort(pages.begin(), pages.end(), [](const THelpPage &a, const THelpPage &b) {
        return QString::compare(a.Title, b.Title, Qt::CaseInsensitive) < 0;
    });
    return pages;
}

QVector<THelpPage> THelpBook::Search(const QString &query) const
{
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QVector<THelpPage> found;
    if (words.isEmpty()) return found;
    for (const THelpPage &p : Index()) {
        const QString text = PlainText(readPage(p.FileName)) + u' ' + p.Title;
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); }))
            found.push_back(p);
    }
    return found;
}

QStringList THelpBook::LinksOf(const QString &fileName) const
{
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    QSet<QString> seen;
    auto it = href.globalMatch(readPage(fileName));
    while (it.hasNext()) {
        QString target = it.next().captured(1);
        const QUrl url(target);
        if (!url.scheme().isEmpty()) continue; // remote addresses are not pages of the help
        const int hash = target.indexOf(u'#');
        if (hash >= 0) target.truncate(hash);
        target = QUrl::fromPercentEncoding(target.toUtf8());
        if (target.isEmpty() || seen.contains(target)) continue;
        seen.insert(target);
        links << target;
    }
    return links;
}

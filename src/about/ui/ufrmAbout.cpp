/*
 * Builds the about dialog: a main page with the title, links and version and running-time values,
 * text pages, a plug-in list, and a credits page that stays out of the tabs until the Alt sequence
 * is typed. Every link goes through OpenLink, which calls UrlOpener and shows an error when it is
 * empty or returns false. Completing the sequence swaps all tabs for the credits page, and Back
 * puts them back in their old order. SetPluginRows fills the plug-in list, and the chosen row
 * reaches EnhancedInfo.
 */
#include "about/ui/ufrmAbout.h"

#include "core/uDesktop.h"
#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString HomePage = QStringLiteral("https://tavlen.org/");
const QString MailAddress = QStringLiteral("tavlen@tavlen.org");
} // namespace

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(Msg(msg::AboutCaption));
    UrlOpener = [](const QString &url) { return Desktop().OpenUrl(QUrl(url)); };
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);

    auto *main = new QWidget(m_pages);
    auto *form = new QFormLayout(main);
    auto *title = new QLabel(Msg(msg::AboutTitle), main);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    form->addRow(title);
    form->addRow(new QLabel(Msg(msg::AboutBasedOn), main));
    form->addRow(new QLabel(Msg(msg::AboutRights), main));
    auto *links = new QLabel(main);
    // Only the home page link carries a real address; "mail" and "licence" are keys that the
    // handler below turns into actions.
    links->setText(QStringLiteral("<a href=\"%1\">%2</a> &nbsp; <a href=\"mail\">%3</a> &nbsp; <a href=\"licence\">%4</a>")
                       .arg(HomePage, Msg(msg::AboutHomePage), Msg(msg::AboutMail), Msg(msg::AboutLicenceLink)));
    connect(links, &QLabel::linkActivated, this, [this](const QString &link) {
        // ShowPage selects by index, so this depends on the licence tab being added right after
        // the main page.
        if (link == QLatin1String("licence")) ShowPage(LicencePage);
        else if (link == QLatin1String("mail"))
            OpenLink(AboutMailUrl(MailAddress, ReadVersionInfo(QString(), QStringLiteral("FileVersion"))));
        else OpenLink(link);
    });
    form->addRow(links);
    auto value = [&](const char *label, const QString &text) {
        auto *v = new QLabel(text, main);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Values are keyed by their translated label, so MainValue needs the same Msg text to find
        // one.
        m_values.insert(Msg(label), v);
        form->addRow(Msg(label), v);
    };
    const QDateTime now = QDateTime::currentDateTime();
    value(msg::AboutFileVersion, ReadVersionInfo(QString(), QStringLiteral("FileVersion")));
    // The build date and time come from the preprocessor at compile time.
    value(msg::AboutCompiled, QStringLiteral(__DATE__ " " __TIME__));
    value(msg::AboutSystemRunning, RunningSinceText(SystemBootTime(), now));
    value(msg::AboutTavlenRunning, RunningSinceText(ProcessStartTime(), now));
    const QString user = GetUserNameString();
    value(msg::AboutLoggedUser, user.isEmpty() ? Msg(msg::AboutNoUser) : user);
    m_pages->addTab(main, Msg(msg::AboutPageMain));

    auto textPage = [&](const char *text) {
        auto *page = new QWidget(m_pages);
        auto *l = new QVBoxLayout(page);
        auto *t = new QPlainTextEdit(Msg(text), page);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus); // the focus stays on the page's OK
        l->addWidget(t);
        auto *ok = new QPushButton(Msg(msg::AboutOK), page);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        l->addWidget(ok, 0, Qt::AlignRight);
        return page;
    };
    m_pages->addTab(textPage(msg::AboutLicenceText), Msg(msg::AboutPageLicence));
    // Parented to the tab widget but not added as a tab, the credits page stays hidden until
    // ShowCredits adds it.
    m_credits = new QWidget(m_pages);
    {
        auto *l = new QVBoxLayout(m_credits);
        l->addWidget(new QLabel(Msg(msg::AboutCreditsText), m_credits));
        auto *rate = new QLabel(QStringLiteral("<a href=\"%1rate\">%2</a>").arg(HomePage, Msg(msg::AboutRateLink)), m_credits);
        connect(rate, &QLabel::linkActivated, this, [this](const QString &link) { OpenLink(link); });
        l->addWidget(rate);
        auto *back = new QPushButton(Msg(msg::AboutBack), m_credits);
        back->setObjectName(QStringLiteral("btnBack"));
        connect(back, &QPushButton::clicked, this, &TfrmAbout::HideCredits);
        l->addStretch();
        l->addWidget(back, 0, Qt::AlignLeft);
    }
    m_pages->addTab(textPage(msg::AboutActualText), Msg(msg::AboutPageActual));
    m_pages->addTab(textPage(msg::AboutThanksText), Msg(msg::AboutPageThanks));
    // The tab order is main, licence, actual, thanks, plug-ins; HideCredits restores exactly this
    // order.
    m_pages->addTab(pluginPage(), Msg(msg::PagePlugins));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 400);
}

void TfrmAbout::ShowPage(int page) { m_pages->setCurrentIndex(page); }

// The credits page is a tab only while it is shown, so indexOf is checked first.
bool TfrmAbout::CreditsShown() const { return m_pages->indexOf(m_credits) >= 0 && m_pages->currentWidget() == m_credits; }

QString TfrmAbout::MainValue(const QString &label) const
{
    const QLabel *l = m_values.value(label);
    return l ? l->text() : QString();
}

bool TfrmAbout::OpenLink(const QString &url)
{
    if (UrlOpener && UrlOpener(url)) return true;
    Prompter().ShowError(Msg(url.startsWith(QLatin1String("mailto:")) ? msg::AboutNoMailClient : msg::AboutNoBrowser));
    return false;
}

void TfrmAbout::keyPressEvent(QKeyEvent *event)
{
    // Pressing Alt itself is part of holding it, not a key of the sequence.
    const int key = event->key();
    // Modifier keys on their own go to the dialog and are never fed, so pressing or releasing Alt
    // between letters does not reset the sequence.
    if (key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta
        || key == Qt::Key_AltGr) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The keypad flag is dropped so that a key from the keypad with Alt still counts as Alt only.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool onlyAlt = mods == Qt::AltModifier;
    // The completing key is consumed here and never reaches QDialog.
    if (onlyAlt && m_sequence.Feed(key, true, false)) {
        ShowCredits();
        return;
    }
    // Keys without Alt alone still go to Feed, which returns false without resetting the position.
    if (!onlyAlt) m_sequence.Feed(key, false, mods != Qt::NoModifier);
    QDialog::keyPressEvent(event);
}

void TfrmAbout::ShowCredits()
{
    // Every tab goes; only the hidden page stands.
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        // removeTab drops the caption, so it is stored on the widget and read back by HideCredits.
        page->setProperty("tabText", m_pages->tabText(0));
        m_hidden << page;
        m_pages->removeTab(0);
    }
    m_pages->addTab(m_credits, Msg(msg::AboutPageCredits));
    m_pages->setCurrentWidget(m_credits);
}

void TfrmAbout::HideCredits()
{
    // Removing credits first leaves the tab widget empty, so the hidden pages return at their old
    // indices and MainPage points at the main page again.
    m_pages->removeTab(m_pages->indexOf(m_credits));
    for (QWidget *w : m_hidden) m_pages->addTab(w, w->property("tabText").toString());
    m_hidden.clear();
    m_pages->setCurrentIndex(MainPage);
}

QWidget *TfrmAbout::pluginPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tsPlugins"));
    auto *l = new QVBoxLayout(page);
    m_pluginList = new QTreeWidget(page);
    m_pluginList->setObjectName(QStringLiteral("lvPlugins"));
    m_pluginList->setRootIsDecorated(false);
    m_pluginList->setHeaderLabels({Msg(msg::PluginDescriptionColumn), Msg(msg::PluginFileNameColumn)});
    m_pluginList->setColumnWidth(0, 260);
    l->addWidget(m_pluginList);
    m_enhancedInfo = new QPushButton(Msg(msg::PluginEnhancedInfoButton), page);
    m_enhancedInfo->setObjectName(QStringLiteral("btnEnhancedInfo"));
    m_enhancedInfo->setEnabled(false);
    l->addWidget(m_enhancedInfo, 0, Qt::AlignLeft);
    connect(m_pluginList, &QTreeWidget::currentItemChanged, this, [this] {
        // The row is checked against m_pluginRows because the list and the rows are filled
        // together only in SetPluginRows.
        const int row = m_pluginList->currentItem() ? m_pluginList->indexOfTopLevelItem(m_pluginList->currentItem()) : -1;
        m_enhancedInfo->setEnabled(row >= 0 && row < m_pluginRows.size() && m_pluginRows[row].HasEnhancedInfo);
    });
    connect(m_enhancedInfo, &QPushButton::clicked, this, &TfrmAbout::callEnhancedInfo);
    connect(m_pluginList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_enhancedInfo->isEnabled()) callEnhancedInfo();
    });
    return page;
}

void TfrmAbout::SetPluginRows(const QVector<TAboutPluginRow> &rows, bool managerExists)
{
    // Without a plug-in manager the list is shown empty whatever rows are passed.
    m_pluginRows = managerExists ? rows : QVector<TAboutPluginRow>();
    m_pluginList->clear();
    for (const TAboutPluginRow &row : m_pluginRows)
        m_pluginList->addTopLevelItem(new QTreeWidgetItem(QStringList{row.Description, row.FileName}));
    // No current item means the button stays disabled until a row is picked.
    m_pluginList->setCurrentItem(nullptr);
    m_pluginList->clearSelection();
    m_enhancedInfo->setEnabled(false);
}

void TfrmAbout::callEnhancedInfo()
{
    const int row = m_pluginList->currentItem() ? m_pluginList->indexOfTopLevelItem(m_pluginList->currentItem()) : -1;
    // Nothing happens when no row is current or no EnhancedInfo handler is set.
    if (row >= 0 && EnhancedInfo) EnhancedInfo(row);
}

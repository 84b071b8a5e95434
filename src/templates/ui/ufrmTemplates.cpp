/*
 * Shows a borderless, modal list of one template set's entries and narrows it as letters are
 * typed. GetTemplate first asks ChooseTemplates for the matches and returns at once on a single
 * one; otherwise it builds the window, fills it through SetFilter, places it on the screen that
 * holds Pos and runs it modally. Key presses on the list go through eventFilter, which maps Enter
 * and Escape to accept and reject, and maps letters and Backspace to SetFilter. SetFilter writes
 * the header label and rebuilds the rows with RereadStrings. Each row keeps its template's index
 * in the set, which SelectedTemplate returns.
 */
#include "templates/ui/ufrmTemplates.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "templates/uXMLTemplates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 291;
constexpr int kHeight = 297;
constexpr int kHeaderHeight = 17;
// The role that holds the index into the set's Templates, kept apart from the display text so the
// chosen template does not depend on the row's position.
constexpr int kTemplateRole = Qt::UserRole + 1;

// A row: the name at the left, the shortcut in bold at the right, on the highlight colour when
// the row is the current one.
class TTemplateRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Splits the display text at the first '|' into name and shortcut; for example "Loop|fl" gives
    // the name "Loop" and the shortcut "fl", and a text without a bar is all name. The background
    // is filled here, so the style's own selection drawing is not used.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString entry = index.data(Qt::DisplayRole).toString();
        const qsizetype bar = entry.indexOf(u'|');
        const QString name = bar < 0 ? entry : entry.left(bar);
        const QString shortcut = bar < 0 ? QString() : entry.mid(bar + 1);
        const bool current = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        // Saving and restoring keeps the pen and the bold font from carrying over to the next row
        // painted with the same painter.
        p->save();
        p->fillRect(option.rect, current ? pal.highlight() : pal.base());
        p->setPen(current ? pal.highlightedText().color() : pal.text().color());
        QFont font = option.font;
        p->setFont(font);
        p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        font.setBold(true);
        p->setFont(font);
        p->drawText(option.rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, shortcut);
        p->restore();
    }

    // The width is 0 because the rows follow the list's width, with no horizontal scroll bar. The
    // height is at least 13; a font 15 pixels high gives 17.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {0, std::max(13, option.fontMetrics.height() + 2)};
    }
};

// Only A to Z and a to z; accented letters and digits do not count.
bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// The widgets are built here. The size, the header's visibility and the focus are handed to
// DoCreate as a callback.
TfrmTemplates::TfrmTemplates(const TTemplateSet &set, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmTemplates"), parent), m_set(set)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kHeaderHeight);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(2, 0, 2, 0);
    lblWrited = new QLabel(Panel1);
    lblWrited->setObjectName(QStringLiteral("lblWrited"));
    header->addWidget(lblWrited);
    lbTemplates = new QListWidget(this);
    lbTemplates->setObjectName(QStringLiteral("lbTemplates"));
    lbTemplates->setItemDelegate(new TTemplateRowDelegate(lbTemplates));
    lbTemplates->setUniformItemSizes(true);
    lbTemplates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    // Routes the list's key presses through eventFilter before the list handles them itself.
    lbTemplates->installEventFilter(this);
    layout->addWidget(Panel1);
    layout->addWidget(lbTemplates);
    connect(lbTemplates, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    DoCreate([this] {
        resize(kWidth, kHeight);
        SetShowWritten(Settings().ShowWritedTextInTemplatesList);
        lbTemplates->setFocus();
    });
}

// Entries(filter) yields indices into Templates, and each index is stored on its row. When no
// entry matches, the list has no current item and SelectedTemplate gives -1.
void TfrmTemplates::RereadStrings(const QString &filter)
{
    lbTemplates->clear();
    for (const int index : m_set.Entries(filter)) {
        auto *item = new QListWidgetItem(m_set.Templates[index].EntryText(), lbTemplates);
        item->setData(kTemplateRole, index);
    }
    if (lbTemplates->count() > 0) lbTemplates->setCurrentRow(0);
}

void TfrmTemplates::SetFilter(const QString &filter)
{
    // The label is the only place the filter is kept; Filter reads it back from there.
    lblWrited->setText(filter);
    RereadStrings(filter);
}

QString TfrmTemplates::Filter() const
{
    return lblWrited->text();
}

void TfrmTemplates::SetShowWritten(bool show)
{
    Panel1->setVisible(show);
}

int TfrmTemplates::SelectedTemplate() const
{
    const QListWidgetItem *item = lbTemplates->currentItem();
    return item ? item->data(kTemplateRole).toInt() : -1;
}

int TfrmTemplates::Count() const
{
    return lbTemplates->count();
}

// Example: area right 1919, size 291x297, wanted x 1800: 1800+291 reaches 1919, so x becomes
// 1919-291-5 = 1623. The final max with left and top keeps the top-left corner inside when the
// window is larger than the area.
QPoint TfrmTemplates::PlaceInside(const QPoint &wanted, const QSize &size, const QRect &area)
{
    QPoint p = wanted;
    if (p.x() + size.width() >= area.right()) p.setX(area.right() - size.width() - 5);
    if (p.y() + size.height() >= area.bottom()) p.setY(area.bottom() - size.height() - 5);
    p.setX(std::max(p.x(), area.left()));
    p.setY(std::max(p.y(), area.top()));
    return p;
}

bool TfrmTemplates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbTemplates && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        // chop on an empty filter leaves it empty, so Backspace then just rebuilds the full list.
        case Qt::Key_Backspace: {
            QString f = Filter();
            f.chop(1);
            SetFilter(f);
            return true;
        }
        default:
            break;
        }
        const QString text = key->text();
        // Any printable key is consumed, even one that leaves the filter as it is.
        if (!text.isEmpty() && text[0].isPrint()) {
            // Letters extend the filter; nothing typed searches the list.
            if (text.size() == 1 && IsAsciiLetter(text[0])) SetFilter(Filter() + text);
            return true;
        }
    }
    // Arrows, paging keys and all other events keep their normal handling.
    return TfrmAncestor::eventFilter(watched, event);
}

// Word is changed for the caller only when ChooseTemplates reports that it was cleared, so the
// window then opens unfiltered.
int GetTemplate(const TTemplateSet &set, const QPoint &pos, QString &word, QWidget *parent)
{
    const TTemplateChoice choice = ChooseTemplates(set, word);
    if (choice.ChooseAtOnce) return choice.Entries.first();
    if (choice.WordCleared) word.clear();
    if (choice.Entries.isEmpty()) {
        Prompter().ShowMessage(Msg(msg::TemplatesNoTemplate));
        return -1;
    }
    TfrmTemplates window(set, parent);
    window.SetFilter(word);
    QScreen *screen = QGuiApplication::screenAt(pos);
    // screenAt gives null for a point outside every screen; the parent's screen and then the
    // primary screen are tried next.
    if (!screen) screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) window.move(TfrmTemplates::PlaceInside(pos, window.size(), screen->availableGeometry()));
    // Escape, or closing the window, gives -1; an accept with no current row also gives -1 through
    // SelectedTemplate.
    if (window.exec() != QDialog::Accepted) return -1;
    return window.SelectedTemplate();
}

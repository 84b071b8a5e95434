/*
 * Builds the confirm-replace box: a question icon and a wrapped plain-text label above four
 * buttons, each of whose clicks ends the dialog with its TAnswer code (Replace gives Yes, Skip
 * gives No, Cancel gives Cancel, Replace all gives YesToAll). The title and captions are set
 * through DoCreate. PrepareShow must run before each exec: it sets the question, resizes the box
 * to fit it and places it through PlaceConfirmBox. keyPressEvent lets a button's mnemonic letter
 * press it without Alt.
 */
#include "search/ui/dlgConfirmReplace.h"

#include "resources/uMessages.h"
#include "search/uSearchState.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TdlgConfirmReplace::TdlgConfirmReplace(QWidget *owner) : TfrmAncestor(QStringLiteral("dlgConfirmReplace"), owner)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    imgQuestion = new QLabel(this);
    // The icon takes the style's own message-box icon size, so it matches the style's standard
    // message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imgQuestion->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setTextFormat(Qt::PlainText);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setMinimumWidth(260);
    top->addWidget(imgQuestion, 0, Qt::AlignTop);
    top->addWidget(lblConfirmation, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    btnReplace = new QPushButton(this);
    btnSkip = new QPushButton(this);
    btnCancel = new QPushButton(this);
    btnReplaceAll = new QPushButton(this);
    // As the default button, Replace is what Enter answers.
    btnReplace->setDefault(true);
    buttons->addStretch();
    for (QPushButton *b : {btnReplace, btnSkip, btnCancel, btnReplaceAll}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(YesToAll); });

    DoCreate([this] {
        setWindowTitle(Msg(msg::ConfirmReplaceCaption));
        btnReplace->setText(Msg(msg::ConfirmYes));
        btnSkip->setText(Msg(msg::ConfirmNo));
        btnCancel->setText(Msg(msg::ButtonCancel));
        btnReplaceAll->setText(Msg(msg::ConfirmYesToAll));
    });
}

void TdlgConfirmReplace::PrepareShow(const QRect &area, int hitX, int lineTop, int lineBottom,
                                     const QString &searchText)
{
    // A long search text is cut so that the question stays a small box.
    QString shown = searchText;
    // QString::size counts UTF-16 units: a 100-unit text shows its first 80 followed by an
    // ellipsis.
    if (shown.size() > 80) shown = shown.left(80) + QChar(0x2026);
    lblConfirmation->setText(Msg(msg::ConfirmReplaceQuestion) + QLatin1Char('"') + shown + QStringLiteral("\"?"));
    // The size is fitted to the new text before frameGeometry is read, so the placement uses the
    // box's real size.
    adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(QPoint(hitX, lineTop));
    // When the hit's point lies on no screen, the primary screen is used; with no screen at all,
    // the window area serves as the work area.
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : area;
    move(PlaceConfirmBox(area, frameGeometry().size(), hitX, lineTop, lineBottom, work));
}

void TdlgConfirmReplace::keyPressEvent(QKeyEvent *e)
{
    // Only unmodified keys are matched here, so Alt+letter and other shortcuts take Qt's usual
    // path.
    if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        for (QPushButton *b : {btnReplace, btnSkip, btnCancel, btnReplaceAll}) {
            const QKeySequence mnemonic = b->shortcut();
            // Compares the first key of the button's shortcut with the pressed key; a button with
            // an empty shortcut is skipped. animateClick shows the press and then emits clicked,
            // which ends the dialog through the lambdas in the constructor.
            if (!mnemonic.isEmpty() && mnemonic[0].key() == e->key()) {
                e->accept();
                b->animateClick();
                return;
            }
        }
    }
    // Keys matching no mnemonic, such as Escape and Enter, go to the base class.
    TfrmAncestor::keyPressEvent(e);
}

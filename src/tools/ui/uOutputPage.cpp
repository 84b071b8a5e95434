/*
 * Wraps one read-only edit control as the output page and converts log text to and from lists of
 * lines. LoadLog lifts read-only only while the text is replaced, then clears the modified flag
 * and puts the caret at 1,1. LogLines reads the text back, and LogTextLines turns captured bytes
 * into lines.
 */
#include "tools/ui/uOutputPage.h"

#include "editor/uEnhancedSynEdit.h"

#include <QFont>
#include <QFontDatabase>
#include <QVBoxLayout>

TOutputPage::TOutputPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_log = new TEnhancedSynEdit(this);
    m_log->setObjectName(QStringLiteral("seErrorLog"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // 13 pixels at the usual 96 dots per inch; the control takes its font sizes in points.
    font.setPointSize(10);
    m_log->SetFont(font);
    // The gutter is taken as a value, changed and set back as a whole.
    TSynGutter gutter = m_log->Gutter();
    gutter.Visible = false;
    m_log->SetGutter(gutter);
    m_log->SetMaxUndo(1);
    m_log->SetRightEdge(0);
    m_log->SetReadOnly(true);
    layout->addWidget(m_log);
}

void TOutputPage::LoadLog(const QStringList &lines)
{
    m_log->SetReadOnly(false);
    m_log->SetText(lines.join(u'\n'));
    m_log->SetModified(false);
    m_log->SetReadOnly(true);
    m_log->SetCaretXY({1, 1});
}

QStringList TOutputPage::LogLines() const
{
    QString text = m_log->Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One trailing line break is dropped, so "a\nb\n" gives two lines, not an empty third; empty
    // text gives no lines.
    if (text.endsWith(u'\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TOutputPage::SetCaret(int x, int y)
{
    m_log->SetCaretXY({x, y});
    m_log->EnsureCursorPosVisible();
}

QStringList LogTextLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // CR LF is replaced first, then a lone CR, so "a\r\nb\rc" gives three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) text.chop(1);
    // Only empty input gives no lines: the bytes "\n" leave empty text after the chop, yet they
    // still yield one empty line.
    return text.isEmpty() && bytes.isEmpty() ? QStringList() : text.split(u'\n');
}

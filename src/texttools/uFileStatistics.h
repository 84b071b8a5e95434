#pragma once
// File statistics: the size and line count of a text, and its character counts, which a worker
// thread (TCharCount) computes while the dialog is already shown. Characters are counted as code
// points of the UTF-8 text (an emoji is one character); CR and LF are not characters.
#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QThread>
#include <QtGlobal>

#include <atomic>

// The size and the lines of a text as a string list holds it: each line followed by CR LF (the
// size counts characters), a break at the very end starts no further line, an empty text has no
// lines.
struct TTextSize {
    qint64 Size = 0;
    qint64 Lines = 0;
};
TTextSize MeasureText(QByteArrayView utf8);

struct TCharCounts {
    qint64 CharsWithoutSpaces = 0;
    qint64 Spaces = 0;
    qint64 PCData = 0; // characters and blanks outside tags
    qint64 CharsWithSpaces() const { return CharsWithoutSpaces + Spaces; }
};

// Counts the characters of a UTF-8 text. Blanks (code 32) are spaces; "<" and ">" open and
// close a tag and are not counted (the depth never goes below zero, so a stray ">" does not hide
// the text after it); CR and LF count nothing; every other code point, tabs included, is a
// character. Returns false, leaving Counts incomplete, when Stop became true on the way.
bool CountChars(QByteArrayView utf8, TCharCounts &counts, const std::atomic_bool *stop = nullptr);

// The counter thread. Its owner sets the text, starts it and may stop it at any time; Begin and
// Done reach the owner's thread through queued connections. Done is not emitted when the count
// was stopped or restarted.
class TCharCount : public QThread {
    Q_OBJECT
public:
    explicit TCharCount(QObject *parent = nullptr);
    // Stops the count and waits for the thread: it checks the flag often, so this is quick.
    ~TCharCount() override;

    // Replaces the text and counts it: a count under way ends first, without a result.
    void SetText(const QByteArray &utf8);
    QByteArray GetText() const;
    // Asks a running count to end without a result.
    void Stop() { m_stop = true; }

Q_SIGNALS:
    void Begin();
    void Done(const TCharCounts &counts);

protected:
    void run() override;

private:
    mutable QMutex m_textLock;
    QByteArray m_text;
    std::atomic_bool m_stop{false};
};

Q_DECLARE_METATYPE(TCharCounts)

#pragma once
// The exception every failing operation throws: it carries the text the user is shown.
#include <QString>
#include <stdexcept>

class ETavlenError : public std::runtime_error {
public:
    explicit ETavlenError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// The message of any exception, for showing it.
inline QString ExceptionMessage(const std::exception &e)
{
    if (auto *t = dynamic_cast<const ETavlenError *>(&e)) return t->Message();
    return QString::fromUtf8(e.what());
}

#include "resources/uMessages.h"

#include <QVariant>

QString FormatMsg(const char *utf8, const QVariantList &args)
{
    const QString fmt = QString::fromUtf8(utf8);
    QString out;
    out.reserve(fmt.size() + 32);
    int argIndex = 0;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c != u'%' || i + 1 >= fmt.size()) {
            out += c;
            continue;
        }
        if (fmt[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[-][width][.precision]type
        int j = i + 1;
        bool left = false;
        if (j < fmt.size() && fmt[j] == u'-') { left = true; ++j; }
        int width = 0;
        while (j < fmt.size() && fmt[j].isDigit()) width = width * 10 + fmt[j++].digitValue();
        int precision = -1;
        if (j < fmt.size() && fmt[j] == u'.') {
            ++j;
            precision = 0;
            while (j < fmt.size() && fmt[j].isDigit()) precision = precision * 10 + fmt[j++].digitValue();
        }
        if (j >= fmt.size()) { out += fmt.mid(i); break; }
        const QChar type = fmt[j].toLower();
        const QVariant arg = argIndex < args.size() ? args[argIndex] : QVariant();
        QString piece;
        switch (type.unicode()) {
        case u's':
            piece = arg.toString();
            if (precision >= 0) piece = piece.left(precision);
            break;
        case u'd': case u'u': {
            const qlonglong v = arg.toLongLong();
            piece = QString::number(v < 0 ? -v : v);
            if (precision > 0 && piece.size() < precision) piece = QString(precision - piece.size(), u'0') + piece;
            if (v < 0) piece.prepend(u'-');
            break;
        }
        case u'x':
            piece = QString::number(arg.toULongLong(), 16).toUpper();
            if (precision > 0 && piece.size() < precision) piece = QString(precision - piece.size(), u'0') + piece;
            break;
        case u'f': case u'g': case u'n':
            piece = QString::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision);
            break;
        default:
            out += fmt.mid(i, j - i + 1);
            i = j;
            continue;
        }
        ++argIndex;
        if (piece.size() < width) {
            const QString pad(width - piece.size(), u' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
        i = j;
    }
    return out;
}


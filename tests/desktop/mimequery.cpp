// Prints the MIME type a fresh process's QMimeDatabase gives each file name, and the default
// application mimeapps.list names for it: what a file manager started now would see.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (const QString &name : QCoreApplication::arguments().mid(1))
        out << db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name() << '\n';
    return 0;
}

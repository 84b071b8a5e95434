#pragma once
// The text tools in the main window: "Number system conversions...", "File statistics...",
// "Ascii table" and "Table wizard..." work on the current document. The ASCII table is made on
// first use and kept until the window goes.
#include "projects/uProject.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class QAbstractItemModel;
class TDocumentAccess;
class TfrmASCIITable;
class TfrmFileStatistics;
class TWindowServices;

class TTextToolCommands : public QObject {
    Q_OBJECT
public:
    // Creates the actions and puts them on the File and Special menus.
    TTextToolCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);
    ~TTextToolCommands() override;

    // The wizard's to-do and database sources: the open project's to-do items and the data set
    // of the active database result (null: none). The projects and the plug-ins supply them.
    std::function<const QVector<TToDoListItem> *()> ProjectToDoItems;
    std::function<QAbstractItemModel *()> ActiveDataSet;

    void actNumberSystemConversionExecute();
    void actFileStatisticsExecute();
    void actAsciiTableExecute();
    void actTableWizardExecute();

    // The ASCII table once it was opened (null before).
    TfrmASCIITable *AsciiTable() const;

Q_SIGNALS:
    // A dialog is about to run modally (tests answer it).
    void DialogShown(QWidget *dialog);

private:
    bool CanTypeToActiveEdit() const;
    void TypeToActiveEdit(QChar c);

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    QPointer<TfrmASCIITable> m_asciiTable;
};

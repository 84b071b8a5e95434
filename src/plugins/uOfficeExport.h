#pragma once
// A result set as a Word table (.docx) or an Excel sheet (.xlsx): minimal Office Open XML packages
// written with libzip, the field names in the first row (bold in the table), numbers as numeric
// cells, null values as empty cells. The desktop's default application opens them.
#include <QByteArray>
#include <QString>

class QAbstractItemModel;

// Both throw ETavlenError when the file cannot be written (nothing is left at the path then).
void WriteDocx(QAbstractItemModel &model, const QString &fileName);
void WriteXlsx(QAbstractItemModel &model, const QString &fileName);

// One member of a zip package; throws ETavlenError when the package or member is missing.
QByteArray ReadZipMember(const QString &fileName, const QString &member);

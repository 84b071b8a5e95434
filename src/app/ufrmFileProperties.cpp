#include "app/ufrmFileProperties.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "resources/uMessages.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "rwxr-x---" from the permission bits.
QString permissionText(QFileDevice::Permissions p)
{
    const struct {
        QFileDevice::Permission bit;
        char c;
    } bits[] = {{QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
                {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
                {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    QString out;
    for (const auto &b : bits) out += (p & b.bit) ? QLatin1Char(b.c) : QLatin1Char('-');
    return out;
}

QString timeText(const QDateTime &t)
{
    return t.isValid() ? QLocale::system().toString(t, QLocale::LongFormat) : QString();
}

} // namespace

TfrmFileProperties::TfrmFileProperties(const QString &fileName, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmFileProperties"), parent)
{
    const QFileInfo fi(fileName);
    if (!fi.exists()) throw ETavlenError(QStringLiteral("The system cannot find the file specified."));
    setWindowTitle(Msg(msg::FilePropertiesCaption));
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    addRow(Msg(msg::PropName), fi.fileName());
    addRow(Msg(msg::PropFolder), fi.absolutePath());
    if (fi.isSymLink()) addRow(Msg(msg::PropLinkTarget), fi.symLinkTarget());
    addRow(Msg(msg::PropSize), FormatMsg(msg::PropSizeValue, {QLocale::system().toString(fi.size())}));
    addRow(Msg(msg::PropModified), timeText(fi.lastModified()));
    addRow(Msg(msg::PropAccessed), timeText(fi.lastRead()));
    if (fi.birthTime().isValid()) addRow(Msg(msg::PropCreated), timeText(fi.birthTime()));
    addRow(Msg(msg::PropOwner), fi.owner() + QLatin1Char(':') + fi.group());
    QString permissions = permissionText(fi.permissions());
    if (!(fi.permissions() & QFileDevice::WriteOwner)) permissions += QStringLiteral(" (") + Msg(msg::PropReadOnly) + QLatin1Char(')');
    addRow(Msg(msg::PropPermissions), permissions);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Msg(msg::ButtonClose), QDialogButtonBox::RejectRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    DoCreate([] {});
}

void TfrmFileProperties::addRow(const QString &label, const QString &value)
{
    auto *v = new QLabel(value, this);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow(label, v);
}

QString TfrmFileProperties::Value(const QString &label) const
{
    for (int row = 0; row < m_form->rowCount(); ++row) {
        auto *l = qobject_cast<QLabel *>(m_form->itemAt(row, QFormLayout::LabelRole)->widget());
        auto *v = qobject_cast<QLabel *>(m_form->itemAt(row, QFormLayout::FieldRole)->widget());
        if (l && v && l->text() == label) return v->text();
    }
    return {};
}

bool TfrmFileProperties::Execute(const QString &fileName, QWidget *parent)
{
    try {
        TfrmFileProperties dialog(fileName, parent);
        dialog.exec();
        return true;
    } catch (const std::exception &e) {
        // The caller falls back to telling the user the file cannot be shown.
        WriteLog(QStringLiteral("File properties not shown: ") + ExceptionMessage(e));
        return false;
    }
}

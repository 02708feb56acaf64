/*
 * Builds a window of caption and value rows for one path, along with the permission text that one
 * of those rows shows. The constructor reads QFileInfo and ShellFileInfo once, so the window is a
 * snapshot and does not follow later changes to the file. Each value label gets an object name,
 * and ValueText searches by that name, so a renamed row is no longer found.
 */
#include "platform/PropertiesDialog.h"

#include "platform/FileInformation.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace Platform {

namespace {

// An invalid moment, such as a creation time the file system does not record, gives empty text.
QString DateText(const QDateTime& moment) {
  if (!moment.isValid())
    return QString();
  return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

TPropertiesDialog::TPropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPropertiesDialog"));
  const QFileInfo info(path);
  const TShellFileInfo shellInfo = ShellFileInfo(path);
  setWindowTitle(QStringLiteral("Propriedades de ") + shellInfo.DisplayName);
  setWindowIcon(shellInfo.Icon);

  auto* form = new QFormLayout;
  // The label is a child of the dialog from the start, so findChild reaches it and the dialog
  // frees it.
  auto addRow = [&](const char* name, const QString& caption, const QString& value) {
    auto* label = new QLabel(value, this);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
  };
  // Stays empty for a folder or a missing path; a file of 1234567 bytes reads "1.234.567 bytes".
  QString size;
  if (info.isFile()) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    size = brazil.toString(info.size()) + QStringLiteral(" bytes");
  }
  addRow("lblName", QStringLiteral("Nome:"), shellInfo.DisplayName);
  addRow("lblType", QStringLiteral("Tipo:"), shellInfo.TypeName);
  addRow("lblLocation", QStringLiteral("Local:"), info.absolutePath());
  addRow("lblSize", QStringLiteral("Tamanho:"), size);
  addRow("lblCreated", QStringLiteral("Criado em:"), DateText(info.birthTime()));
  addRow("lblModified", QStringLiteral("Modificado em:"), DateText(info.lastModified()));
  addRow("lblAccessed", QStringLiteral("Acessado em:"), DateText(info.lastRead()));
  // A missing path leaves the row empty instead of showing nine dashes and a lone colon.
  addRow("lblPermissions", QStringLiteral("Permissões:"),
         info.exists() ? PermissionsText(path) + QStringLiteral("  ") + info.owner() + QLatin1Char(':') + info.group()
                       : QString());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setObjectName(QStringLiteral("btnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QString TPropertiesDialog::ValueText(const QString& objectName) const {
  const auto* label = findChild<QLabel*>(objectName);
  return label ? label->text() : QString();
}

QString TPropertiesDialog::PermissionsText(const QString& path) {
  const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
  // Runs parallel to letters: bit i gives letters[i] or a dash, so mode 0644 becomes "rw-r--r--".
  const QFileDevice::Permission bits[] = {QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner,
                                          QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup,
                                          QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther};
  const char letters[] = "rwxrwxrwx";
  QString text;
  for (int i = 0; i < 9; ++i)
    text += (permissions & bits[i]) ? QLatin1Char(letters[i]) : QLatin1Char('-');
  return text;
}

} // namespace Platform

#include "filemanager/ufrmNewFolder.h"

#include "transfer/uFileTransfer.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewFolder::TfrmNewFolder(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("frmNewFolder"));
  setWindowTitle(QStringLiteral("Defina o nome para a nova pasta"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Nome da pasta"), this);
  FNome = new QLineEdit(this);
  FNome->setObjectName(QStringLiteral("edtNome"));
  label->setBuddy(FNome);
  layout->addWidget(label);
  layout->addWidget(FNome);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName(QStringLiteral("btnCancelar"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmNewFolder::p_Name() const { return FNome->text().trimmed(); }

void TfrmNewFolder::p_Name(const QString& aName) { FNome->setText(aName); }

bool TfrmNewFolder::CreateIn(const QString& aFolder) {
  const QString name = p_Name();
  if (name.isEmpty())
    return true;
  if (aFolder.isEmpty() || !Transfer::IsSafeRelativePath(name)) {
    Util::Dialogs().Warning(QStringLiteral("Nome de pasta inválido."));
    return false;
  }
  return Util::ForceFolders(Transfer::JoinPath(aFolder, name));
}

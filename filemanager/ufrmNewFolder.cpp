/*
 * Asks for a folder name and creates that folder under a given one. The dialog itself creates
 * nothing: after it is accepted, the caller runs CreateIn, which checks the name, joins it to the
 * folder and leaves the work to MakeFolders. That function is static and reports failure as a
 * text, empty on success, which CreateIn shows to the user.
 */
#include "filemanager/ufrmNewFolder.h"

#include "transfer/uFileTransfer.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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
  // The name is checked before it is joined, while an absolute path or a ".." level can still be
  // told from the folder's own part.
  if (aFolder.isEmpty() || !Transfer::IsSafeRelativePath(name)) {
    Util::Dialogs().Warning(QStringLiteral("Nome de pasta inválido."));
    return false;
  }
  const QString target = Transfer::JoinPath(aFolder, name);
  const QString reason = MakeFolders(target);
  if (reason.isEmpty())
    return true;
  Util::Dialogs().Warning(QStringLiteral("Não foi possível criar a pasta %1: %2").arg(target, reason));
  return false;
}

QString TfrmNewFolder::MakeFolders(const QString& aPath) {
  // Level by level, so the answer names what stood in the way.
  const QStringList parts = aPath.split(QLatin1Char('/'));
  QString path;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // "/a/b" splits into "", "a" and "b", so path grows from "" to "/a" to "/a/b". Empty parts,
    // from a leading or doubled slash, create nothing.
    path += (i == 0 ? QString() : QStringLiteral("/")) + parts.at(i);
    if (parts.at(i).isEmpty())
      continue;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    // lstat looks at a link itself, so a link to a folder passes through the second test, while a
    // dangling one is reported as being in the way.
    if (lstat(encoded.constData(), &st) == 0) {
      if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && QFileInfo(path).isDir()))
        continue;
      return QStringLiteral("já existe um arquivo com o nome %1").arg(path);
    }
    // EEXIST is accepted because another process may create the level between lstat and mkdir; the
    // check after the loop catches the case where it was not a folder.
    if (mkdir(encoded.constData(), 0777) != 0 && errno != EEXIST)
      return QString::fromLocal8Bit(strerror(errno));
  }
  return QFileInfo(aPath).isDir() ? QString() : QStringLiteral("a pasta não existe depois de criada");
}

#pragma once
// The name of a new folder for the folder trees' "Criar Pasta": one field, "OK" and "Cancelar". The name may hold
// sub-folders ("a/b"), every missing one is made; a name that would leave the chosen folder is refused.

#include <QDialog>

class QLineEdit;

class TfrmNewFolder final : public QDialog {
  Q_OBJECT
public:
  explicit TfrmNewFolder(QWidget* aOwner = nullptr);

  QString p_Name() const;
  void p_Name(const QString& aName);
  QLineEdit* edtNome() const { return FNome; }

  // Creates aFolder + "/" + the name with its missing folders. An empty name creates nothing (true); an absolute
  // name, "/" or a ".." level is refused with "Nome de pasta inválido." (false). A creation the system refuses
  // (no permission, a file of that name on the way) is told with its reason (false); the name stays in the field.
  bool CreateIn(const QString& aFolder);

  // Makes aPath and every missing folder above it; empty when done, else why not.
  static QString MakeFolders(const QString& aPath);

private:
  QLineEdit* FNome = nullptr;
};

#pragma once
// The dialogs that edit one action of a macro: a load, a search or an operation. Each shows the record's values
// and writes them back only after "OK".

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TMacroDrop;
class TMacroSearch;
class TMacroOperation;

// "OK" and "Cancelar" under the fields; centred on the main window when shown.
class TfrmMacroEditBase : public QDialog {
  Q_OBJECT
public:
  explicit TfrmMacroEditBase(QWidget* parent, const QString& aCaption);

protected:
  // Adds a labelled field or a check box to the form's column.
  QLineEdit* AddField(const char* aName, const QString& aLabel);
  QCheckBox* AddBox(const char* aName, const QString& aCaption);
  QComboBox* AddCombo(const char* aName, const QString& aLabel, const QStringList& aItems);
  // Shows the dialog modally; true after "OK".
  bool Run();

private:
  class QFormLayout* FForm;
};

class TfrmDropEdit : public TfrmMacroEditBase {
  Q_OBJECT
public:
  explicit TfrmDropEdit(QWidget* parent = nullptr);
  bool Edit(TMacroDrop& aDrop);

private:
  QLineEdit* edtFolder;
  QCheckBox* cxCheckBoxRecursive;
};

class TfrmSearchEdit : public TfrmMacroEditBase {
  Q_OBJECT
public:
  explicit TfrmSearchEdit(QWidget* parent = nullptr);
  bool Edit(TMacroSearch& aSearch);

private:
  QLineEdit* edtWhat;
  QComboBox* cxComboBoxOnde;
  QCheckBox* cxCheckBoxMarcar;
  QCheckBox* cxCheckBoxSoArquivos;
  QCheckBox* cxCheckBoxSemParar;
  QCheckBox* cxCheckBoxCaseSensitive;
};

class TfrmOperationEdit : public TfrmMacroEditBase {
  Q_OBJECT
public:
  explicit TfrmOperationEdit(QWidget* parent = nullptr);
  bool Edit(TMacroOperation& aOperation);

private:
  QLineEdit* edtDestino;
  QCheckBox* cxCheckBoxAutoStart;
  QCheckBox* cxCheckBoxRepetidas;
  QCheckBox* cxCheckBoxRenameAuto;
  QCheckBox* cxCheckBoxSemPastas;
  QCheckBox* cxCheckBoxCriaPastas;
};

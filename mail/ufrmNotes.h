#pragma once
// Notes and the to-do list of a project: titled notes kept in the keyed document "<project>.Notes" of the
// folder, and a to-do list kept in "<project>.TodoList" beside it. TfrmNotesA is the instance the main window
// docks; it sets the list's columns.

#include "shell/ufrmBasic.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeView;
class TIniManager;
class TTodoDelegate;
class TTodoModel;
class TfrmSMTPConfig;

class TfrmNotes : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmNotes(QWidget* parent = nullptr);
  ~TfrmNotes() override;

  // Opens the notes and the to-do list of aProject in aPath for aUser; every call opens them again.
  void Inicializar(const QString& aPath, const QString& aProject, const QString& aUser);
  // "Notas" shows the notes page, anything else the to-do page.
  void ShowItem(const QString& aItem);
  void setStyles();

  void p_SMTPConfig(TfrmSMTPConfig* aForm);
  TfrmSMTPConfig* p_SMTPConfig() const;
  QString p_User() const { return FUser; }
  QString p_Path() const { return FPath; }
  QString p_Project() const { return FProject; }
  QStringList p_NoteViewLines() const;
  TTodoModel* TodoModel() const { return FTodoModel; }
  // The to-do file of the project.
  QString TodoFileName() const;

  // Handlers.
  void cxbtnNoteAddClick();
  void cxbtnNotesClearClick();
  void cxbtnLimparTudoClick();
  void cxTextEditNoteTitleExit();
  void cxListBoxNotesListClick();
  void ApagarAnotacaoClick();
  void EditarAnotacaoClick();
  void cxbtnTodoADDClick();
  void cxbtnToDoSaveClick();
  void cxbtnToDoLoadClick();
  void cxbtnToDoDelItemClick();
  void cxbtnClearAllClick();
  void TodoList1Click();
  void cxbtnOKClick();

  // Controls, named as on the form.
  QTabWidget* cxpgcntrlNotes;
  QTabWidget* cxpgcntrlAnotacoes;
  QTabWidget* cxpgcntrlTodo;
  QLineEdit* cxTextEditNoteTitle;
  QLineEdit* cxTextEditNoteProject;
  QLineEdit* cxTextEditNoteUser;
  QPlainTextEdit* cxMemoNote;
  QLabel* lblNoteAdded;
  QLabel* jvImgOK;
  QPushButton* cxbtnNoteAdd;
  QPushButton* cxbtnNotesClear;
  QPushButton* cxbtnLimparTudo;
  QListWidget* cxListBoxNotesList;
  QPlainTextEdit* advMemoScriptHistory;
  QLineEdit* cxtextedtTodoTitle;
  QLineEdit* cxtextedtTodoProject;
  QLineEdit* cxtextedtTodoUser;
  QPlainTextEdit* cxmemoTodoNotas;
  QComboBox* cxComboBoxTodoPriority;
  QComboBox* jvImageComboBox2;
  QComboBox* cxComboBoxTodoStatus;
  QLabel* lblTodoAdded;
  QPushButton* cxbtnTodoADD;
  QTreeView* TodoList1;
  QPushButton* cxbtnClearAll;
  QPushButton* cxbtnToDoSave;
  QPushButton* cxbtnToDoLoad;
  QPushButton* cxbtnToDoDelItem;
  QCheckBox* cxcheckboxToDoPreview;
  QSpinBox* cxspnedtTodoPreviewHeigth;
  QPushButton* cxbtnOK;

protected:
  // Shows the list's columns (the docked subclass sets them).
  virtual void SetTodoColumns() {}
  TTodoDelegate* FTodoDelegate = nullptr;

private:
  void RefreshNotes();
  void ShowNote(const QString& aTitle);
  void ClearNoteEditor();
  void ClearTodoEditor();
  QStringList SelectedTitles() const;
  bool SaveNotes();

  QString FUser;
  QString FPath;
  bool FInitiated = false;
  QString FProject;
  std::unique_ptr<TIniManager> FNotes;
  TTodoModel* FTodoModel = nullptr;
  QString FLoadFolder;
  QStringList FViewLines;
  bool FBusy = false;
  QPointer<TfrmSMTPConfig> FSMTPConfig;
};

class TfrmNotesA : public TfrmNotes {
  Q_OBJECT
public:
  explicit TfrmNotesA(QWidget* parent = nullptr);

protected:
  void SetTodoColumns() override;
};

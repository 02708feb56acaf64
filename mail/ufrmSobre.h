#pragma once
// The about form: the application's name (a label that scrolls its text from right to left) and version, the
// maker's note, the credits, the update notes, and the update wizard behind "Atualizar". TfrmSobreA is the
// instance the main window docks; it shows this program's own name and version.

#include "shell/ufrmBasic.h"

#include <QLabel>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// A label that paints its text scrolling from right to left; text() stays the whole text.
class TScrollingLabel : public QLabel {
  Q_OBJECT
public:
  explicit TScrollingLabel(QWidget* parent = nullptr);
  void Start();
  void Stop();
  bool IsScrolling() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void Step();
  QTimer* FTimer;
  int FOffset = 0;
};

class TfrmSobre : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmSobre(QWidget* parent = nullptr);
  ~TfrmSobre() override;

  QString p_Title() const { return FTitle; }
  void p_Title(const QString& aTitle);
  QString p_Version() const { return FVersion; }
  void p_Version(const QString& aVersion);
  QString p_Project() const { return FProject; }
  void p_Project(const QString& aProject);

  // Shows or hides the bottom panel with "OK".
  void ShowPanel(bool aShow);

  // Handlers.
  void cxbtnOKClick();
  void btnAtualizarClick();

  QTabWidget* cxpgcntrlSobre;
  QPlainTextEdit* mmoSobre;
  QPlainTextEdit* mmoColaboradores;
  QPlainTextEdit* mmoNotasAtualizacao;
  TScrollingLabel* jvbLabelProject;
  QLabel* jvLabelVersao;
  QPushButton* btnAtualizar;
  QWidget* pnl1;
  QPushButton* cxbtnOK;

private:
  QString FTitle;
  QString FVersion;
  QString FProject;
};

class TfrmSobreA : public TfrmSobre {
  Q_OBJECT
public:
  explicit TfrmSobreA(QWidget* parent = nullptr);
};

#pragma once
// Picker of the database server's address among the computers of the local network ("Escolha o IP do Servidor
// de Dados"): either the computers of one workgroup or domain, each with its IPv4 address, or a tree of the whole
// network neighbourhood. Checking a computer or clicking a node puts its address in p_IP.

#include "shell/ufrmBasic.h"

#include <QString>
#include <memory>

class QListWidgetItem;
class QTreeWidgetItem;
class TMyNetRes;

namespace Ui {
class TfrmMyIPsContent;
}

class TfrmMyIPs : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmMyIPs(QWidget* parent = nullptr);
  ~TfrmMyIPs() override;

  bool p_Result() const { return FResult; }
  QString p_IP() const { return FIP; }
  // The tree, once "Arvore" was chosen; nullptr before.
  TMyNetRes* MyNetRes() const { return FMyNetRes.get(); }
  Ui::TfrmMyIPsContent* UiContent() const { return ui.get(); }

  // Shows the dialog as a modal window and returns when it closes; the result is p_Result.
  bool ShowModal();

  // Fills the check list with the computers of a workgroup or domain and their addresses.
  void FillList(const QString& aDominio);
  // The workgroup this computer belongs to: the "workgroup" of the Samba settings, else "WORKGROUP".
  static QString LocalWorkgroup(const QString& aSambaConf = QStringLiteral("/etc/samba/smb.conf"));

  void cxbtnRefreshClick();
  void cxCheckListBox1ClickCheck(QListWidgetItem* aItem);
  void rgModeClick();
  void TreeIPClick(QTreeWidgetItem* aNode);
  void cxbtnOKClick();
  void cxbtnCancelClick();

signals:
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QString FDominio;
  bool FResult = false;
  QString FIP;
  std::unique_ptr<TMyNetRes> FMyNetRes;

  std::unique_ptr<Ui::TfrmMyIPsContent> ui;
  bool FFilling = false; // a list fill lets events run between computers; a second one is not started meanwhile

  void ShowTree();
  void SetIP(const QString& aIP);
};

#pragma once
// The floating window that hosts up to two play bars, one per page ("TS1" and "TS2"). It never closes on a
// user's request; its owner frees it.

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QTabWidget;

class TfrmDockPayer : public QWidget {
  Q_OBJECT
public:
  explicit TfrmDockPayer(QWidget* parent = nullptr);

  // Docks aControl on the first free page, captioned with the file name of aItem; nothing when both are taken.
  bool Dockar(const QString& aItem, QWidget* aControl);
  // Docks aControl into aNewSite and frees the page it came from.
  bool UnDock(QWidget* aControl, QWidget* aNewSite);
  // The caption of aControl's page becomes the file name of aItem.
  void setName(const QString& aItem, QWidget* aControl);

  int p_DockCount() const { return FCountDocks; }
  QTabWidget* pgcDock() const { return FPages; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* PageOf(QWidget* aControl) const;

  int FCountDocks = 0;
  QStringList FDockStrings;
  QPointer<QWidget> ts1;
  QPointer<QWidget> ts2;
  QTabWidget* FPages = nullptr;
};

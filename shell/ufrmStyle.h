#pragma once
// The hidden form that holds the shared look of every form: the skin named by Util::SkinName applied as the
// application's style sheet, the editor font, and the theme of navigation panes (the left bar's tabs).

#include <QString>
#include <QWidget>

class TfrmStyle : public QWidget {
  Q_OBJECT
public:
  explicit TfrmStyle(QWidget* parent = nullptr);

  // Applies Util::SkinName to the whole application. Every skin name of the skin table is accepted; the names
  // without a sheet of their own look like "LiquidSky".
  void setStyle();
  // "Standard", "XPBlue", "XPSilver", "XPOlive" or "Custom" select that theme (matched exactly); any other text
  // changes nothing.
  void setNavPaneStyle(const QString& aNavStyle);

  QString p_SkinName() const { return FSkinName; }
  QString p_NavPaneStyle() const { return FNavPaneStyle; }

  // The style sheet of a skin and navigation-pane theme.
  static QString StyleSheetFor(const QString& aSkinName, const QString& aNavStyle);

private:
  QString FSkinName = QStringLiteral("UserSkin");
  QString FNavPaneStyle = QStringLiteral("XPBlue");
  bool FApplied = false;
};

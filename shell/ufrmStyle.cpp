/*
 * Composes one style sheet for the whole application and installs it on qApp. A constant sheet
 * covers the widgets in general, and two rules coloured from a small theme table are added for the
 * tabs of the widget named pgcUtilities. setStyle applies the result, while setNavPaneStyle stores
 * a theme and goes through setStyle again only if a sheet was applied before; until then the
 * choice is just remembered. Constructing the object also registers the pictures that the sheet
 * names by their ":/skin/" paths.
 */
#include "shell/ufrmStyle.h"

#include "util/Util.h"

#include <QApplication>
#include <QStringList>

namespace {

// "LiquidSky": a light sky-blue desktop with teal accents, glassy gradient buttons and white editors.
const char* const kLiquidSky = R"(
QWidget { font-family: "Tahoma", "DejaVu Sans", sans-serif; font-size: 13px; color: #1d3b4f; }
QMainWindow, QDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef8fd, stop:1 #d4ebf7); }
QToolTip { background: #fffde8; color: #1d3b4f; border: 1px solid #7fb6d0; padding: 3px; }
QPushButton, QToolButton {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:0.48 #e3f3fb, stop:0.52 #c8e6f5,
              stop:1 #e6f5fc);
  border: 1px solid #7fb6d0; border-radius: 4px; padding: 3px 10px; color: #0f3d56;
}
QToolButton { padding: 1px 4px; }
QPushButton:hover, QToolButton:hover {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:0.48 #d2f0f5, stop:0.52 #a9e0ea,
              stop:1 #d8f3f7);
  border-color: #2aa0b3;
}
QPushButton:pressed, QToolButton:pressed, QToolButton:checked {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9fd5e6, stop:1 #cdebf4); border-color: #1b7f91;
}
QPushButton:disabled, QToolButton:disabled { color: #8aa3b1; border-color: #b8d3e0; background: #eef5f9; }
QPushButton:default { border: 2px solid #2aa0b3; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit, QTimeEdit {
  background: white; border: 1px solid #93c2d8; border-radius: 3px; padding: 2px 4px;
  selection-background-color: #3aa9c9; selection-color: white;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: #1b93a8; }
QGroupBox { border: 1px solid #9cc9dd; border-radius: 6px; margin-top: 14px; padding-top: 6px;
  background: rgba(255, 255, 255, 120); }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #0b6577; font-weight: bold; }
QTabWidget::pane { border: 1px solid #9cc9dd; background: white; top: -1px; }
QTabBar::tab {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5fbfe, stop:1 #d3eaf5);
  border: 1px solid #9cc9dd; border-bottom: none; border-top-left-radius: 5px; border-top-right-radius: 5px;
  padding: 4px 12px; margin-right: 2px; color: #1d3b4f;
}
QTabBar::tab:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #bfe6ef);
  color: #064f5e; font-weight: bold; }
QTabBar::tab:hover { background: #d9f2f7; }
QTabBar::close-button { subcontrol-position: right; }
QMenu { background: white; border: 1px solid #7fb6d0; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: #cfeef5; color: #064f5e; }
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f2fafd, stop:1 #d6ecf6); }
QToolBar { background: transparent; border: none; spacing: 3px; }
QProgressBar { border: 1px solid #7fb6d0; border-radius: 4px; background: white; text-align: center; }
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0f8c9e, stop:1 #66cfe0);
  border-radius: 3px; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5fbfe, stop:1 #d3eaf5);
  border: none; border-right: 1px solid #b5d7e6; border-bottom: 1px solid #9cc9dd; padding: 3px 6px; }
QTableView, QTreeView, QListView { background: white; alternate-background-color: #f1f9fc;
  border: 1px solid #9cc9dd; selection-background-color: #3aa9c9; selection-color: white; }
QScrollBar:vertical { background: #eef7fb; width: 12px; margin: 0; }
QScrollBar::handle:vertical { background: #a9d3e4; border-radius: 5px; min-height: 24px; margin: 1px; }
QScrollBar:horizontal { background: #eef7fb; height: 12px; margin: 0; }
QScrollBar::handle:horizontal { background: #a9d3e4; border-radius: 5px; min-width: 24px; margin: 1px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QCheckBox, QRadioButton { spacing: 6px; background: transparent; }
QLabel { background: transparent; }
QSplitter::handle { background: #c6e2ef; }
QWidget#ClientArea {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3faff, stop:0.6 #e2f1fa, stop:1 #cfe7f5);
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled,
QComboBox:disabled, QDateEdit:disabled, QTimeEdit:disabled {
  background: #e9f0f4; color: #8aa3b1; border-color: #c5d9e3;
}
QLineEdit:read-only { background: #f4f8fa; }
QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit { padding-right: 18px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button, QTimeEdit::up-button {
  subcontrol-origin: border; subcontrol-position: top right; width: 16px;
  border-left: 1px solid #93c2d8; border-bottom: 1px solid #c5dfeb; border-top-right-radius: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d7edf7);
}
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button, QTimeEdit::down-button {
  subcontrol-origin: border; subcontrol-position: bottom right; width: 16px;
  border-left: 1px solid #93c2d8; border-bottom-right-radius: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d7edf7);
}
QSpinBox::up-button:hover, QSpinBox::down-button:hover, QDoubleSpinBox::up-button:hover,
QDoubleSpinBox::down-button:hover { background: #c9eaf3; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow, QTimeEdit::up-arrow {
  image: url(:/skin/arrow-up.png); width: 9px; height: 5px;
}
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow, QTimeEdit::down-arrow {
  image: url(:/skin/arrow-down.png); width: 9px; height: 5px;
}
QSpinBox::up-arrow:disabled, QDoubleSpinBox::up-arrow:disabled, QDateEdit::up-arrow:disabled,
QTimeEdit::up-arrow:disabled { image: url(:/skin/arrow-up-disabled.png); }
QSpinBox::down-arrow:disabled, QDoubleSpinBox::down-arrow:disabled, QDateEdit::down-arrow:disabled,
QTimeEdit::down-arrow:disabled { image: url(:/skin/arrow-down-disabled.png); }
QComboBox { padding-right: 20px; }
QComboBox::drop-down {
  subcontrol-origin: padding; subcontrol-position: top right; width: 18px; border-left: 1px solid #93c2d8;
  border-top-right-radius: 3px; border-bottom-right-radius: 3px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d7edf7);
}
QComboBox::down-arrow { image: url(:/skin/arrow-down.png); width: 9px; height: 5px; }
QComboBox::down-arrow:disabled { image: url(:/skin/arrow-down-disabled.png); }
QComboBox QAbstractItemView { background: white; selection-background-color: #3aa9c9; selection-color: white; }
QRadioButton::indicator, QCheckBox::indicator { width: 13px; height: 13px; }
QRadioButton::indicator { border: 1px solid #5f97b3; border-radius: 7px; background: white; }
QRadioButton::indicator:hover { border-color: #1b93a8; }
QRadioButton::indicator:checked {
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #0b6577, stop:0.42 #0b6577,
              stop:0.5 white, stop:1 white);
}
QRadioButton::indicator:disabled { border-color: #b0c4ce; background: #eef3f6; }
QRadioButton::indicator:checked:disabled {
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #8aa3b1, stop:0.42 #8aa3b1,
              stop:0.5 #eef3f6, stop:1 #eef3f6);
}
QCheckBox::indicator { border: 1px solid #5f97b3; border-radius: 2px; background: white; }
QCheckBox::indicator:hover { border-color: #1b93a8; }
QCheckBox::indicator:checked { image: url(:/skin/check.png); }
QCheckBox::indicator:indeterminate { background: #bfe0ec; }
QCheckBox::indicator:disabled { border-color: #b0c4ce; background: #eef3f6; }
QCheckBox::indicator:checked:disabled { image: url(:/skin/check-disabled.png); }
QRadioButton:disabled, QCheckBox:disabled, QLabel:disabled, QGroupBox:disabled { color: #8aa3b1; }
)";

// One row of the theme table. The members point at string literals, which live as long as the
// program, so a pointer to a row can be handed out freely. The colours are pasted into the sheet
// as they stand, so each must be written in a form Qt style sheets understand.
struct TNavTheme {
  // The key by which a theme is chosen; it is compared exactly, so changing its spelling here
  // makes callers that use the old one miss the row.
  const char* Name;
  // Start of the tab's vertical gradient, at its upper edge; it replaces %1 in StyleSheetFor.
  const char* Top;
  // End of the same gradient, at the lower edge; it replaces %2.
  const char* Bottom;
  // Colour of the tab's caption, put in for %3; it has to stay readable on both gradient colours.
  const char* Text;
};

// Colours of the left bar's tabs for each navigation-pane theme.
const TNavTheme kNavThemes[] = {
    {"Standard", "#fdfdfd", "#dcdcdc", "#202020"}, {"XPBlue", "#f2f8ff", "#a9c8f0", "#0b2f66"},
    {"XPSilver", "#fbfbfd", "#c9cad6", "#2c2c3a"}, {"XPOlive", "#f7f9ee", "#c4d39c", "#33401a"},
    {"Custom", "#effafc", "#8fd3df", "#064f5e"},
};

// Walks the table in order and returns a pointer into it, or null when no row matches. Case
// counts: "XPBlue" finds the second row, "xpblue" finds nothing. The callers treat null
// differently: StyleSheetFor takes a default theme, setNavPaneStyle ignores the request.
const TNavTheme* FindNavTheme(const QString& aName) {
  for (const TNavTheme& theme : kNavThemes)
    if (aName == QLatin1String(theme.Name))
      return &theme;
  return nullptr;
}

} // namespace

// The skin's small pictures (arrows, check mark) are in a resource of this static library: it is brought in
// explicitly, or the linker would leave it out.
static void InitSkinResources() { Q_INIT_RESOURCE(skin); }

TfrmStyle::TfrmStyle(QWidget* parent) : QWidget(parent) {
  // Has to happen before the sheet is used, or its arrows and check marks would not be found. The
  // helper stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external
  // function, which must be declared in the global namespace to link.
  InitSkinResources();
  setObjectName(QStringLiteral("frmStyle"));
  setWindowTitle(QStringLiteral("Definição de Estilos"));
  // An explicit hide also keeps this child from appearing when its parent is shown.
  hide();
}

// Only composes the text and applies nothing; the result depends on the arguments alone. With
// "XPOlive", for example, the left bar's tabs run from #f7f9ee down to #c4d39c with captions in
// #33401a.
QString TfrmStyle::StyleSheetFor(const QString& aSkinName, const QString& aNavStyle) {
  Q_UNUSED(aSkinName); // every skin of the table is drawn with the LiquidSky sheet
  // A fresh copy for each call, so the rules added below do not pile up when the style is applied
  // again.
  QString sheet = QString::fromUtf8(kLiquidSky);
  const TNavTheme* nav = FindNavTheme(aNavStyle);
  // An unknown or empty theme name is drawn as "XPBlue". That row must stay in the table, because
  // nav is dereferenced below without a further test.
  if (!nav)
    nav = FindNavTheme(QStringLiteral("XPBlue"));
  // The left bar is 220 wide: its tabs keep small margins so that the page names read whole.
  sheet += QStringLiteral("QTabWidget#pgcUtilities QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, "
                          "y2:1, stop:0 %1, stop:1 %2); color: %3; padding: 3px 4px; margin-right: 1px; }\n"
                          "QTabWidget#pgcUtilities QTabBar::tab:selected { font-weight: normal; }\n")
               .arg(QLatin1String(nav->Top), QLatin1String(nav->Bottom), QLatin1String(nav->Text));
  // Both added rules select the tab widget by its object name, which outranks the general QTabBar
  // rules. The theme's gradient and caption colour therefore hold for the selected tab too, and
  // the second rule takes back the bold type that the general sheet gives a selected tab and that
  // would make its caption wider. Renaming pgcUtilities would cut the left bar off from its theme.
  return sheet;
}

// Reads Util::SkinName anew on each call, so a changed skin name takes effect the next time this
// runs. The sheet replaces the application's previous one as a whole; nothing is merged with rules
// set on qApp elsewhere.
void TfrmStyle::setStyle() {
  // An empty name counts as "LiquidSky", so FSkinName is never left empty by this method.
  FSkinName = Util::SkinName.isEmpty() ? QStringLiteral("LiquidSky") : Util::SkinName;
  // qApp is null while no application object exists; the sheet is then skipped, but the name and
  // the flag are still recorded.
  if (qApp)
    qApp->setStyleSheet(StyleSheetFor(FSkinName, FNavPaneStyle));
  // From here on setNavPaneStyle applies a new theme immediately instead of only storing it.
  FApplied = true;
}

// A name that is not in the table leaves the present theme alone: after "XPSilver", a call with
// "Blue" keeps "XPSilver". The "XPBlue" default of StyleSheetFor is therefore not reached by
// passing a wrong name here.
void TfrmStyle::setNavPaneStyle(const QString& aNavStyle) {
  if (!FindNavTheme(aNavStyle))
    return;
  // Must be stored before setStyle runs, since setStyle builds the sheet from this field and would
  // otherwise apply the old theme again. The new name is not compared with the old one, so
  // choosing the same theme twice rebuilds the sheet.
  FNavPaneStyle = aNavStyle;
  // A new theme shows at once once the skin has been applied.
  if (FApplied)
    setStyle();
}

// Program entry: sets the application title and opens the main window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Zenva - Quorvel"));
  window.setMinimumSize(950, 729);
  window.show();
  return QApplication::exec();
}

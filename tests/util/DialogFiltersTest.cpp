// File dialog filters given to the dialog seam in either form reach Qt's file dialog as Qt reads them.

#include "tests/support/QuorvelTest.h"
#include "util/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QListView>

namespace {

using TestSupport::QuorvelTest;

class DialogFiltersTest : public QuorvelTest {};

TEST_F(DialogFiltersTest, EitherFormBecomesQtsNameFilters) {
  struct Case {
    QString Given;
    QStringList Filters;
  };
  const Case cases[] = {
      {"Album search|*.Search.Album", {"Album search (*.Search.Album)"}},
      {"Imagens|*.jpg;*.png|Todos|*.*", {"Imagens (*.jpg *.png)", "Todos (*.*)"}},
      {"Imagens| *.jpg ; *.png |", {"Imagens (*.jpg *.png)"}},
      {"Sem padrão|", {"Sem padrão (*)"}},
      // Qt's own form passes untouched.
      {"Todo files (*.TodoList);;All files (*.*)", {"Todo files (*.TodoList)", "All files (*.*)"}},
      {"Banco de dados (*.fdb *.gdb)", {"Banco de dados (*.fdb *.gdb)"}},
  };
  for (const Case& c : cases) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(Util::QtFileFilter(c.Given));
    EXPECT_EQ(dialog.nameFilters(), c.Filters) << c.Given.toStdString();
  }
}

TEST_F(DialogFiltersTest, TheDialogListsTheSavedSearch) {
  const QString folder = TempPath("pesquisas/x").chopped(2);
  WriteFile(folder + "/Praia.Search.Album", "[Info]\n");
  WriteFile(folder + "/_Ferias.Album", "[Info]\n");
  WriteFile(folder + "/notas.txt", "x");
  QFileDialog dialog(nullptr, "Abrir pesquisa", folder, Util::QtFileFilter("Album Search|*.Search.Album"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The patterns of the filter the dialog has chosen, as it applies them to the folder's names.
  const QString chosen = dialog.selectedNameFilter();
  const QStringList patterns =
      chosen.mid(chosen.indexOf('(') + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList shown;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    if (QDir::match(patterns, name))
      shown << name;
  EXPECT_EQ(shown, QStringList{"Praia.Search.Album"});
}

} // namespace

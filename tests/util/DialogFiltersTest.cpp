// File dialog filters given to the dialog seam in either form reach Qt's file dialog as Qt reads them.

#include "tests/support/QuorvelTest.h"
#include "util/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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
  dialog.show(); // a shown list asks its model for the folder's rows
  auto* list = dialog.findChild<QListView*>("listView");
  ASSERT_NE(list, nullptr);
  QStringList shown;
  // The dialog reads the folder on a thread of its own.
  for (QDeadlineTimer deadline(20000); !deadline.hasExpired() && shown.isEmpty();) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
      shown << list->model()->index(row, 0, root).data().toString();
  }
  EXPECT_EQ(shown, QStringList{"Praia.Search.Album"});
}

} // namespace

// The two name-conflict options while the folder structure is rebuilt: shown unticked and greyed, their own
// values kept and shown again when the structure option is left.

#include "tests/support/QuorvelTest.h"
#include "transfer/uConflictOptions.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class ConflictOptions : public TestSupport::QuorvelTest {};

// The visible, enabled-or-not box a user sees with this caption.
QCheckBox* Shown(QWidget& aPage, const QString& aCaption) {
  for (QCheckBox* box : aPage.findChildren<QCheckBox*>())
    if (box->isVisible() && box->text() == aCaption)
      return box;
  return nullptr;
}

TEST_F(ConflictOptions, StructureShowsThemUntickedAndGreyedAndKeepsTheirValues) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* cria = new QCheckBox(QStringLiteral("Criar estrutura de pastas no destino"), &page);
  auto* rename = new QCheckBox(QStringLiteral("Renomear arquivos com mesmo nome automaticamente"), &page);
  auto* repetidas = new QCheckBox(QStringLiteral("Criar pasta (Repetidos) no destino"), &page);
  for (QCheckBox* box : {cria, rename, repetidas})
    layout->addWidget(box);
  rename->setChecked(true);
  Transfer::ShowConflictOptionsByStructure(cria, rename, repetidas);
  page.show();

  for (bool structure : {true, false, true, false}) {
    cria->click();
    ASSERT_EQ(cria->isChecked(), structure);
    for (QCheckBox* option : {rename, repetidas}) {
      QCheckBox* seen = Shown(page, option->text());
      ASSERT_NE(seen, nullptr) << option->text().toStdString();
      EXPECT_EQ(seen->isChecked(), structure ? false : option == rename);
      EXPECT_EQ(seen->isEnabled(), !structure);
      EXPECT_EQ(seen == option, !structure) << "the option itself is what shows outside the structure";
    }
    EXPECT_TRUE(rename->isChecked()) << "its value stays";
    EXPECT_FALSE(repetidas->isChecked());
  }
  EXPECT_EQ(layout->indexOf(rename), 1) << "back in its place";
}

} // namespace

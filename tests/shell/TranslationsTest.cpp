// Qt's own standard texts speak the program's language: questions offer "Sim"/"Não", not "Yes"/"No".

#include "shell/uQuorvelApplication.h"
#include "tests/support/QuorvelTest.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// Loads Qt's own translations and checks the labels that a standard button box then shows.
class TranslationsTest : public TestSupport::QuorvelTest {};

TEST_F(TranslationsTest, StandardButtonsReadInBrazilianPortuguese) {
  // Without the translations the comparisons below would fail for one shared cause, so the test
  // stops here.
  ASSERT_TRUE(TQuorvelApplication::LoadQtTranslations()) << "qtbase_pt_BR.qm is installed by scripts/setup";
  QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                       QDialogButtonBox::Open | QDialogButtonBox::Save);
  // Qt marks a mnemonic with an ampersand, as in "&Sim"; it is removed so that only the words are
  // compared.
  const auto text = [&](QDialogButtonBox::StandardButton which) { return box.button(which)->text().remove('&'); };
  EXPECT_EQ(text(QDialogButtonBox::Yes), "Sim");
  EXPECT_EQ(text(QDialogButtonBox::No), "Não");
  EXPECT_EQ(text(QDialogButtonBox::Cancel), "Cancelar");
  EXPECT_EQ(text(QDialogButtonBox::Open), "Abrir");
  EXPECT_EQ(text(QDialogButtonBox::Save), "Salvar");
  // Already loaded also counts as success, so the call can be repeated.
  EXPECT_TRUE(TQuorvelApplication::LoadQtTranslations()) << "a second call installs nothing twice";
}

} // namespace

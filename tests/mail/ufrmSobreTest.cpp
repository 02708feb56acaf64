// The about form and the folding text view.

#include "mail/ufrmSobre.h"
#include "mail/uFoldingView.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Builds the about form and the folding view directly, without showing a window, and checks their
// public widgets and properties. The form takes its name and version from the Util globals, so
// these are set before it is constructed; p_Title and p_Project change the texts afterwards. The
// folding view is judged by the fold level Scintilla reports for each line.
class SobreTest : public TestSupport::QuorvelTest {};

TEST_F(SobreTest, ShowsNameVersionAndPagesAndTheTitleNamesTheWindow) {
  Util::AppTitle = "Quorvel";
  Util::AppFileVersion = "3.2.1.0";
  TfrmSobreA form;
  EXPECT_EQ(form.jvbLabelProject->text(), "Quorvel") << "the painted label keeps the whole name as its text";
  EXPECT_TRUE(form.jvbLabelProject->IsScrolling());
  EXPECT_EQ(form.jvLabelVersao->text(), "3.2.1.0");
  ASSERT_EQ(form.cxpgcntrlSobre->count(), 3);
  EXPECT_EQ(form.cxpgcntrlSobre->tabText(0), "Sobre");
  EXPECT_EQ(form.cxpgcntrlSobre->tabText(1), "Colaboradores");
  EXPECT_EQ(form.cxpgcntrlSobre->tabText(2), QStringLiteral("Notas Atualização"));
  EXPECT_EQ(form.cxpgcntrlSobre->currentIndex(), 0);
  EXPECT_EQ(form.mmoNotasAtualizacao->toPlainText(),
            QStringLiteral("Estarei atualizando o software sempre que possível.\nAguardo feedback.\n\nObrigado!"));
  EXPECT_TRUE(form.mmoSobre->isReadOnly());

  form.p_Title("Quorvel");
  EXPECT_EQ(form.windowTitle(), "Sobre - Quorvel");
  EXPECT_EQ(form.p_Title(), "Quorvel");
  form.p_Project("Outro projeto");
  EXPECT_EQ(form.jvbLabelProject->text(), "Outro projeto");
  EXPECT_EQ(form.p_Project(), "Outro projeto");

  // The form is never shown, so isVisible would be false whatever ShowPanel does; isVisibleTo
  // tells whether the panel would appear with the form.
  EXPECT_FALSE(form.pnl1->isVisibleTo(&form));
  form.ShowPanel(true);
  EXPECT_TRUE(form.pnl1->isVisibleTo(&form));
}

TEST_F(SobreTest, FoldingViewOpensBlocksAtTagsAndClosesThemAtEndTags) {
  TFoldingView view;
  const QStringList lines{"notice",
                          "<Manager Quorvel Desc=\"x\">",
                          "<Section Nome=\"s\">",
                          "    <Key Nome=\"k\" Tipo=\"Mult\">",
                          "      valor // Key in a comment",
                          "    </key>",
                          "</Section>",
                          "</Manager>"};
  view.SetLines(lines);
  EXPECT_EQ(view.Lines(), lines);
  // Scintilla numbers fold levels from 0x400 and marks a line that opens a block with 0x2000.
  const int base = 0x400, header = 0x2000;
  // An end tag still belongs to the block it closes: the key's end tag stays at base + 3, the
  // section's at base + 2. The word Key inside the value's comment opens nothing.
  const int expected[] = {base,     base | header, (base + 1) | header, (base + 2) | header, base + 3, base + 3,
                          base + 2, base + 1};
  for (int i = 0; i < lines.size(); ++i)
    EXPECT_EQ(int(view.SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, i)) & 0x3FFF, expected[i]) << i;
}

} // namespace

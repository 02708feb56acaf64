// Where the installation's read-only files are found: beside the program (a build folder), in ../share/quorvel/
// (an installed program), in the folders of XDG_DATA_DIRS, or in the file QUORVEL_INSTALL_SETTINGS names.

#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QDir>

namespace {

// Checks how read-only installation files are looked up and what callers get when there are none.
// SetUp moves the program's folder and both XDG folders into the temporary folder, so a real
// installation on the machine cannot change the result. The tests then place files in some of
// these folders and compare the path found, the setting read from it and the texts that report a
// missing file.
class InstallDataTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    Prefix = TempPath("prefix/");
    // The trailing slash is needed, since file names are appended to this folder without adding a
    // separator.
    Util::ExeFolder = Prefix + "bin/";
    QDir().mkpath(Util::ExeFolder);
    FirstXdg = TempPath("xdg-first");
    SecondXdg = TempPath("xdg-second");
    // The relative entry stands between the two valid ones, so the tests also show that skipping
    // it does not end the search.
    qputenv("XDG_DATA_DIRS", (FirstXdg + ":relative/share:" + SecondXdg).toLocal8Bit());
  }

  // The folder (among the four of this test) a settings file with the given value is placed in.
  QString Folder(const QString& aWhere) const {
    // Each result ends in a slash. A name other than the first three falls through to the second
    // XDG folder.
    if (aWhere == "beside")
      return Util::ExeFolder;
    if (aWhere == "share")
      return Prefix + "share/quorvel/";
    return (aWhere == "first-xdg" ? FirstXdg : SecondXdg) + "/quorvel/";
  }

  QString Prefix, FirstXdg, SecondXdg;
};

TEST_F(InstallDataTest, FoldersAreLookedInInOrderAndTheFirstThatHoldsTheFileWins) {
  EXPECT_EQ(Util::InstallDataFolders(),
            QStringList({Util::ExeFolder, Prefix + "share/quorvel/", FirstXdg + "/quorvel/", SecondXdg + "/quorvel/"}))
      << "a relative folder of XDG_DATA_DIRS is skipped";

  const struct {
    QStringList PlacedIn;
    const char* Found;
  } cases[] = {
      {{"beside", "share", "second-xdg"}, "beside"},
      {{"share", "first-xdg", "second-xdg"}, "share"},
      {{"second-xdg"}, "second-xdg"},
      {{"first-xdg", "second-xdg"}, "first-xdg"},
  };
  for (const auto& c : cases) {
    // Files from the previous case must go first; otherwise the one beside the program would win
    // in the second case too.
    for (const char* where : {"beside", "share", "first-xdg", "second-xdg"})
      QFile::remove(Folder(where) + "quorvel-install.ini");
    // The value written is the name of its folder, so reading SmtpHost back shows which file was
    // really opened.
    for (const QString& where : c.PlacedIn)
      WriteFile(Folder(where) + "quorvel-install.ini", "[Install]\nSmtpHost=" + where.toUtf8() + "\n");
    const QString expected = Folder(c.Found) + "quorvel-install.ini";
    EXPECT_EQ(Util::InstallDataFile("quorvel-install.ini"), expected) << c.Found;
    EXPECT_EQ(Util::InstallSettingsFile(), expected) << c.Found;
    EXPECT_EQ(Util::InstallSetting("SmtpHost"), c.Found);
  }
}

TEST_F(InstallDataTest, FoldersAndSubFoldersAreFoundToo) {
  // The program's own folder exists but lacks this entry, so the search has to go on to the share
  // folder.
  QDir().mkpath(Folder("share") + "browser-runtime/locales");
  EXPECT_EQ(Util::InstallDataFile("browser-runtime"), Folder("share") + "browser-runtime");
  EXPECT_EQ(Util::InstallDataFile("browser-runtime/locales"), Folder("share") + "browser-runtime/locales");
}

TEST_F(InstallDataTest, TheOverrideWinsOverEveryFolder) {
  // This is the first place in the normal order, so the value "own" can only come from the
  // override.
  WriteFile(Folder("beside") + "quorvel-install.ini", "[Install]\nSmtpHost=beside\n");
  const QString own = UseInstallSettings("[Install]\nSmtpHost=own\n");
  EXPECT_EQ(Util::InstallSettingsFile(), own);
  EXPECT_EQ(Util::InstallSetting("SmtpHost"), "own");
  EXPECT_EQ(Util::InstallSettingsFileText(), own);
}

TEST_F(InstallDataTest, AMissingFileIsReportedWithEveryFolderLookedIn) {
  // A missing data file gives an empty path. The settings file below differs: its path in the
  // program's folder is returned even though no file is there.
  EXPECT_EQ(Util::InstallDataFile("Zenva Logo Bilboard.jpg"), QString());
  const QString expected = "Zenva Logo Bilboard.jpg (procurado em " + Util::ExeFolder + ", " + Prefix +
                           "share/quorvel/, " + FirstXdg + "/quorvel/, " + SecondXdg + "/quorvel/)";
  EXPECT_EQ(Util::InstallDataNotFoundText("Zenva Logo Bilboard.jpg"), expected);

  // Without a settings file anywhere the settings read as their defaults and the cipher names the folders.
  EXPECT_EQ(Util::InstallSettingsFile(), Util::ExeFolder + "quorvel-install.ini");
  EXPECT_EQ(Util::InstallSetting("SmtpHost", "padrão"), "padrão");
  try {
    Util::CipherText("C", "segredo");
    // Reached only if the cipher did not throw, which must fail the test.
    ADD_FAILURE() << "the cipher has no key text";
  } catch (const Util::EQuorvelError& e) {
    EXPECT_EQ(e.Message(), "A chave da cifra (CipherKey) não está definida em quorvel-install.ini (procurado em " +
                               Util::ExeFolder + ", " + Prefix + "share/quorvel/, " + FirstXdg + "/quorvel/, " +
                               SecondXdg + "/quorvel/)");
  }
}

TEST_F(InstallDataTest, WithoutXdgDataDirsTheSystemFoldersAreLookedIn) {
  // With the variable unset, the two standard system folders take its place, in this order. Only
  // the list is compared, so nothing needs to exist in them.
  qunsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(Util::InstallDataFolders(), QStringList({Util::ExeFolder, Prefix + "share/quorvel/",
                                                     "/usr/local/share/quorvel/", "/usr/share/quorvel/"}));
}

} // namespace

// The version reader on program files built by the test, damaged in many ways, and the program's own record.

#include "platform/VersionResource.h"
#include "tests/support/FakeProgramFile.h"
#include "tests/support/QuorvelTest.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtEndian>

using Platform::TVersionStringTable;
using TestSupport::BuildFakeProgramFile;
using TestSupport::TPeFormat;

namespace {

// Feeds the version reader whole program files and bare version blocks, intact and damaged, and
// compares what it finds with these tables. A built file goes through Parse, or through the disk,
// and comes back as a resource whose strings are looked up by table key and name. Damage to the
// headers or the resource tree must give no resource, whereas damage among the strings may leave
// the earlier ones readable. The last test turns to the running program's own record.
const QList<TVersionStringTable> kTables = {
    {"040904E4", {{"CompanyName", "Acme"}, {"FileVersion", "2.5.0.1"}}},
    {"041604e4", {{"CompanyName", "Acme Brasil"}, {"Comments", "Versão de teste çãé"}, {"Empty", ""}}}};

// Passes the exact byte count, so the parser's bound is the end of the array.
std::optional<Platform::TVersionResource> Parse(const QByteArray& bytes) {
  return Platform::ParseProgramFile(bytes.constData(), bytes.size());
}

} // namespace

class VersionResourceFormat : public ::testing::TestWithParam<TPeFormat> {};

TEST_P(VersionResourceFormat, ReadsEveryTableOfAProgramFile) {
  const auto program = BuildFakeProgramFile(kTables, GetParam());
  const auto resource = Parse(program.Bytes);
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->Size, quint32(program.VersionBlockSize));
  ASSERT_EQ(resource->Tables.size(), 2);
  // The key was built as 041604e4 and is reported in capitals; the lookups below also ignore case,
  // both in the key and in the string name.
  EXPECT_EQ(resource->Tables[1].LanguageCodePage, "041604E4");
  EXPECT_EQ(resource->Value("040904e4", "companyname"), "Acme");
  EXPECT_EQ(resource->Value("041604E4", "CompanyName"), "Acme Brasil");
  EXPECT_EQ(resource->Value("041604E4", "Comments"), "Versão de teste çãé");
  // A string stored empty is found as an empty value, distinct from the nullopt given for an
  // unknown name or table.
  EXPECT_EQ(resource->Value("041604E4", "Empty"), "");
  EXPECT_EQ(resource->Value("041604E4", "FileVersion"), std::nullopt);
  EXPECT_EQ(resource->Value("081604E4", "CompanyName"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Formats, VersionResourceFormat, ::testing::Values(TPeFormat::Pe32, TPeFormat::Pe32Plus));

class VersionResourceFile : public TestSupport::QuorvelTest {};

TEST_F(VersionResourceFile, ReadsFromDiskAndRefusesOtherFiles) {
  const QString exe = WriteFile(TempPath("app.exe"), BuildFakeProgramFile(kTables).Bytes);
  ASSERT_TRUE(Platform::ReadVersionResource(exe));
  EXPECT_EQ(Platform::ReadVersionResource(exe)->Value("040904E4", "FileVersion"), "2.5.0.1");
  EXPECT_FALSE(Platform::ReadVersionResource(TempPath("missing.exe")));
  // 300 bytes of text, so the refusal is due to the contents and not to an empty file, which is
  // the next case.
  EXPECT_FALSE(Platform::ReadVersionResource(WriteFile(TempPath("text.exe"), QByteArray(300, 'x'))));
  EXPECT_FALSE(Platform::ReadVersionResource(WriteFile(TempPath("empty.dll"), QByteArray())));
}

TEST(VersionResource, EveryTruncationIsRejectedWithoutReadingPastTheEnd) {
  const auto program = BuildFakeProgramFile(kTables);
  const qsizetype blockEnd = program.VersionBlockOffset + program.VersionBlockSize;
  for (qsizetype size = 0; size < program.Bytes.size(); ++size) {
    // A copy of exactly 'size' bytes, so that a read past it is caught by sanitizers.
    const QByteArray prefix(program.Bytes.constData(), size);
    const auto resource = Parse(prefix);
    // Only prefixes that cut into the version block or end before it must fail. From blockEnd on
    // the block is whole, so either answer is accepted and the parse is run just for its memory
    // accesses.
    if (size < blockEnd) {
      EXPECT_FALSE(resource) << "size " << size;
    }
  }
}

TEST(VersionResource, DamagedHeadersAndTreesGiveNoResource) {
  const auto program = BuildFakeProgramFile(kTables);
  // The PE header starts at 0x40; its 4-byte signature and 20-byte file header put the optional
  // header at 0x58.
  const qsizetype optional = 0x40 + 24;
  // A PE32 optional header with 16 directories takes 96 + 16 * 8 = 224 bytes, so the section table
  // starts at 0x138.
  const qsizetype section = optional + 224;
  const qsizetype resources = 0x200;
  // One overwrite: Value goes to byte offset At in little-endian order. Width has to match the
  // field being hit, or neighbouring fields would be damaged too.
  struct TDamage {
    const char* What;
    qsizetype At;
    quint32 Value;
    int Width;
  };
  // Offsets follow the PE layout. For example, optional + 92 holds the number of directories: a
  // count of 2 leaves only entries 0 and 1, while the resource directory is entry 2, at 96 + 2 *
  // 8. In the resource tree the high bit of an entry's offset marks a subdirectory, so 0x8000FFF0
  // points to a directory too far away and 0x38 to a leaf.
  const TDamage damages[] = {
      {"not MZ", 0, 'X', 1},
      {"PE header past the end", 0x3C, 0x7FFFFFF0u, 4},
      {"PE header at a negative-looking offset", 0x3C, 0xFFFFFFF0u, 4},
      {"no PE signature", 0x40, 0x00004551u, 4},
      {"unknown optional header", optional, 0x0107, 2},
      {"optional header too small for the directories", 0x40 + 20, 16, 2},
      {"no resource directory", optional + 92, 2, 4},
      {"resource address outside every section", optional + 96 + 16, 0x9000, 4},
      {"section raw data past the end", section + 20, 0x7FFFFF00u, 4},
      {"section count beyond the table", 0x40 + 6, 0xFFFF, 2},
      {"no version type", resources + 32, 17, 4},
      {"version directory past the tree", resources + 36, 0x8000FFF0u, 4},
      {"version type not a directory", resources + 36, 0x38, 4},
      {"language leaf past the tree", resources + 0x50 + 20, 0x0000FFF0u, 4},
      {"data address outside the section", resources + 0x68, 0x5000, 4},
      {"data size past the section", resources + 0x68 + 4, 0x7FFFFFFFu, 4},
      {"block longer than its data", program.VersionBlockOffset, 0xFFFF, 2},
      {"block shorter than its header", program.VersionBlockOffset, 4, 2},
      {"root key not VS_VERSION_INFO", program.VersionBlockOffset + 6, 'W', 2},
  };
  // The untouched file must parse first, otherwise the refusals below would prove nothing about
  // the damage.
  ASSERT_TRUE(Parse(program.Bytes));
  for (const TDamage& damage : damages) {
    // A fresh copy per case keeps the damages from adding up, so a failure points to a single
    // field.
    QByteArray bytes = program.Bytes;
    if (damage.Width == 1)
      bytes[damage.At] = char(damage.Value);
    else if (damage.Width == 2)
      qToLittleEndian<quint16>(quint16(damage.Value), bytes.data() + damage.At);
    else
      qToLittleEndian<quint32>(damage.Value, bytes.data() + damage.At);
    EXPECT_FALSE(Parse(bytes)) << damage.What;
  }
}

TEST(VersionResource, DamageInsideTheStringTablesKeepsWhatCameBefore) {
  const QByteArray block = Platform::BuildVersionInfoBlock(kTables);
  // Random bytes anywhere in the block never crash; the reader answers with what it could read, or nothing.
  QRandomGenerator random(20160701);
  // The seed is fixed, so the same damage is repeated on each run and a failing round can be
  // reproduced.
  for (int round = 0; round < 2000; ++round) {
    QByteArray damaged = block;
    for (int flips = 1 + int(random.bounded(4)); flips > 0; --flips)
      damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
    const auto resource = Platform::ParseVersionInfoBlock(damaged.constData(), damaged.size());
    // No answer is fine here, but a returned size must fit the buffer even when the length field
    // itself was hit.
    if (resource) {
      EXPECT_LE(qsizetype(resource->Size), damaged.size());
    }
  }
  // A string whose key has no terminating zero ends its table; the strings before it stay.
  QByteArray cut = block;
  // Keys are stored as UTF-16, so the eight letters take 16 bytes. The length is given explicitly
  // because the literal contains zero bytes.
  const qsizetype comments = cut.indexOf(QByteArray("C\0o\0m\0m\0e\0n\0t\0s\0", 16));
  ASSERT_GT(comments, 0);
  // The length field lies 6 bytes before the key. Setting it to 6 + 16 = 22 ends the string right
  // after its last letter, leaving the terminator outside.
  qToLittleEndian<quint16>(quint16(6 + 16), cut.data() + comments - 6);
  const auto resource = Platform::ParseVersionInfoBlock(cut.constData(), cut.size());
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->Value("041604E4", "CompanyName"), "Acme Brasil");
  EXPECT_EQ(resource->Value("041604E4", "Comments"), std::nullopt);
}

TEST(VersionResource, TheProgramCarriesItsOwnRecord) {
  const Platform::TVersionResource& own = Platform::ProgramVersionResource();
  EXPECT_EQ(own.Value("041604E4", "CompanyName"), "Zenva");
  EXPECT_EQ(own.Value("041604E4", "ProductName"), "Quorvel");
  // The record and ProgramVersion must agree, whatever the current version is.
  EXPECT_EQ(own.Value("041604E4", "FileVersion"), Platform::ProgramVersion());
  EXPECT_FALSE(Platform::ProgramVersion().isEmpty());
  EXPECT_GT(own.Size, 100u);
  // The running program's file answers with that record although it is not a Windows program file.
  const auto fromFile = Platform::ReadVersionResource(QCoreApplication::applicationFilePath());
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->Value("041604e4", "companyname"), "Zenva");
}

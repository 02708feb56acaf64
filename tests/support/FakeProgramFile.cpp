/*
 * Builds a small Windows program image in memory, field by field, around one version resource. The
 * string-table overload turns its tables into a version block and passes it to the raw-bytes
 * overload, which writes the headers and appends the section laid out by ResourceSection. Buffers
 * start out zeroed, so a field left unwritten reads as zero. The result also tells where the
 * version block lies in the image.
 */
#include "tests/support/FakeProgramFile.h"

#include <QtEndian>

namespace TestSupport {

namespace {

void Put16(QByteArray& bytes, qsizetype at, quint16 value) { qToLittleEndian<quint16>(value, bytes.data() + at); }
void Put32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian<quint32>(value, bytes.data() + at); }

constexpr qsizetype kPeOffset = 0x40;
constexpr qsizetype kRawOffset = 0x200;
constexpr quint32 kResourceRva = 0x1000;

// The resource tree: root (one named entry, icons, versions), an empty directory, the names and languages
// directories of the version, its data entry, the string of the named entry, then the version block.
QByteArray ResourceSection(const QByteArray& versionBlock, qsizetype* blockOffset) {
  // Offsets from the start of the section, packed in this order: the root's 16-byte header and
  // three 8-byte entries end at 0x28, and the label's 12 bytes end at 0x84, so the block starts at
  // the next multiple of 8.
  constexpr qsizetype root = 0x00, empty = 0x28, names = 0x38, languages = 0x50, data = 0x68, label = 0x78,
                      block = 0x88;
  QByteArray section(block, '\0');
  Put16(section, root + 12, 1); // named entries
  Put16(section, root + 14, 2); // id entries
  // The high bit marks an offset that leads to a name string or a further directory. The languages
  // entry leaves it clear because it points at a data entry.
  Put32(section, root + 16, 0x80000000u | label);
  Put32(section, root + 20, 0x80000000u | empty);
  Put32(section, root + 24, 3); // icons
  Put32(section, root + 28, 0x80000000u | empty);
  Put32(section, root + 32, 16); // versions
  Put32(section, root + 36, 0x80000000u | names);
  Put16(section, names + 14, 1);
  Put32(section, names + 16, 1);
  Put32(section, names + 20, 0x80000000u | languages);
  Put16(section, languages + 14, 1);
  Put32(section, languages + 16, 0x0416);
  Put32(section, languages + 20, data);
  // A data entry holds an address in the loaded image, not an offset in the section: 0x1000 + 0x88
  // = 0x1088.
  Put32(section, data, kResourceRva + block);
  Put32(section, data + 4, quint32(versionBlock.size()));
  Put32(section, data + 8, 1252);
  Put16(section, label, 5);
  const char16_t text[] = u"ICONS";
  for (int i = 0; i < 5; ++i)
    Put16(section, label + 2 + 2 * i, text[i]);
  section += versionBlock;
  *blockOffset = block;
  return section;
}

} // namespace

TFakeProgramFile BuildFakeProgramFile(const QByteArray& versionBlock, TPeFormat format) {
  const bool wide = format == TPeFormat::Pe32Plus;
  const quint16 optionalSize = wide ? 240 : 224;
  qsizetype blockInSection = 0;
  const QByteArray resources = ResourceSection(versionBlock, &blockInSection);
  // Rounds up to the 0x200 file alignment: 0xEC bytes of resources take 0x200 in the file.
  const quint32 rawSize = quint32((resources.size() + 0x1FF) & ~0x1FF);

  QByteArray bytes(kRawOffset, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, kPeOffset);
  Put32(bytes, kPeOffset, 0x00004550u);
  const qsizetype coff = kPeOffset + 4;
  Put16(bytes, coff, wide ? 0x8664 : 0x014C);
  Put16(bytes, coff + 2, 1);
  Put16(bytes, coff + 16, optionalSize);
  Put16(bytes, coff + 18, 0x0102);
  const qsizetype optional = coff + 20;
  Put16(bytes, optional, wide ? 0x20B : 0x10B);
  Put32(bytes, optional + 32, 0x1000); // section alignment
  Put32(bytes, optional + 36, 0x200);  // file alignment
  Put32(bytes, optional + 60, kRawOffset);
  const qsizetype count = optional + (wide ? 108 : 92);
  Put32(bytes, count, 16);
  // Entry 2 of the data directory is the resource table; each entry is a 4-byte address and a
  // 4-byte size.
  Put32(bytes, count + 4 + 2 * 8, kResourceRva);
  Put32(bytes, count + 4 + 2 * 8 + 4, quint32(resources.size()));
  const qsizetype header = optional + optionalSize;
  bytes.replace(header, 6, ".rsrc\0", 6);
  Put32(bytes, header + 8, quint32(resources.size()));
  Put32(bytes, header + 12, kResourceRva);
  Put32(bytes, header + 16, rawSize);
  Put32(bytes, header + 20, kRawOffset);
  Put32(bytes, header + 36, 0x40000040u); // initialised data, readable

  QByteArray raw = resources;
  raw.resize(rawSize, '\0');
  bytes += raw;
  return {bytes, kRawOffset + blockInSection, versionBlock.size()};
}

TFakeProgramFile BuildFakeProgramFile(const QList<Platform::TVersionStringTable>& tables, TPeFormat format) {
  return BuildFakeProgramFile(Platform::BuildVersionInfoBlock(tables), format);
}

} // namespace TestSupport

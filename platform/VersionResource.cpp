/*
 * Finds and decodes the version strings of a Windows program file (PE) without calling Windows.
 * ReadVersionResource maps or reads the file, ParseProgramFile follows the headers, section table
 * and resource tree to the version data, and ParseVersionInfoBlock turns that data into string
 * tables. For the running program no file is parsed: BuildVersionInfoBlock writes a block from
 * constants and the same parser reads it back. Integers from the data are read through TBytes,
 * which gives no value outside its range.
 */
#include "platform/VersionResource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#ifndef QUORVEL_VERSION
// Used when the build defines no version.
#define QUORVEL_VERSION "0.0.0"
#endif

namespace Platform {

namespace {

constexpr quint32 kResourceTypeVersion = 16;
// Counted from 0 among the data directories of the optional header: export, import, resource.
constexpr int kResourceDirectoryIndex = 2;
// Limits only the fallback that reads a whole file into memory; a file that can be mapped may be
// larger.
constexpr qsizetype kMaxMappedRead = 256 * 1024 * 1024;

// Bounds-checked little-endian reads over a byte range.
class TBytes {
public:
  // Keeps only the pointer, so the data must outlive this object.
  TBytes(const char* data, qsizetype size) : FData(reinterpret_cast<const uchar*>(data)), FSize(size) {}
  qsizetype Size() const { return FSize; }
  // Subtracts instead of adding, so a huge count cannot overflow: with 12 bytes, at 10 and count 4
  // fail because 4 > 2.
  bool Has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= FSize && count <= FSize - at; }
  std::optional<quint16> U16(qsizetype at) const {
    if (!Has(at, 2))
      return std::nullopt;
    return qFromLittleEndian<quint16>(FData + at);
  }
  std::optional<quint32> U32(qsizetype at) const {
    if (!Has(at, 4))
      return std::nullopt;
    return qFromLittleEndian<quint32>(FData + at);
  }
  // Makes no range check; the caller must have checked the offset.
  const char* At(qsizetype at) const { return reinterpret_cast<const char*>(FData + at); }

private:
  const uchar* FData;
  qsizetype FSize;
};

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
qsizetype Align4(qsizetype offset) { return (offset + 3) & ~qsizetype(3); }

// One node of a VS_VERSIONINFO tree: header (length, value length, type), key, value, children.
struct TBlock {
  // An offset in the byte range, not a length.
  qsizetype End = 0;
  // As the header states it: 16-bit characters for text, bytes for binary values.
  quint16 ValueLength = 0;
  quint16 Type = 0;
  QString Key;
  // Already aligned, so it may lie past End in a block without a value; the readers then find
  // nothing.
  qsizetype ValueStart = 0;
};

// Reads the block at 'at' that must end no later than limit.
std::optional<TBlock> ReadBlock(const TBytes& bytes, qsizetype at, qsizetype limit) {
  const auto length = bytes.U16(at);
  const auto valueLength = bytes.U16(at + 2);
  const auto type = bytes.U16(at + 4);
  // The length includes the 6-byte header. Refusing less also makes sure that ForEachChild moves
  // forward with every block.
  if (!length || !valueLength || !type || *length < 6 || at + *length > limit)
    return std::nullopt;
  TBlock block;
  block.End = at + *length;
  block.ValueLength = *valueLength;
  block.Type = *type;
  qsizetype position = at + 6;
  for (;;) {
    if (position + 2 > block.End)
      return std::nullopt; // key without its terminating zero
    // Needs no test: the check above keeps the read inside block.End, which is within limit, and
    // callers pass a limit within the data.
    const quint16 c = *bytes.U16(position);
    position += 2;
    if (c == 0)
      break;
    block.Key += QChar(c);
  }
  // In a block at 0 the 11-letter key "Translation" ends at 6 + 22 + 2 = 30, so its value starts
  // at 32.
  block.ValueStart = Align4(position);
  return block;
}

// Calls visit for every child block of a parent whose children start at 'first'.
template <typename Visit> void ForEachChild(const TBytes& bytes, qsizetype first, qsizetype end, Visit visit) {
  // Fewer than 6 bytes left cannot hold a header and count as padding.
  for (qsizetype at = Align4(first); at + 6 <= end;) {
    const auto child = ReadBlock(bytes, at, end);
    if (!child)
      return;
    visit(*child);
    at = Align4(child->End);
  }
}

// Goes by the closing zero and the end of the block, not by ValueLength, so it does not matter in
// which unit the writer counted.
QString TextUntilZero(const TBytes& bytes, qsizetype from, qsizetype end) {
  QString text;
  for (qsizetype at = from; at + 2 <= end; at += 2) {
    const quint16 c = *bytes.U16(at);
    if (c == 0)
      break;
    text += QChar(c);
  }
  return text;
}

// Maps a relative virtual address to an offset in the file through the section table; -1 when no section backs it.
struct TSection {
  quint32 VirtualAddress, VirtualSize, RawSize, RawOffset;
};

qsizetype FileOffsetOf(const QList<TSection>& sections, quint32 rva, quint32 length, const TBytes& bytes) {
  for (const TSection& section : sections) {
    // Either size may be the larger one. With address 0x1000 and raw offset 0x400, address 0x1010
    // maps to 0x410.
    const quint64 span = qMax(section.VirtualSize, section.RawSize);
    if (rva < section.VirtualAddress || quint64(rva) >= quint64(section.VirtualAddress) + span)
      continue;
    const quint64 inside = rva - section.VirtualAddress;
    // The part of a section beyond its raw data exists only in memory, so it has no offset in the
    // file.
    if (inside + length > section.RawSize)
      return -1;
    const quint64 offset = quint64(section.RawOffset) + inside;
    // The section table may point past the end of a file that was cut short.
    if (!bytes.Has(qsizetype(offset), qsizetype(length)))
      return -1;
    return qsizetype(offset);
  }
  return -1;
}

// An entry of a resource directory: its id (named entries are skipped) and where it points.
std::optional<quint32> FindEntry(const TBytes& bytes, qsizetype resourceStart, qsizetype resourceEnd, quint32 directory,
                                 std::optional<quint32> wantedId, bool wantSubdirectory) {
  const qsizetype at = resourceStart + directory;
  if (directory >= quint32(resourceEnd - resourceStart) || !bytes.Has(at, 16) || at + 16 > resourceEnd)
    return std::nullopt;
  // Named entries and entries with an id are counted separately but stored in one run.
  const quint32 count = quint32(*bytes.U16(at + 12)) + *bytes.U16(at + 14);
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype entry = at + 16 + qsizetype(i) * 8;
    // A count too large for the tree ends the search here.
    if (entry + 8 > resourceEnd)
      return std::nullopt;
    const quint32 name = *bytes.U32(entry);
    const quint32 target = *bytes.U32(entry + 4);
    const bool named = name & 0x80000000u;
    const bool subdirectory = target & 0x80000000u;
    // Without a wanted id the first entry of the right sort is taken, whether it has a name or an
    // id.
    if (subdirectory != wantSubdirectory || (wantedId && (named || name != *wantedId)))
      continue;
    // The high bit only marks a subdirectory; 0x80000018 means offset 0x18 from the start of the
    // resource tree.
    return target & 0x7FFFFFFFu;
  }
  return std::nullopt;
}

TVersionResource BuildProgramRecord() {
  const QString version = QStringLiteral(QUORVEL_VERSION);
  TVersionStringTable table;
  table.LanguageCodePage = QStringLiteral("041604E4");
  table.Strings = {{QStringLiteral("CompanyName"), QStringLiteral("Zenva")},
                   {QStringLiteral("FileDescription"), QStringLiteral("Quorvel")},
                   {QStringLiteral("FileVersion"), version},
                   {QStringLiteral("InternalName"), QStringLiteral("Quorvel")},
                   {QStringLiteral("OriginalFilename"), QStringLiteral("quorvel")},
                   {QStringLiteral("ProductName"), QStringLiteral("Quorvel")},
                   {QStringLiteral("ProductVersion"), version}};
  // Writing and parsing the block, instead of filling the record directly, gives it a true Size
  // and the same form as one read from a file.
  const QByteArray block = BuildVersionInfoBlock({table});
  return ParseVersionInfoBlock(block.constData(), block.size()).value_or(TVersionResource{});
}

bool IsRunningProgram(const QString& fileName) {
  // applicationFilePath needs an application object.
  if (!QCoreApplication::instance())
    return false;
  const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  // Canonical paths resolve links. A missing file gives an empty one, so without the first test it
  // would match an own path that is empty too.
  return !own.isEmpty() && QFileInfo(fileName).canonicalFilePath() == own;
}

// Block writer for BuildVersionInfoBlock.
void AppendU16(QByteArray& out, quint16 value) {
  // Low byte first: 0x0416 is stored as 16 04.
  out.append(char(value & 0xFF));
  out.append(char(value >> 8));
}

void PadTo4(QByteArray& out) {
  while (out.size() % 4)
    out.append('\0');
}

// A block with its key, value and children; value is raw bytes, valueLength as the header states it.
QByteArray Block(const QString& key, quint16 type, const QByteArray& value, quint16 valueLength,
                 const QList<QByteArray>& children) {
  // Room for the header, which is filled in last because the total length is known only then.
  QByteArray out(6, '\0');
  for (const QChar c : key)
    AppendU16(out, c.unicode());
  AppendU16(out, 0);
  PadTo4(out);
  out += value;
  for (const QByteArray& child : children) {
    // A child starts at a multiple of 4 within its parent, so the alignment made inside the child
    // still holds after nesting. The padding counts in the parent's length, not in that of the
    // child before it.
    PadTo4(out);
    out += child;
  }
  qToLittleEndian<quint16>(quint16(out.size()), out.data());
  qToLittleEndian<quint16>(valueLength, out.data() + 2);
  qToLittleEndian<quint16>(type, out.data() + 4);
  return out;
}

QByteArray Utf16Z(const QString& text) {
  QByteArray out;
  for (const QChar c : text)
    AppendU16(out, c.unicode());
  // Empty text still gives the two bytes of the closing zero.
  AppendU16(out, 0);
  return out;
}

} // namespace

// Ignores case in both names. If a matching table lacks the key, later tables of the same name are
// tried; no value at all differs from a value that is empty.
std::optional<QString> TVersionResource::Value(const QString& languageCodePage, const QString& key) const {
  for (const TVersionStringTable& table : Tables) {
    if (table.LanguageCodePage.compare(languageCodePage, Qt::CaseInsensitive) != 0)
      continue;
    for (const auto& [name, value] : table.Strings)
      if (name.compare(key, Qt::CaseInsensitive) == 0)
        return value;
  }
  return std::nullopt;
}

std::optional<TVersionResource> ParseVersionInfoBlock(const char* data, qsizetype size) {
  const TBytes bytes(data, size);
  const auto root = ReadBlock(bytes, 0, size);
  if (!root || root->Key != QLatin1String("VS_VERSION_INFO"))
    return std::nullopt;
  TVersionResource resource;
  // The root's own length; ParseProgramFile replaces it with the size its resource entry states.
  resource.Size = quint32(root->End);
  // The root's value is binary, so its length is in bytes. In a block from BuildVersionInfoBlock
  // the value starts at 40 and the children at 40 + 52 = 92.
  const qsizetype children = root->ValueStart + root->ValueLength;
  if (children > root->End)
    return std::nullopt;
  // A damaged child ends the walk of its parent; what was read before it stays, as the system's reader is lenient
  // the same way.
  ForEachChild(bytes, children, root->End, [&](const TBlock& info) {
    // Other children, such as VarFileInfo, are passed over.
    if (info.Key != QLatin1String("StringFileInfo"))
      return;
    ForEachChild(bytes, info.ValueStart, info.End, [&](const TBlock& tableBlock) {
      // A table is named by eight hexadecimal digits (language and code page); others cannot be asked for.
      static const QRegularExpression tableName(QStringLiteral("^[0-9A-Fa-f]{8}$"));
      if (!tableName.match(tableBlock.Key).hasMatch())
        return;
      TVersionStringTable table;
      table.LanguageCodePage = tableBlock.Key.toUpper();
      ForEachChild(bytes, tableBlock.ValueStart, tableBlock.End, [&](const TBlock& text) {
        table.Strings.append({text.Key, TextUntilZero(bytes, text.ValueStart, text.End)});
      });
      resource.Tables.append(table);
    });
  });
  return resource;
}

std::optional<TVersionResource> ParseProgramFile(const char* data, qsizetype size) {
  const TBytes bytes(data, size);
  if (size < 64 || data[0] != 'M' || data[1] != 'Z')
    return std::nullopt;
  // Covered by the size test above, since 0x3C + 4 = 64.
  const qsizetype pe = *bytes.U32(0x3C);
  const auto signature = bytes.U32(pe);
  if (!signature || *signature != 0x00004550u) // "PE\0\0"
    return std::nullopt;
  // The COFF header follows the 4-byte signature and is 20 bytes long; the optional header comes
  // right after it.
  const qsizetype coff = pe + 4;
  const auto sectionCount = bytes.U16(coff + 2);
  const auto optionalSize = bytes.U16(coff + 16);
  if (!sectionCount || !optionalSize)
    return std::nullopt;
  const qsizetype optional = coff + 20;
  const auto magic = bytes.U16(optional);
  if (!magic || (*magic != 0x10B && *magic != 0x20B))
    return std::nullopt;
  // 0x10B is the 32-bit format and 0x20B the 64-bit one, whose wider fields move the directory
  // count 16 bytes further on.
  const qsizetype countOffset = *magic == 0x10B ? 92 : 108;
  const auto directoryCount = bytes.U32(optional + countOffset);
  // The resource directory must exist and lie wholly inside the optional header: at least 92 + 4 +
  // 24 = 120 bytes in the 32-bit format.
  if (!directoryCount || *directoryCount <= quint32(kResourceDirectoryIndex) ||
      countOffset + 4 + (kResourceDirectoryIndex + 1) * 8 > *optionalSize)
    return std::nullopt;
  const qsizetype directory = optional + countOffset + 4 + kResourceDirectoryIndex * 8;
  const auto resourceRva = bytes.U32(directory);
  const auto resourceSize = bytes.U32(directory + 4);
  if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0)
    return std::nullopt;

  QList<TSection> sections;
  // Found by the stated size of the optional header, which may differ between files.
  const qsizetype table = optional + *optionalSize;
  for (int i = 0; i < *sectionCount; ++i) {
    const qsizetype at = table + qsizetype(i) * 40;
    if (!bytes.Has(at, 40))
      return std::nullopt;
    // Listed in the order of TSection's fields, not that of the file, where the virtual size at 8
    // precedes the address at 12.
    sections.append({*bytes.U32(at + 12), *bytes.U32(at + 8), *bytes.U32(at + 16), *bytes.U32(at + 20)});
  }
  // The resource tree may be larger than its directory entry says; its section's raw data bounds it.
  const qsizetype resourceStart = FileOffsetOf(sections, *resourceRva, 16, bytes);
  if (resourceStart < 0)
    return std::nullopt;
  qsizetype resourceEnd = resourceStart;
  for (const TSection& section : sections)
    if (*resourceRva >= section.VirtualAddress && *resourceRva - section.VirtualAddress < section.RawSize)
      resourceEnd = qMin<qsizetype>(size, qsizetype(section.RawOffset) + section.RawSize);

  // The tree has three levels: type, name and language. Only the type is chosen by id; below it
  // the first fitting entry is taken, so of several languages the first one listed is read.
  const auto names = FindEntry(bytes, resourceStart, resourceEnd, 0, kResourceTypeVersion, true);
  if (!names)
    return std::nullopt;
  const auto languages = FindEntry(bytes, resourceStart, resourceEnd, *names, std::nullopt, true);
  if (!languages)
    return std::nullopt;
  const auto leaf = FindEntry(bytes, resourceStart, resourceEnd, *languages, std::nullopt, false);
  if (!leaf || *leaf >= quint32(resourceEnd - resourceStart) || resourceStart + *leaf + 16 > resourceEnd)
    return std::nullopt;
  // Unlike the offsets within the tree, this is a relative virtual address and has to go through
  // the section table again.
  const quint32 dataRva = *bytes.U32(resourceStart + *leaf);
  const quint32 dataSize = *bytes.U32(resourceStart + *leaf + 4);
  const qsizetype dataOffset = FileOffsetOf(sections, dataRva, dataSize, bytes);
  // A block's header alone takes 6 bytes.
  if (dataOffset < 0 || dataSize < 6)
    return std::nullopt;
  auto resource = ParseVersionInfoBlock(bytes.At(dataOffset), dataSize);
  if (resource)
    resource->Size = dataSize;
  return resource;
}

std::optional<TVersionResource> ReadVersionResource(const QString& fileName) {
  if (IsRunningProgram(fileName))
    return ProgramVersionResource();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const qint64 size = file.size();
  if (size < 64)
    return std::nullopt;
  // The mapping ends when file is destroyed on return; the record has copied its text by then and
  // does not point into it.
  if (const uchar* mapped = file.map(0, size))
    return ParseProgramFile(reinterpret_cast<const char*>(mapped), size);
  if (size > kMaxMappedRead)
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  return ParseProgramFile(bytes.constData(), bytes.size());
}

QByteArray BuildVersionInfoBlock(const QList<TVersionStringTable>& tables) {
  // VS_FIXEDFILEINFO: signature, structure version, then zeros (versions, flags, OS, type, date).
  QByteArray fixed(52, '\0');
  qToLittleEndian<quint32>(0xFEEF04BDu, fixed.data());
  qToLittleEndian<quint32>(0x00010000u, fixed.data() + 4);

  QList<QByteArray> tableBlocks;
  QByteArray translations;
  for (const TVersionStringTable& table : tables) {
    QList<QByteArray> strings;
    // The value length counts 16-bit characters with the closing zero, not bytes: "0.0.0" states
    // 6, and 12 bytes follow.
    for (const auto& [key, value] : table.Strings)
      strings.append(Block(key, 1, Utf16Z(value), quint16(value.size() + 1), {}));
    tableBlocks.append(Block(table.LanguageCodePage, 1, {}, 0, strings));
    bool ok = false;
    // "041604E4" becomes 0x0416 and 0x04E4, stored in that order; a name that is not hexadecimal
    // gives two zeros.
    const uint code = table.LanguageCodePage.toUInt(&ok, 16);
    AppendU16(translations, quint16(code >> 16));
    AppendU16(translations, quint16(code & 0xFFFF));
  }
  const QByteArray stringInfo = Block(QStringLiteral("StringFileInfo"), 1, {}, 0, tableBlocks);
  // Binary (type 0), so its length is in bytes: 4 for each table.
  const QByteArray translation =
      Block(QStringLiteral("Translation"), 0, translations, quint16(translations.size()), {});
  const QByteArray varInfo = Block(QStringLiteral("VarFileInfo"), 1, {}, 0, {translation});
  return Block(QStringLiteral("VS_VERSION_INFO"), 0, fixed, quint16(fixed.size()), {stringInfo, varInfo});
}

const TVersionResource& ProgramVersionResource() {
  // Built on the first call and kept until the program ends, so the reference stays valid.
  static const TVersionResource record = BuildProgramRecord();
  return record;
}

QString ProgramVersion() { return QStringLiteral(QUORVEL_VERSION); }

} // namespace Platform

#pragma once
// Version resources of program files: a reader of the VERSIONINFO resource of Windows program files (.exe, .dll),
// a builder of that resource's block, and the version record of this program itself, which is compiled in.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace Platform {

// One string table of a version resource: language and code page as eight hexadecimal digits ("041604E4") and
// its key/value texts in the order stored.
struct TVersionStringTable {
  QString LanguageCodePage;
  QList<QPair<QString, QString>> Strings;
};

struct TVersionResource {
  quint32 Size = 0; // size in bytes of the version resource
  QList<TVersionStringTable> Tables;

  // The value of key in the table of languageCodePage, both compared ignoring case; nullopt when either is missing.
  std::optional<QString> Value(const QString& languageCodePage, const QString& key) const;
};

// The version resource of a program file; nullopt when the file cannot be read, is not a program file, or has no
// well-formed version resource. The running program's own file gives ProgramVersionResource().
std::optional<TVersionResource> ReadVersionResource(const QString& fileName);

// The version resource inside the bytes of a program file (DOS header, PE header, section table, resource
// directory, RT_VERSION). Every offset is checked against the bytes given; malformed input gives nullopt.
std::optional<TVersionResource> ParseProgramFile(const char* data, qsizetype size);

// The string tables of a VS_VERSIONINFO block; malformed input gives nullopt.
std::optional<TVersionResource> ParseVersionInfoBlock(const char* data, qsizetype size);

// A VS_VERSIONINFO block (fixed file information, StringFileInfo with the tables, VarFileInfo with their
// translations) as a resource compiler writes it.
QByteArray BuildVersionInfoBlock(const QList<TVersionStringTable>& tables);

// This program's own version record: company "Zenva", product "Quorvel", file and product version the project
// version, in one table of language 0416 (Portuguese, Brazil) and code page 1252.
const TVersionResource& ProgramVersionResource();
// The project version ("1.0.0").
QString ProgramVersion();

} // namespace Platform

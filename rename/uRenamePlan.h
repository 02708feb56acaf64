#pragma once
// What one row of the renamer's grid asks for: the name rules of the grid (command, new folder, new name,
// individual and global affixes) turned into one action on one source path and one target path. Pure: nothing
// here reads the disk.

#include <QString>

enum TRenameAction { raNone, raDelete, raMove, raCopy };
enum TRowState { rsNone, rsError, rsDone, rsFailed, rsNotDone };

// One grid row as typed: "CMD", "Pasta Velha", "Pasta Nova", "Nome Velho", "Nome Novo", "Prefix individual" and
// "Sufix individual".
struct TRenameRow {
  QString Cmd, OldFolder, NewFolder, OldName, NewName, Prefix, Suffix;
  bool operator==(const TRenameRow&) const = default;
};

// The options of the page "Nome Global"; MoveToNewFolder is "Mover para nova pasta".
struct TRenameOptions {
  QString GlobalPrefix, GlobalSuffix, Separator = QStringLiteral(" - ");
  bool UseSeparator = true, UseGlobal = true, AddPrefix = false, AddSuffix = false, IgnorePrefix = false,
       IgnoreSuffix = false, MoveToNewFolder = true;
};

struct TRowDecision {
  TRenameAction Action = raNone;
  QString Source, Target;
};

// Row commands as the grid shows them.
inline const QString kCmdDelete = QStringLiteral("Apagar");
inline const QString kCmdMoveOnly = QStringLiteral("Mover apenas");
inline const QString kCmdCopyOnly = QStringLiteral("Copiar apenas");

// A folder path without "." and ".." steps, doubled separators or a trailing separator ("/" stays "/"), so that
// "/a/b/" and "/a/b" are one folder. Empty stays empty.
QString CleanFolder(const QString& aFolder);
// The extension of a file name: from its last dot, the dot included; empty without a dot.
QString NameExtension(const QString& aName);
// The individual prefix and suffix after the global rules.
void ApplyGlobalAffixes(QString& aPrefix, QString& aSuffix, const TRenameOptions& aOptions);

// Source = cleaned old folder + "/" + old name, Target = cleaned new folder + "/" + built name + extension. A row
// whose target is its own source is raNone.
TRowDecision DecideRow(const TRenameRow& aRow, const TRenameOptions& aOptions);

// Why a single file name cannot be used, or empty: ".", "..", a control character, more than 255 bytes.
QString InvalidNameReason(const QString& aName);

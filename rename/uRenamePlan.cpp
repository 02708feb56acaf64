/*
 * Turns one grid row into an action with a source and a target path, by string work alone.
 * DecideRow cleans the folders, settles the affixes through ApplyGlobalAffixes, picks the action
 * and then builds the target. InvalidNameReason stands apart: DecideRow does not call it, so a
 * decision may still hold a name that cannot be used.
 */
#include "rename/uRenamePlan.h"

#include <QDir>

QString CleanFolder(const QString& aFolder) {
  if (aFolder.isEmpty())
    return aFolder;
  return QDir::cleanPath(aFolder);
}

QString NameExtension(const QString& aName) {
  const qsizetype dot = aName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : aName.mid(dot);
}

// The order of the tests decides. With global prefix G and individual prefix x, AddPrefix gives
// Gx, but IgnorePrefix runs later and leaves just G. With UseGlobal off the individual affixes
// stay as typed, empty ones included.
void ApplyGlobalAffixes(QString& aPrefix, QString& aSuffix, const TRenameOptions& aOptions) {
  if (!aOptions.UseGlobal)
    return;
  if (aOptions.AddPrefix)
    aPrefix = aOptions.GlobalPrefix + aPrefix;
  if (aOptions.AddSuffix)
    aSuffix = aOptions.GlobalSuffix + aSuffix;
  if (aOptions.IgnorePrefix)
    aPrefix = aOptions.GlobalPrefix;
  if (aOptions.IgnoreSuffix)
    aSuffix = aOptions.GlobalSuffix;
  // "Usar quando Individual não informado": an individual affix still empty takes the global one.
  if (aPrefix.isEmpty())
    aPrefix = aOptions.GlobalPrefix;
  if (aSuffix.isEmpty())
    aSuffix = aOptions.GlobalSuffix;
}

namespace {

// A folder as a view without its trailing separator; only a path with "//", "." or ".." steps is rebuilt by
// QDir::cleanPath (into aOwned), so the common case allocates nothing.
QStringView CleanView(const QString& aFolder, QString& aOwned) {
  const qsizetype size = aFolder.size();
  bool plain = size > 0 && aFolder.front() != QLatin1Char('.');
  for (qsizetype i = 0; plain && i + 1 < size; ++i)
    if (aFolder[i] == QLatin1Char('/') && (aFolder[i + 1] == QLatin1Char('/') || aFolder[i + 1] == QLatin1Char('.')))
      plain = false;
  if (!plain) {
    aOwned = CleanFolder(aFolder);
    return aOwned;
  }
  QStringView view(aFolder);
  // The size test keeps the root "/" from becoming empty.
  if (view.size() > 1 && view.endsWith(QLatin1Char('/')))
    view.chop(1);
  return view;
}

// The root already ends in a slash and gets no second one. An empty folder also becomes "/", so
// the result alone does not tell that no folder was typed.
void AppendFolder(QString& aPath, QStringView aFolder) {
  aPath += aFolder;
  if (!aFolder.endsWith(QLatin1Char('/')))
    aPath += QLatin1Char('/');
}

} // namespace

TRowDecision DecideRow(const TRenameRow& aRow, const TRenameOptions& aOptions) {
  TRowDecision decision;
  QString ownedOld;
  const QStringView oldFolder = CleanView(aRow.OldFolder, ownedOld);
  const QString& command = aRow.Cmd;
  decision.Source.reserve(oldFolder.size() + 1 + aRow.OldName.size());
  AppendFolder(decision.Source, oldFolder);
  decision.Source += aRow.OldName;
  // A delete needs no target, so Target stays empty and the other columns are not looked at.
  if (command == kCmdDelete) {
    decision.Action = raDelete;
    return decision;
  }
  // An unchanged name without a command is no work, even with a new folder or affixes filled in.
  if (aRow.NewName == aRow.OldName && command.isEmpty())
    return decision;
  QString prefix = aRow.Prefix;
  QString suffix = aRow.Suffix;
  ApplyGlobalAffixes(prefix, suffix, aOptions);
  QString newName = aRow.NewName;
  if (newName.isEmpty() && prefix.isEmpty() && suffix.isEmpty() && command.isEmpty())
    return decision;
  QString ownedNew;
  // An empty new folder means the file stays in its old one.
  const QStringView newFolder = aRow.NewFolder.isEmpty() ? oldFolder : CleanView(aRow.NewFolder, ownedNew);
  const qsizetype dot = aRow.OldName.lastIndexOf(QLatin1Char('.'));
  const QStringView extension = dot < 0 ? QStringView() : QStringView(aRow.OldName).mid(dot);
  const bool onlyCommand = command == kCmdMoveOnly || command == kCmdCopyOnly;
  TRenameAction action = raNone;
  if (!newName.isEmpty() && !onlyCommand) {
    action = newFolder != oldFolder && !aOptions.MoveToNewFolder ? raCopy : raMove;
  } else {
    // Without a usable new name, only the two "apenas" commands go on, and just to a different
    // folder. Affixes alone do not make a rename.
    if (newFolder == oldFolder || newFolder.isEmpty() || !onlyCommand)
      return decision;
    if (newName.isEmpty()) {
      newName = aRow.OldName;
      if (!extension.isEmpty())
        newName.remove(extension.toString(), Qt::CaseInsensitive);
    }
    action = command == kCmdMoveOnly ? raMove : raCopy;
  }
  QString& target = decision.Target;
  const qsizetype separator = aOptions.UseSeparator ? 2 * aOptions.Separator.size() : 0;
  target.reserve(newFolder.size() + 1 + prefix.size() + newName.size() + suffix.size() + separator + extension.size());
  AppendFolder(target, newFolder);
  target += prefix;
  // The separator appears only beside an affix that is there: a.txt renamed to b with prefix P and
  // separator " - " becomes "P - b.txt".
  if (aOptions.UseSeparator && !prefix.isEmpty())
    target += aOptions.Separator;
  target += newName;
  if (aOptions.UseSeparator && !suffix.isEmpty())
    target += aOptions.Separator;
  target += suffix;
  // The old extension is added whatever was typed, so a.txt renamed to b.md becomes b.md.txt.
  target += extension;
  // Happens when a.txt is renamed to a without affixes. Action is still raNone, as on the early
  // returns, because it is set last.
  if (target == decision.Source) {
    target.clear();
    return decision;
  }
  decision.Action = action;
  return decision;
}

// A slash is not tested here; callers look for it themselves.
QString InvalidNameReason(const QString& aName) {
  static const QString invalid = QStringLiteral("Nome inválido");
  if (aName.isEmpty() || aName == QLatin1String(".") || aName == QLatin1String(".."))
    return invalid;
  for (QChar c : aName)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return invalid;
  // At most three UTF-8 bytes per UTF-16 unit: short names need no conversion.
  if (aName.size() * 3 > 255 && aName.toUtf8().size() > 255)
    return invalid;
  return QString();
}

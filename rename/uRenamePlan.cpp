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

QString BuildName(const QString& aNewName, const QString& aPrefix, const QString& aSuffix,
                  const TRenameOptions& aOptions) {
  if (!aOptions.UseSeparator)
    return aPrefix + aNewName + aSuffix;
  QString name;
  name.reserve(aPrefix.size() + aNewName.size() + aSuffix.size() + 2 * aOptions.Separator.size());
  if (!aPrefix.isEmpty())
    name += aPrefix + aOptions.Separator;
  name += aNewName;
  if (!aSuffix.isEmpty())
    name += aOptions.Separator + aSuffix;
  return name;
}

namespace {

QString JoinPath(const QString& aFolder, const QString& aName) {
  QString path;
  path.reserve(aFolder.size() + 1 + aName.size());
  path += aFolder;
  if (!aFolder.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  path += aName;
  return path;
}

} // namespace

TRowDecision DecideRow(const TRenameRow& aRow, const TRenameOptions& aOptions) {
  TRowDecision decision;
  const QString oldFolder = CleanFolder(aRow.OldFolder);
  const QString& command = aRow.Cmd;
  decision.Source = JoinPath(oldFolder, aRow.OldName);
  if (command == kCmdDelete) {
    decision.Action = raDelete;
    return decision;
  }
  if (aRow.NewName == aRow.OldName && command.isEmpty())
    return decision;
  QString prefix = aRow.Prefix;
  QString suffix = aRow.Suffix;
  ApplyGlobalAffixes(prefix, suffix, aOptions);
  QString newName = aRow.NewName;
  if (newName.isEmpty() && prefix.isEmpty() && suffix.isEmpty() && command.isEmpty())
    return decision;
  const QString newFolder = aRow.NewFolder.isEmpty() ? oldFolder : CleanFolder(aRow.NewFolder);
  const QString extension = NameExtension(aRow.OldName);
  const bool onlyCommand = command == kCmdMoveOnly || command == kCmdCopyOnly;
  TRenameAction action = raNone;
  if (!newName.isEmpty() && !onlyCommand) {
    action = newFolder != oldFolder && !aOptions.MoveToNewFolder ? raCopy : raMove;
  } else {
    if (newFolder == oldFolder || newFolder.isEmpty() || !onlyCommand)
      return decision;
    if (newName.isEmpty()) {
      newName = aRow.OldName;
      if (!extension.isEmpty())
        newName.remove(extension, Qt::CaseInsensitive);
    }
    action = command == kCmdMoveOnly ? raMove : raCopy;
  }
  decision.Target = JoinPath(newFolder, BuildName(newName, prefix, suffix, aOptions) + extension);
  if (decision.Target == decision.Source) {
    decision.Target.clear();
    return decision;
  }
  decision.Action = action;
  return decision;
}

QString InvalidNameReason(const QString& aName) {
  static const QString invalid = QStringLiteral("Nome inválido");
  if (aName.isEmpty() || aName == QLatin1String(".") || aName == QLatin1String(".."))
    return invalid;
  for (QChar c : aName)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return invalid;
  if (aName.toUtf8().size() > 255)
    return invalid;
  return QString();
}

#pragma once
// The program's own properties window of a file or folder: name, type, location, size, dates and permissions.

#include <QDialog>

class QLabel;

namespace Platform {

class TPropertiesDialog final : public QDialog {
  Q_OBJECT
public:
  explicit TPropertiesDialog(const QString& path, QWidget* parent = nullptr);

  // Text of one of the value labels by object name (lblName, lblType, lblLocation, lblSize, lblCreated,
  // lblModified, lblAccessed, lblPermissions).
  QString ValueText(const QString& objectName) const;

  // "rwxr-x---" style text of the permissions of a file.
  static QString PermissionsText(const QString& path);
};

} // namespace Platform

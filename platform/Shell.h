#pragma once
// Shell calls: opening files, folders and addresses with the desktop's handlers, running programs, and the
// properties window of a file.

#include <QString>

class QWidget;

namespace Platform {

class IShell {
public:
  virtual ~IShell() = default;
  // Opens a file, folder, web address ("https://...", "www....") or mail address ("mailto:...") with the desktop's
  // handler. A document opener takes no arguments, so parameters only reach a program that the target names.
  virtual bool Open(const QString& target, const QString& parameters) = 0;
  // Runs a program, or applies the verb to a document: "open" (or no verb) starts a program file with the
  // parameters in the working folder and opens anything else with its handler; "explore" opens a folder;
  // "properties" shows the properties window. Other verbs are not available here and give false.
  virtual bool Run(const QString& program, const QString& parameters, const QString& verb,
                   const QString& workingFolder) = 0;
  // Shows the properties window of a file or folder over owner (the active window when null).
  virtual void ShowProperties(const QString& path, QWidget* owner) = 0;
};

// The shell in use: the desktop one unless a test installed another.
IShell& Shell();
// Installs a shell (not owned); nullptr restores the desktop one.
void SetShell(IShell* shell);

// The shell over QDesktopServices and QProcess. Parameters are split like a command line (quotes group words) and
// handed to the program directly, never to a command interpreter.
class TDesktopShell final : public IShell {
public:
  bool Open(const QString& target, const QString& parameters) override;
  bool Run(const QString& program, const QString& parameters, const QString& verb,
           const QString& workingFolder) override;
  void ShowProperties(const QString& path, QWidget* owner) override;
};

// The address Open hands to the desktop for a target: web and mail addresses as they are ("www." gains "http://"),
// anything else as a local file.
QString DesktopAddress(const QString& target);

} // namespace Platform

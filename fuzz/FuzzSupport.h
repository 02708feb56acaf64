#pragma once
// What the fuzz targets share: the application object some readers need, a private folder for the files a
// round trip writes, the decoded lines of the input, and a check that stops the run with both sides shown.

#include "storage/StorageText.h"
#include "util/Exceptions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace FuzzSupport {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// A folder of this run, removed when it ends; never one of the user's.
inline QString Folder() {
  static QTemporaryDir folder;
  return folder.path() + QLatin1Char('/');
}

inline QByteArray Bytes(const uint8_t* aData, size_t aSize) {
  return QByteArray(reinterpret_cast<const char*>(aData), qsizetype(aSize));
}

inline QStringList Lines(const QByteArray& aBytes) { return StorageText::SplitLines(StorageText::Decode(aBytes)); }

inline QByteArray ReadAll(const QString& aFile) {
  QFile file(aFile);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A round trip that gives something else is a finding: both values are printed, then the run stops.
template <typename T> void Same(const char* aWhat, const T& aRead, const T& aReadAgain) {
  if (aRead == aReadAgain)
    return;
  qWarning().noquote() << "round trip differs:" << aWhat;
  qWarning() << "  read      " << aRead;
  qWarning() << "  read again" << aReadAgain;
  std::abort();
}

// The keyed document reads every line that holds a tag ("<Key", "</key", "<Header", ...) as that tag, wherever it
// stands, and its format has no escape: a value holding "<" (which the tolerant reader itself may take from a tag
// line) cannot be promised to come back. Such inputs are still read, saved and read again, only not compared.
inline bool KeyedStorable(const QStringList& aValues) {
  for (const QString& value : aValues)
    if (value.contains(QLatin1Char('<')))
      return false;
  return true;
}

// A document reader's round trip: aRead makes the object from a file's decoded lines, aDescribe lists what it read;
// the object is saved (into this run's folder, as its FileName()) and the saved file read again must be described
// the same. A document that does not convert ends the input.
template <typename TRead, typename TDescribe>
void SaveAndReadAgain(const QByteArray& aBytes, TRead aRead, TDescribe aDescribe) {
  try {
    const auto object = aRead(Lines(aBytes));
    const QStringList read = aDescribe(*object);
    if constexpr (std::is_same_v<decltype(object->Save()), bool>) {
      if (!object->Save())
        Same("it saves", true, false);
    } else {
      object->Save();
    }
    const auto again = aRead(Lines(ReadAll(object->FileName())));
    if (KeyedStorable(read))
      Same("what was read", read, aDescribe(*again));
  } catch (const Util::EConvertError&) {
  }
}

} // namespace FuzzSupport

#pragma once
// Small Windows program files for tests of the version reader: a valid PE image whose only section holds a
// resource tree with one VERSIONINFO resource.

#include "platform/VersionResource.h"

#include <QByteArray>

namespace TestSupport {

enum class TPeFormat { Pe32, Pe32Plus };

struct TFakeProgramFile {
  QByteArray Bytes;
  qsizetype VersionBlockOffset = 0; // where the VS_VERSIONINFO block starts in Bytes
  qsizetype VersionBlockSize = 0;
};

// A program file holding versionBlock as its RT_VERSION resource (type 16, name 1, language 0x0416), preceded in
// the type directory by an icon type entry and a named entry that the reader must pass over.
TFakeProgramFile BuildFakeProgramFile(const QByteArray& versionBlock, TPeFormat format = TPeFormat::Pe32);

// The same with the version block built from string tables.
TFakeProgramFile BuildFakeProgramFile(const QList<Platform::TVersionStringTable>& tables,
                                      TPeFormat format = TPeFormat::Pe32);

} // namespace TestSupport

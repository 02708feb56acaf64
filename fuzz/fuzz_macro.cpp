// The macro file's actions as they are read from its document, on arbitrary bytes. A macro that was read is
// saved (into a folder of this run) and read again: the same actions, field by field.

#include "FuzzSupport.h"
#include "filemanager/uMacro.h"
#include "util/Util.h"

#include <memory>

namespace {

const QString kName = QStringLiteral("fuzz");

QStringList Actions(const TMacroManager& aMacro) {
  QStringList out;
  const auto flag = [](bool a) { return a ? QStringLiteral("1") : QStringLiteral("0"); };
  for (int i = 0; i < aMacro.p_Count(); ++i) {
    const TMacroActionX* action = aMacro.Action(i);
    QStringList fields{QString::number(action->p_Action()), action->p_DisplayName()};
    if (const TMacroDrop* drop = action->p_Drop())
      fields << drop->p_Folder() << flag(drop->p_Recursive()) << drop->p_DisplayName();
    if (const TMacroSearch* search = action->p_Search())
      fields << search->p_What() << flag(search->p_Manual()) << flag(search->p_Marcar()) << flag(search->p_SemParar())
             << flag(search->p_SoArquivos()) << flag(search->p_CaseSensitive()) << search->p_Onde()
             << search->p_Folder() << search->p_Displayname();
    if (const TMacroOperation* operation = action->p_Operation())
      fields << operation->p_Destino() << flag(operation->p_CriaPasta()) << flag(operation->p_CriaRepetidas())
             << flag(operation->p_IniciaAuto()) << flag(operation->p_Renomear()) << flag(operation->p_MesmaPasta())
             << operation->p_DisplayName();
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::EnsureApplication();
  Util::PersonalFolder = FuzzSupport::Folder();
  FuzzSupport::SaveAndReadAgain(
      FuzzSupport::Bytes(data, size),
      [](const QStringList& aLines) { return std::make_unique<TMacroManager>(kName, aLines); }, Actions);
  return 0;
}

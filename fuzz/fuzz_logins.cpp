// The logins file's records on arbitrary bytes: the users (header names), each one's fields as the login forms
// read them, and a stored secret of the older enciphered form. The records of valid login names are written to a
// new logins document the way registration writes them, which must read back the same.

#include "FuzzSupport.h"
#include "storage/UMyIniExInx.h"
#include "users/uLoginsStore.h"

namespace {

const QStringList& Fields() {
  static const QStringList fields{Logins::kNome,  Logins::kEmpresa,  Logins::kEmail,
                                  Logins::kSenha, Logins::kPergunta, Logins::kResposta};
  return fields;
}

QStringList Records(UMyIniExInx::TManager& aDoc, const QStringList& aUsers) {
  QStringList out;
  for (const QString& user : aUsers)
    for (const QString& field : Fields())
      out << aDoc.ReadStr(Logins::kSection, field, QString(), user);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::EnsureApplication();
  const QStringList lines = FuzzSupport::Lines(FuzzSupport::Bytes(data, size));
  const QString file = FuzzSupport::Folder() + QStringLiteral("Logins.inx");
  const QString copy = FuzzSupport::Folder() + QStringLiteral("Written.inx");
  QFile::remove(file);
  QFile::remove(copy);
  UMyIniExInx::TManager doc(file, true);
  doc.iSaveOnFree(false);
  doc.Load(QStringLiteral("Self"), &lines);
  QStringList users;
  for (const QString& user : Logins::Users(doc))
    if (Logins::IsValidLoginName(user) && !Logins::IsTakenName(users, user))
      users << user;
  const QStringList read = Records(doc, users);
  QStringList recent;
  doc.ReadMult(recent, Logins::kLastFive, Logins::kUltimos, Logins::kLista);
  for (const QString& user : users) {
    const QString stored = doc.ReadStr(Logins::kSection, Logins::kSenha, QString(), user);
    bool rehash = false;
    if (!stored.startsWith(QLatin1String("$argon2"))) // a hash costs a tenth of a second and 64 MiB per check
      Logins::VerifySecret(stored, QStringLiteral("segredo"), QStringLiteral("chave"), rehash);
  }

  {
    UMyIniExInx::TManager written(copy, true);
    written.iSaveOnFree(false);
    qsizetype at = 0;
    for (const QString& user : users)
      for (const QString& field : Fields())
        written.WriteStr(Logins::kSection, field, Logins::OneLine(read[at++]), UMyIniExInx::ipEnd, user);
    written.Save();
  }
  UMyIniExInx::TManager again(copy, true);
  again.iSaveOnFree(false);
  QStringList oneLine;
  for (const QString& value : read)
    oneLine << Logins::OneLine(value);
  FuzzSupport::Same("users", users, users.isEmpty() ? users : Logins::Users(again));
  FuzzSupport::Same("records", oneLine, Records(again, users));
  return 0;
}

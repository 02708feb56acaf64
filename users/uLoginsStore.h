#pragma once
// The logins file "Logins.inx" (a tagged document in the data folder): one header per login name in section
// "Logins" with the keys "Nome", "Empresa", "Email", "Senha", "Pergunta", "Resposta", and the recent names as the
// mult "LastFive" of header "Lista" in section "Ultimos". No form keeps the document open: a reader takes a fresh
// copy that is never saved, a change loads the file afresh, changes it and saves it at once, so two forms never
// overwrite each other's work with an older copy.
//
// "Senha" and "Resposta" hold Argon2id hashes ("$argon2id$..."); values of the older enciphered form are still
// accepted and replaced by a hash once they were matched.

#include "storage/UMyIniExInx.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Logins {

inline const QString kSection = QStringLiteral("Logins");
inline const QString kUltimos = QStringLiteral("Ultimos");
inline const QString kLista = QStringLiteral("Lista");
inline const QString kLastFive = QStringLiteral("LastFive");
inline const QString kNome = QStringLiteral("Nome");
inline const QString kEmpresa = QStringLiteral("Empresa");
inline const QString kEmail = QStringLiteral("Email");
inline const QString kSenha = QStringLiteral("Senha");
inline const QString kPergunta = QStringLiteral("Pergunta");
inline const QString kResposta = QStringLiteral("Resposta");

// DataFolder + "Logins.inx".
QString FileName();

// A fresh copy of the file for reading (empty when the file is missing); it is never saved.
std::unique_ptr<UMyIniExInx::TManager> Read();
// The registered login names, in creation order.
QStringList Users(UMyIniExInx::TManager& aDoc);
// Loads the file afresh, lets aChange change the document and saves it. False, with the file left as it was, when
// the file exists but cannot be read, or when the document cannot be saved.
bool Change(const std::function<void(UMyIniExInx::TManager&)>& aChange);

// A login name is a header line of the file and the last part of the user's folder: empty names, names over 100
// characters, "." and "..", "None" (the header name that addresses the section itself) and names holding "/", "\",
// "<", ">" or a control character are refused.
bool IsValidLoginName(const QString& aName);
// True when aName is one of aUsers ignoring letter case: the document matches header names that way, so a
// registration of "ANA" would overwrite "Ana".
bool IsTakenName(const QStringList& aUsers, const QString& aName);
// The text without line breaks, so that it stays one value line.
QString OneLine(QString aText);

// The Argon2id hash (interactive limits) of the text's UTF-8 bytes. Raises Util::EOutOfMemory when the hash cannot
// be computed; the message never holds the secret.
QString HashSecret(const QString& aSecret);
// Whether aTyped matches the stored value: a hash is verified; any other non-empty value is the older form,
// deciphered with the add-key and compared in constant time. An empty or damaged stored value never matches.
// aNeedsRehash tells that a match should be stored again as a fresh hash.
bool VerifySecret(const QString& aStored, const QString& aTyped, const QString& aAddKey, bool& aNeedsRehash);

} // namespace Logins

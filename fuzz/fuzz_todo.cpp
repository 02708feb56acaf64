// The to-do list reader on arbitrary bytes; a list it accepts is written again and must read the same items.

#include "FuzzSupport.h"
#include "mail/uTodoModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QVector<TTodoItem> items;
  QString error;
  if (!TodoList::FromJson(FuzzSupport::Bytes(data, size), items, error))
    return 0;
  QVector<TTodoItem> again;
  if (!TodoList::FromJson(TodoList::ToJson(items), again, error))
    FuzzSupport::Same("a written list reads", QString(), error);
  FuzzSupport::Same("item count", items.size(), again.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    const TTodoItem& a = items[i];
    const TTodoItem& b = again[i];
    FuzzSupport::Same("subject", a.Subject, b.Subject);
    FuzzSupport::Same("notes", a.Notes, b.Notes);
    FuzzSupport::Same("dates", QList<QDateTime>{a.DueDate, a.CreationDate, a.CompletionDate},
                      QList<QDateTime>{b.DueDate, b.CreationDate, b.CompletionDate});
    FuzzSupport::Same("every field", true, a == b);
  }
  return 0;
}

// A conversation's record and the chat read messages for showing: a content past the bound (another user's text of
// megabytes) is read only to it, and a text then holds its start, whatever escapes or characters the cut meets; the
// messages themselves stay whole.
#include "Foundation/Sandbox.h"
#include "Shared/MessagingJsonText.h"
#include "Kits/MessagingStore.h"

#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

MessagingMessage textFrom(const QString& sender, qint64 id, const QString& text) {
  MessagingMessage message;
  message.conversationType = 1;
  message.targetId = sender;
  message.senderUserId = sender;
  message.messageId = id;
  message.content = {{QStringLiteral("text"), text}};
  message.sentTime = 1700000000000 + id;
  return message;
}

QByteArray written(const QString& text) {
  QByteArray json = "{\"text\":";
  MessagingJsonText::appendQuoted(json, text);
  return json + '}';
}

}  // namespace

TEST(MessagingStoreShownMessagesTest, ATextPastTheBoundIsShownFromItsStartAndStaysWhole) {
  const QString folder = Sandbox::temporaryDirectory() + QStringLiteral("/shown-messages");
  QDir(folder).removeRecursively();
  MessagingStore store;
  ASSERT_TRUE(store.open(folder + QStringLiteral("/1001.sqlite")));
  // Escapes, a surrogate pair and three-byte characters, so that the cut falls in each sooner or later.
  const QString piece = QStringLiteral("一条很长的消息\n\"引号\" \\ \U0001F600 tab\t");
  const QString text = piece.repeated(int(2 * MessagingStore::kWholeContentBytes / piece.toUtf8().size()));
  QByteArray asciiEscaped = "{\"text\":\"";
  for (const QChar c : text)
    asciiEscaped += QByteArray("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
  asciiEscaped += "\"}";
  const struct {
    const char* content;
    QByteArray json;
    bool headShown;
  } cases[] = {
      {"as the kit writes it", written(text), true},
      {"spaced out", QJsonDocument(QJsonObject{{"text", text}}).toJson(QJsonDocument::Indented), true},
      {"every character escaped", asciiEscaped, true},
      {"the text after another member", "{\"at\":1," + written(text).mid(1), false},
  };
  qint64 id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const QString sender = QString::number(1100 + ++id);
    ASSERT_GT(c.json.size(), MessagingStore::kWholeContentBytes);
    ASSERT_TRUE(store.add(textFrom(sender, id, text), false, c.json));
    const auto record = store.conversation(1, sender);
    ASSERT_TRUE(record);
    const QString head = record->lastestMessage.text();
    EXPECT_EQ(record->lastestMessage.messageId, id);
    if (c.headShown) {
      EXPECT_GT(head.size(), 1000) << "enough for a row";
      EXPECT_LT(head.size(), text.size());
      EXPECT_TRUE(text.startsWith(head)) << head.right(20).toStdString();
    } else {
      EXPECT_TRUE(head.isEmpty());
    }
    EXPECT_EQ(store.latestShownMessages(1, sender, 5).value(0).text(), head) << "the chat reads it as the list does";
    EXPECT_EQ(store.latestMessages(1, sender, 1).value(0).text(), text);
    EXPECT_EQ(store.message(id)->text(), text);
  }
  // Within the bound a last message is read whole.
  ASSERT_TRUE(store.add(textFrom(QStringLiteral("1200"), ++id, piece), false, written(piece)));
  EXPECT_EQ(store.conversation(1, QStringLiteral("1200"))->lastestMessage.text(), piece);
}

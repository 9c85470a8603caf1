// The hub reads the send requests it can straight from a frame's text and leaves every other frame to Qt's parser:
// either way a frame gets the answers it always got, and the receiver the same message.
#include "ContactsStore.h"
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Answers = QList<std::pair<int, int>>;

// Content, type and object name are pasted in as raw JSON, so the caller supplies the quotes: `1`
// is a number and `"1"` a string. Nothing is parsed here, so a case can spell a frame as it likes,
// valid or not.
QByteArray sendFrame(int id, const QByteArray& content, const QByteArray& type = "1",
                     const QByteArray& objectName = "\"VL:Text\"") {
  return "{\"op\":\"send\",\"id\":" + QByteArray::number(id) + ",\"type\":" + type +
         ",\"targetId\":\"1106\",\"objectName\":" + objectName + ",\"content\":" + content + "}";
}

// Counts copies of the text, not bytes: `长` repeated 5001 times is 5001 UTF-16 units but 15003
// bytes of UTF-8.
QByteArray repeated(const char* text, qsizetype times) { return QByteArray(text).repeated(times); }

// A text sent under the sender's own id for it, written as `clientMessageId` is.
QByteArray named(int id, const char* text, const QByteArray& clientMessageId) {
  // The id is pasted in as it stands, so `"m-1"` arrives as a string and `1` as a number. The
  // cases rely on the difference: a repeated string is relayed once, a repeated number twice.
  return "{\"op\":\"send\",\"id\":" + QByteArray::number(id) +
         ",\"type\":1,\"targetId\":\"1106\",\"objectName\":\"VL:Text\",\"clientMessageId\":" + clientMessageId +
         ",\"content\":{\"text\":\"" + text + "\"}}";
}

// Depth 2 gives `{"a":{"a":1}}`. The cases take 100 levels, which must pass, and 1100, which must
// be refused.
QByteArray nested(int depth) { return repeated("{\"a\":", depth) + "1" + repeated("}", depth); }

}  // namespace

class MessagingHubRequestTest : public MessagingKitFixture {
protected:
  // Leaves the client signed in with an empty frame list, so a test counts its own frames from
  // zero. The connected state is awaited first because the constructor only starts opening the
  // socket. The function returns void because the ASSERT macros demand it.
  static void authenticate(RawClient& raw, qint64 userId) {
    ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
    raw.send(QJsonObject{{"op", "auth"}, {"id", 1}, {"token", token(userId)}});
    ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 1; }));
    ASSERT_EQ(raw.frames.first().value("code").toInt(-1), 0);
    raw.frames.clear();
  }
};

// The two connections serve the whole table, so what the hub remembers carries over from case to
// case. The escaped-op case with `m-1` depends on this: it expects an answer but no delivery,
// since an earlier case already sent `m-1`. Keep those two in order, and give a new case a
// sender's id of its own.
TEST_F(MessagingHubRequestTest, EveryFrameGetsTheAnswersAndDeliveriesOfQtsReading) {
  RawClient a(server().messagingUrl());
  RawClient b(server().messagingUrl());
  authenticate(a, kUserA);
  authenticate(b, kUserB);
  // The limit counts UTF-16 units. `长` is one unit but three bytes of UTF-8, so a hub that counted
  // bytes would refuse this text.
  const QByteArray longText = "\"" + repeated("长", MessagingHub::kMaxTextLength) + "\"";
  // This emoji takes two UTF-16 units, so half as many reach the same limit. The refused variant
  // is the same run with one `x` added.
  const QByteArray pairsText = "\"" + repeated("😀", MessagingHub::kMaxTextLength / 2) + "\"";
  // Base64 writes three bytes as four characters, hence the 4/3; the extra 4 covers a last, partly
  // filled group. The case adds one more `A` to this.
  const QByteArray picture = repeated("A", MessagingHub::kMaxPictureBytes * 4 / 3 + 4);
  // The frame claims sender 1001 while the connection is signed in as 1105. The check of
  // senderUserId in the loop shows that the claim has no effect.
  const QByteArray sentAs1105 =
      "{\"op\":\"send\",\"id\":2,\"type\":1,\"targetId\":\"1106\",\"senderUserId\":\"1001\","
      "\"objectName\":\"VL:Text\",\"content\":{\"text\":\"我是谁\"}}";
  // Answers are (re, code) pairs in order, one for each element when the frame is an array. A
  // frame that does not parse, an element that is no object, and an id such as -2 or 2^53 are
  // answered under re 0; a refused send with a usable id keeps it, as in {4, 33003}. The id 2.5 is
  // answered as 2. Where 33003 is the sole answer, the receiver gets nothing, hence `[]`.
  const struct {
    const char* name;
    QByteArray frame;
    Answers answers;
    QByteArray received;  // the contents the receiver gets, as a JSON array
  } cases[] = {
      {"a plain text", sendFrame(2, R"({"text":"在吗"})"), {{2, 0}}, R"([{"text":"在吗"}])"},
      {"spaces, escapes and any member order",
       R"( { "content" : { "text" : "a\"b\u00e9\n\/", "extra" : [ 1 , true , null , -3 ] } , "objectName" : "VL:Text" ,)"
       R"( "targetId" : "1106" , "type" : 1 , "id" : 3 , "op" : "send" } )",
       {{3, 0}},
       R"([{"text":"a\"bé\n/","extra":[1,true,null,-3]}])"},
      {"the sender is the connection's", sentAs1105, {{2, 0}}, R"([{"text":"我是谁"}])"},
      {"a content that is no object is none", sendFrame(2, "\"x\""), {{2, 0}}, "[{}]"},
      {"no content", R"({"op":"send","id":2,"type":1,"targetId":"1106","objectName":"VL:Text"})", {{2, 0}}, "[{}]"},
      {"an escaped surrogate pair", sendFrame(2, R"({"text":"\ud83d\ude00"})"), {{2, 0}}, R"([{"text":"😀"}])"},
      {"a whole type written as a fraction", sendFrame(2, R"({"text":"x"})", "1.0"), {{2, 0}}, R"([{"text":"x"}])"},
      {"a number as the target",
       R"({"op":"send","id":2,"type":1,"targetId":1106,"objectName":"VL:Text"})",
       {{2, 0}},
       "[{}]"},
      {"a fractional id",
       R"({"op":"send","id":2.5,"type":1,"targetId":"1106","objectName":"VL:Text"})",
       {{2, 0}},
       "[{}]"},
      {"a content nested deep", sendFrame(2, nested(100)), {{2, 0}}, "[" + nested(100) + "]"},
      {"the longest text", sendFrame(2, "{\"text\":" + longText + "}"), {{2, 0}}, "[{\"text\":" + longText + "}]"},
      {"the longest text in surrogate pairs",
       sendFrame(2, "{\"text\":" + pairsText + "}"),
       {{2, 0}},
       "[{\"text\":" + pairsText + "}]"},
      {"a type written as a string", sendFrame(4, "{}", "\"1\""), {{4, 33003}}, "[]"},
      {"a text one unit too long", sendFrame(2, "{\"text\":\"" + repeated("长", 5001) + "\"}"), {{2, 33003}}, "[]"},
      {"a text of escapes one too long",
       sendFrame(2, "{\"text\":\"" + repeated("\\n", 5001) + "\"}"),
       {{2, 33003}},
       "[]"},
      {"surrogate pairs one unit too long",
       sendFrame(2, "{\"text\":\"" + repeated("😀", MessagingHub::kMaxTextLength / 2) + "x\"}"),
       {{2, 33003}},
       "[]"},
      {"a picture one byte too large",
       sendFrame(2, "{\"thumbnail\":\"" + picture + "A\"}", "1", "\"VL:Picture\""),
       {{2, 33003}},
       "[]"},
      {"an object name too long", sendFrame(2, "{}", "1", "\"" + repeated("n", 65) + "\""), {{2, 33003}}, "[]"},
      {"an object name at the bound", sendFrame(2, "{}", "1", "\"" + repeated("n", 64) + "\""), {{2, 0}}, "[{}]"},
      {"a type out of range", sendFrame(2, "{}", "4294967297"), {{2, 33003}}, "[]"},
      {"a negative id",
       R"({"op":"send","id":-2,"type":1,"targetId":"1106","objectName":"VL:Text"})",
       {{0, 33003}},
       "[]"},
      {"an id past 2^53",
       R"({"op":"send","id":9007199254740992,"type":1,"targetId":"1106","objectName":"x"})",
       {{0, 33003}},
       "[]"},
      {"an escaped op",
       R"({"op":"s\u0065nd","id":2,"type":1,"targetId":"1106","objectName":"VL:Text"})",
       {{2, 0}},
       "[{}]"},
      {"a name given twice in the content",
       sendFrame(2, R"({"text":"甲","text":"乙"})"),
       {{2, 0}},
       R"([{"text":"乙"}])"},
      {"an op given twice", R"({"op":"send","op":"blacklist.status","id":2,"userId":"1106"})", {{2, 0}}, "[]"},
      {"an unpaired escaped surrogate", sendFrame(2, R"({"text":"\ud800"})"), {{2, 0}}, R"([{"text":"\ud800"}])"},
      {"bytes after the object", sendFrame(2, "{}") + " x", {{0, 33003}}, "[]"},
      {"a frame cut short", sendFrame(2, "{}").chopped(1), {{0, 33003}}, "[]"},
      {"a content too deep for Qt", sendFrame(2, nested(1100)), {{0, 33003}}, "[]"},
      {"an array with a trailing comma", "[" + sendFrame(2, "{}") + ",]", {{0, 33003}}, "[]"},
      {"a send named again by its sender is answered and relayed once",
       "[" + named(2, "甲", "\"m-1\"") + "," + named(3, "甲", "\"m-1\"") + "," + named(4, "乙", "\"m-2\"") + "]",
       {{2, 0}, {3, 0}, {4, 0}},
       R"([{"text":"甲"},{"text":"乙"}])"},
      {"a send named as before, read through Qt",
       R"({"op":"s\u0065nd","id":2,"type":1,"targetId":"1106","objectName":"VL:Text","clientMessageId":"m-1",)"
       R"("content":{"text":"甲"}})",
       {{2, 0}},
       "[]"},
      {"a sender's id written as a number names nothing",
       "[" + named(2, "丙", "1") + "," + named(3, "丙", "1") + "]",
       {{2, 0}, {3, 0}},
       R"([{"text":"丙"},{"text":"丙"}])"},
      {"a sender's id one unit too long", named(2, "丁", "\"" + repeated("m", 65) + "\""), {{2, 33003}}, "[]"},
      {"a sender's id at the bound",
       "[" + named(2, "丁", "\"" + repeated("m", 64) + "\"") + "," + named(3, "丁", "\"" + repeated("m", 64) + "\"") + "]",
       {{2, 0}, {3, 0}},
       R"([{"text":"丁"}])"},
      {"an array of sends and others",
       "[" + sendFrame(2, R"({"text":"甲"})") + ",7," + sendFrame(3, "{}", "\"1\"") +
           R"(,{"op":"blacklist.status","id":4,"userId":"1106"},)" + sendFrame(5, R"({"text":"乙"})") + "]",
       {{2, 0}, {0, 33003}, {3, 33003}, {4, 0}, {5, 0}},
       R"([{"text":"甲"},{"text":"乙"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the clearing, the `end` and the answer 99 of the previous case would satisfy the
    // wait at once.
    a.frames.clear();
    b.frames.clear();
    // Goes to the socket directly: RawClient::send takes parsed JSON and writes it out anew, which
    // would lose escapes, doubled names and broken syntax.
    a.socket.sendTextMessage(QString::fromUtf8(c.frame));
    // A last text in a frame of its own: once it has arrived, so has everything the frame made.
    a.socket.sendTextMessage(QString::fromUtf8(sendFrame(99, R"({"text":"end"})")));
    // Both sides are awaited because they are separate connections: a message reaching b does not
    // show that a has its answer yet.
    ASSERT_TRUE(waitFor([&] {
      return !b.frames.isEmpty() && b.frames.last()[u"message"][u"content"][u"text"].toString() == u"end" &&
             answersIn(a.frames).contains(std::pair(99, 0));
    }));
    EXPECT_FALSE(a.closed);
    Answers answers = answersIn(a.frames);
    answers.removeLast();
    EXPECT_EQ(answers, c.answers);
    QJsonArray received;
    // Stops one short to leave out `end`. If the case delivers nothing, `end` is the sole frame,
    // the loop does not run and the array stays empty.
    for (qsizetype i = 0; i + 1 < b.frames.size(); ++i) {
      const QJsonObject message = b.frames[i].value(u"message").toObject();
      EXPECT_EQ(message.value(u"senderUserId"), "1105");
      EXPECT_EQ(message.value(u"targetId"), "1105") << "filed under the sender";
      received.append(message.value(u"content"));
    }
    // Parsed values are compared, so spacing, member order and the spelling of escapes may differ.
    EXPECT_EQ(received, QJsonDocument::fromJson(c.received).array());
  }
}

TEST_F(MessagingHubRequestTest, ATextReadDirectlyIsHeldForAnOfflineUserAsItsObject) {
  // User B must be away, or the text would be delivered instead of held.
  hub().drop(QString::number(kUserB));
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const int held = hub().heldCount("1106");
  a.socket.sendTextMessage(
      QString::fromUtf8(sendFrame(2, R"( { "text" : "留言\t" , "extra" : { "n" : [ 1 , 2 ] } } )")));
  ASSERT_TRUE(waitFor([&] { return !a.frames.isEmpty(); }));
  EXPECT_EQ(answersIn(a.frames), (Answers{{2, 0}}));
  ASSERT_EQ(hub().heldCount("1106"), held + 1);
  RawClient b(server().messagingUrl());
  authenticate(b, kUserB);
  b.send(QJsonObject{{"op", "sync"}, {"id", 2}, {"fresh", false}});
  // The frames are the `held` older messages, the new one and the answer to the sync. With 3 held
  // before, that makes 5, and the new message is at index 3, just after the older ones.
  ASSERT_TRUE(waitFor([&] { return b.frames.size() == held + 2; }));
  const QJsonObject message = b.frames[held].value(u"message").toObject();
  EXPECT_EQ(message.value(u"content"), QJsonDocument::fromJson(R"({"text":"留言\t","extra":{"n":[1,2]}})").object());
  EXPECT_EQ(message.value(u"senderUserId"), "1105");
  EXPECT_EQ(message.value(u"targetId"), "1105");
  EXPECT_EQ(message.value(u"type"), 1);
}

// A rename on the account routes is told only to the connections of users who show the renamed user: who shares
// a group, a discussion or a private conversation with it, is its friend or has a friend request with it. A
// stranger, the renamer's own connection and push channels are told nothing, nor is anybody of a profile saved
// with the name it had.
TEST_F(MessagingHubRequestTest, ARenameIsToldOnlyToThoseWhoShareAConversationOrAContactWithTheUser) {
  // Repeats are kept, so being told twice shows as two entries.
  const auto told = [](const RawClient& raw) {
    QStringList users;
    for (const QJsonObject& frame : raw.frames)
      if (frame.value("ev") == "user") users.append(frame.value("userId").toString());
    return users;
  };
  // These three are new users whose ties to 1103 the test makes itself: a friendship, a discussion
  // and an unanswered request.
  const qint64 befriended = *server().accounts()->add(QStringLiteral("13612349000"), QStringLiteral("secret"));
  const qint64 discussing = *server().accounts()->add(QStringLiteral("13612349001"), QStringLiteral("secret"));
  const qint64 requesting = *server().accounts()->add(QStringLiteral("13612349002"), QStringLiteral("secret"));
  // Posts a contacts form as the given user: it opens a session, puts it in the cookie and hands
  // the request straight to the server object. The result is the code in the reply, or an empty
  // string if the reply is not JSON, which then fails the comparison with 200.
  const auto contactsForm = [](qint64 userId, const QString& path, const QByteArray& form) {
    const QString session = server().contacts()->openSession(QString::number(userId));
    DevServerRequest request{"POST", "/contacts/" + path, {}, {{"Cookie", "contacts_session=" + session.toLatin1()}}, form};
    return QJsonDocument::fromJson(server().answer(request).body)["code"].toString();
  };
  ASSERT_EQ(contactsForm(befriended, "request_friend", "id=1103&message=hi"), "200");
  // 1103 accepts, which turns the request into a friendship. The one sent next stays unanswered,
  // so it tests the pending state by itself.
  ASSERT_EQ(contactsForm(1103, "process_request_friend", "id=" + QByteArray::number(befriended) + "&is_access=1"), "200");
  ASSERT_EQ(contactsForm(requesting, "request_friend", "id=1103&message=hi"), "200");
  // The order matters: clients are created in it and picked by index below, 3 for the private
  // message and 4 for the discussion.
  const struct {
    const char* who;
    qint64 userId;
    bool told;
  } cases[] = {
      {"its friend", befriended, true},
      {"who shares its group and discussions", 1102, true},
      {"a member of a discussion with it", 1104, true},
      {"who sent it a private message", kUserB, true},
      {"who made a discussion with it now", discussing, true},
      {"who asked it for friendship", requesting, true},
      {"a stranger", kUserA, false},
  };
  // The handlers of RawClient capture `this` and its socket cannot be copied, so each client lives
  // on the heap and keeps its address while the vector grows.
  std::vector<std::unique_ptr<RawClient>> clients;
  for (const auto& c : cases) {
    clients.push_back(std::make_unique<RawClient>(server().messagingUrl()));
    authenticate(*clients.back(), c.userId);
  }
  RawClient& privately = *clients.at(3);
  // sendFrame addresses 1106, which is this sender itself, so the target is swapped for 1103.
  privately.send(QJsonDocument::fromJson(sendFrame(2, R"({"text":"在吗"})").replace("1106", "1103")).object());
  RawClient& discussion = *clients.at(4);
  discussion.send(QJsonObject{{"op", "discussion.create"}, {"id", 2}, {"name", "新组"}, {"memberIds", QJsonArray{"1103"}}});
  // The rename has to wait for both answers, or the conversation and the discussion might not
  // exist yet when it happens.
  ASSERT_TRUE(waitFor([&] { return answersIn(privately.frames) == Answers{{2, 0}} && answersIn(discussion.frames) == Answers{{2, 0}}; }));
  RawClient renamer(server().messagingUrl());
  RawClient push(server().messagingUrl());
  authenticate(renamer, 1103);
  ASSERT_TRUE(waitFor([&] { return push.socket.state() == QAbstractSocket::ConnectedState; }));
  // Signs in by hand because authenticate sends no role. The user is 1102, whose ordinary
  // connection is told of the rename, so silence here is due to the push role and not to the user.
  push.send(QJsonObject{{"op", "auth"}, {"id", 1}, {"role", "push"}, {"deviceToken", "d-1102"}, {"token", token(1102)}});
  ASSERT_TRUE(waitFor([&] { return answersIn(push.frames).size() == 1; }));

  renameForTheCase(QStringLiteral("13800138003"), QStringLiteral("改了名"));
  ASSERT_TRUE(waitFor([&] { return told(*clients.front()).size() == 1; }));
  for (std::size_t i = 0; i < clients.size(); ++i) {
    SCOPED_TRACE(cases[i].who);
    ASSERT_TRUE(clients[i]->roundTrip());
    // Whole lists are compared, so a user tied to 1103 in several ways must still be told exactly
    // once.
    EXPECT_EQ(told(*clients[i]), cases[i].told ? QStringList{"1103"} : QStringList());
  }
  // Read after the rename, so the name saved again is the current one.
  const auto account = server().accounts()->account(QStringLiteral("13800138003"));
  server().accounts()->setProfile(1103, account->name, account->sex, account->school, account->schoolYear);
  ASSERT_TRUE(clients.front()->roundTrip() && renamer.roundTrip() && push.roundTrip());
  EXPECT_EQ(told(*clients.front()).size(), 1) << "the same name again";
  EXPECT_TRUE(told(renamer).isEmpty());
  EXPECT_TRUE(told(push).isEmpty());
}

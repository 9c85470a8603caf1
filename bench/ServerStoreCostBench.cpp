// What the content server's stores hold against what they charge the user who keeps it: the heap each kept thing
// takes, counted over 10,000 of them, next to the bytes its payer's budget counts (counters in bytes a thing).
// A friend request: the heap the request keeps (its record and both users' contacts) and the notice held for the
// receiver, of the longest note, each between two users new to each other, then from one user to 10,000 others;
// its costs are set from these rows. Then what one user keeps, each with something new to it (a post, a comment,
// a user, a page): likes, favourites, comments and their likes, follows, collections, blacklist entries,
// discussion members and article comments, which show how far a seat's charges stand from the memory they hold
// (docs/ServerBounds.md, "What it stores").

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CollectionStore.h"
#include "CommunityStore.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "HeldMessages.h"
#include "MessagingDirectory.h"
#include "MessagingHub.h"
#include "UserStoreBudget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr int kRequests = 10000;

// Every arena's chunks in use, and the large blocks mapped on their own.
qint64 heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return qint64(info.uordblks + info.hblkhd);
}

// A registered account, as a new number registers.
QString newUser(DevServer& server, int number) {
  const QString phone = QStringLiteral("139%1").arg(number, 8, 10, QLatin1Char('0'));
  return QString::number(*server.accounts()->add(phone, QStringLiteral("vorla123")));
}

qint64 charged(DevServer& server, const QSet<QString>& users) {
  qint64 held = 0;
  for (const QString& user : users) held += server.budget()->held(user);
  return held;
}

void measureFriendRequests(benchmark::State& state, bool oneRequester) {
  for (auto _ : state) {
    DevServer server;
    server.start();
    server.budget()->setLimits({qint64(1) << 40, qint64(1) << 40, 1 << 30});
    QStringList requesters;
    QStringList receivers;
    for (int i = 0; i < kRequests; ++i) {
      requesters.append(oneRequester && i > 0 ? requesters.first() : newUser(server, 2 * i));
      receivers.append(newUser(server, 2 * i + 1));
    }
    const QSet<QString> payers(requesters.cbegin(), requesters.cend());
    QStringList kept;
    kept.reserve(kRequests);
    const qint64 chargedBefore = charged(server, payers);
    const qint64 before = heapInUse();
    // Each note is the request's own, as the route's parsed field is.
    for (int i = 0; i < kRequests; ++i) {
      const QString note(ContactsStore::kMaxRequestMessage, QChar(0x597D));
      kept.append(server.contacts()->requestFriend(requesters.at(i), receivers.at(i), note).message);
    }
    const qint64 requested = heapInUse();
    const qint64 chargedForRequests = charged(server, payers);
    for (int i = 0; i < kRequests; ++i)
      server.messagingHub()->deliverContactRequest(requesters.at(i), receivers.at(i), kept.at(i), false);
    kept.clear();
    state.counters["request_held"] = double(requested - before) / kRequests;
    state.counters["request_charged"] = double(chargedForRequests - chargedBefore) / kRequests;
    state.counters["notice_held"] = double(heapInUse() - requested) / kRequests;
    state.counters["notice_charged"] = double(charged(server, payers) - chargedForRequests) / kRequests;
    server.stop();
  }
}

void BM_FriendRequestBetweenNewUsers(benchmark::State& state) { measureFriendRequests(state, false); }
void BM_FriendRequestsFromOneUser(benchmark::State& state) { measureFriendRequests(state, true); }

// A string of its own, as each request's parsed field is.
QString own(const QString& text) { return QString(text.constData(), text.size()); }

// The heap and the charge, a thing, of kRequests things the payer keeps (`keep` the i-th).
void countHeld(benchmark::State& state, const char* name, UserStoreBudget& budget, const QString& payer,
               const std::function<void(int)>& keep) {
  const qint64 charged = budget.held(payer);
  const qint64 before = heapInUse();
  for (int i = 0; i < kRequests; ++i) keep(i);
  state.counters[std::string(name) + "_held"] = double(heapInUse() - before) / kRequests;
  state.counters[std::string(name) + "_charged"] = double(budget.held(payer) - charged) / kRequests;
}

void BM_RelationsOfOneUser(benchmark::State& state) {
  for (auto _ : state) {
    auto budget = std::make_shared<UserStoreBudget>(UserStoreBudget::Limits{qint64(1) << 40, qint64(1) << 40, 1});
    CommunityStore community(budget);
    const QString me = QStringLiteral("p1-me");
    community.addUser({me, me, me, 0, 1, me});
    for (int i = 0; i < kRequests; ++i) {
      const QString id = QStringLiteral("%1").arg(i);
      community.addUser({"p1-" + id, "p1-" + id, {}, 0, 1, "p1-" + id});
      CommunityStore::Feed feed;
      feed.id = "f" + id;
      feed.creator = "p1-" + id;
      feed.content = QStringLiteral("帖子");
      community.addFeed(feed);
      CommunityStore::Comment comment;
      comment.id = "c" + id;
      comment.feed = feed.id;
      comment.creator = feed.creator;
      comment.content = QStringLiteral("评论");
      community.addComment(comment);
    }
    const QString index = QStringLiteral("%1");
    countHeld(state, "like", *budget, me, [&](int i) { community.likeFeed(me, own("f" + index.arg(i)), true, {}); });
    countHeld(state, "favourite", *budget, me,
              [&](int i) { community.favouriteFeed(me, own("f" + index.arg(i)), true, {}); });
    countHeld(state, "comment_like", *budget, me,
              [&](int i) { community.likeComment(me, own("c" + index.arg(i)), true, {}); });
    countHeld(state, "follow", *budget, me,
              [&](int i) { community.followUser(me, own("p1-" + index.arg(i)), true, {}); });
    const QString text(CommunityStore::kMaxCommentLength, QChar(0x597D));
    countHeld(state, "comment", *budget, me, [&](int i) {
      community.comment(me, {{"feed_id", own("f" + index.arg(i))}, {"content", own(text)}}, {});
    });

    CollectionStore collections(budget);
    collections.startEmpty(1003);
    countHeld(state, "collection", *budget, AccountStore::budgetKey(1003),
              [&](int i) { collections.setCollected(1003, 700000 + i, true); });

    MessagingDirectory directory(budget);
    countHeld(state, "blacklist", *budget, "1003",
              [&](int i) { directory.setListed("1003", own(index.arg(10000 + i)), true); });
    QStringList members;
    for (int i = 0; i < MessagingDirectory::kMaxDiscussionMembers - 1; ++i) members.append(own(index.arg(20000 + i)));
    const auto discussion = directory.createDiscussion("1004", QStringLiteral("讨论组"), {});
    const qint64 charged = budget->held("1004");
    const qint64 before = heapInUse();
    directory.addMembers("1004", discussion->id, members);
    state.counters["discussion_member_held"] = double(heapInUse() - before) / members.size();
    state.counters["discussion_member_charged"] = double(budget->held("1004") - charged) / members.size();
  }
}

// Article comments of the longest text, each on a page new to the user, through the route.
void BM_ArticleCommentsOfOneUser(benchmark::State& state) {
  for (auto _ : state) {
    DevServer server;
    server.budget()->setLimits({qint64(1) << 40, qint64(1) << 40, 1});
    const QByteArray token = server.accounts()->logIn(1101).toLatin1();
    const QString text(CommunityStore::kMaxCommentLength, QChar(0x597D));
    countHeld(state, "article_comment", *server.budget(), AccountStore::budgetKey(1101), [&](int i) {
      const QJsonObject body{
          {"pageId", 100000 + i}, {"senderId", 1101}, {"toComId", -1}, {"date", "08:00  03-02"}, {"comment", text}};
      server.answer({"POST",
                     DevServer::longBasePath() + "/page/addComment",
                     {},
                     {{AccountRoutes::kUserTokenField, token}},
                     QJsonDocument(body).toJson()});
      if (i % 1000 == 999) server.clearRequests();
    });
  }
}

}  // namespace

BENCHMARK(BM_ArticleCommentsOfOneUser)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationsOfOneUser)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendRequestBetweenNewUsers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendRequestsFromOneUser)->Iterations(1)->Unit(benchmark::kMillisecond);

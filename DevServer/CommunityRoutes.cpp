/*
 * Serves the community over HTTP/JSON: a handler turns a request into a call on one shared
 * CommunityStore and wraps the outcome in an envelope with an err_code. Reads pass through addRead
 * and signed-in actions through actionHandler, which settle forced codes and the session before
 * the route's own lambda runs; login, logout, images and the test switches register directly. The
 * handlers capture copies of one Context, whose shared pointers keep the stores and the session
 * bindings common to them. What a read changes is not done while it is answered but travels with
 * the reply as an effect. install fills the store and links it to the account store before it
 * registers a route.
 */
#include "CommunityRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunityListSample.h"
#include "CommunityPushes.h"
#include "CommunitySample.h"
#include "CommunityStore.h"
#include "DevServer.h"
#include "DevServerRequestGate.h"
#include "MessagingHub.h"
#include "TokenBoundSessions.h"
#include "UploadedPortrait.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <cmath>

namespace {

// Answered for a token that no session belongs to; logout answers it for a missing token too.
constexpr int kInvalidSession = 10005;
// Answered when the request carries no token but the route needs a user.
constexpr int kNotLoggedIn = 10003;
// Answered for a body that is not a JSON object and for coordinates that are missing or not
// finite.
constexpr int kBadRequest = 50001;

// A Result holds either an int, the failure code, or a QJsonValue, the data. A bare code converts
// to a Result, so handlers can write envelope(kBadRequest), which gives err_code 50001 and err_msg
// "50001".
DevServerReply envelope(const CommunityStore::Result& result) {
  if (const int* code = std::get_if<int>(&result))
    return QJsonObject{{QStringLiteral("err_code"), *code}, {QStringLiteral("err_msg"), QString::number(*code)}};
  return QJsonObject{{QStringLiteral("err_code"), 0}, {QStringLiteral("data"), std::get<QJsonValue>(result)}};
}

// The client sends next_cursor back as the "cursor" query item to get the following page.
QJsonValue pageJson(const CommunityStore::Page& page) {
  return QJsonObject{{QStringLiteral("items"), page.items},
                     {QStringLiteral("next_cursor"), page.nextCursor},
                     {QStringLiteral("has_next"), page.hasNext}};
}

// Who asks: empty without a token; nothing for a token the service does not know.
std::optional<QString> viewer(const CommunityStore& store, const DevServerRequest& request) {
  const QString token = QString::fromLatin1(request.header(CommunityRoutes::kTokenField));
  // The two empty outcomes differ and callers must test both: an empty string is a guest, whom
  // most reads accept, while nullopt is an unknown token, which is refused with 10005.
  if (token.isEmpty()) return QString();
  return store.sessionUser(token);
}

// A count is a limit: anything that is no positive whole number reads as 1.
qint64 count(const DevServerRequest& request) {
  bool ok = false;
  const qint64 value = request.queryItem(QStringLiteral("count")).toLongLong(&ok);
  // "20" gives 20, while "0", "-3", "2.5", "abc" and a missing item all give 1. No upper limit is
  // set here, so the store receives large values as they were sent.
  return ok && value > 0 ? value : 1;
}

// The query's "longitude" and "latitude" when both are finite numbers.
std::optional<std::pair<double, double>> point(const DevServerRequest& request) {
  bool lonOk = false, latOk = false;
  const double lon = request.queryItem("longitude").toDouble(&lonOk);
  const double lat = request.queryItem("latitude").toDouble(&latOk);
  if (!lonOk || !latOk || !std::isfinite(lon) || !std::isfinite(lat)) return std::nullopt;
  return std::pair(lon, lat);
}

// What the handlers capture by value. Copies share the stores and the session bindings through the
// pointers, so install must build one Context and hand that same one to every install function.
struct Context {
  std::shared_ptr<CommunityStore> store;
  std::shared_ptr<AccountStore> accounts;
  // Not owned: the server has to outlive the handlers, which are registered on that same server.
  DevServer* server = nullptr;
  // The sessions of application users, by the application token they logged in with.
  std::shared_ptr<TokenBoundSessions> sessions = std::make_shared<TokenBoundSessions>();
  // The store's answers build picture addresses on this prefix, and the /image route reads the
  // name from the same "name" query item, so the two must change together.
  QString imageBase() const { return server->rootUrl() + CommunityRoutes::basePath() + "/image?name="; }
  // Hands a successful answer to `push` with the server's messaging hub.
  void pushed(const CommunityStore::Result& result,
              const std::function<void(MessagingHub&, const QJsonObject&)>& push) const {
    // Nothing is pushed when the result is a failure code or the server has no messaging hub.
    // `push` runs before this method returns, which is why callers may hand in lambdas that
    // capture their locals by reference.
    const QJsonValue* answer = std::get_if<QJsonValue>(&result);
    if (answer && server->messagingHub()) push(*server->messagingHub(), answer->toObject());
  }
  // Takes the name from the first entry of "users" in the profile answer. A failure code or an
  // empty list gives an empty string, so callers get no sign of the failure.
  QString nameOf(const QString& uid) const {
    const CommunityStore::Result found = store->profile(uid, imageBase());
    const QJsonValue* answer = std::get_if<QJsonValue>(&found);
    const QJsonArray users = answer ? answer->toObject().value(u"users").toArray() : QJsonArray();
    return users.isEmpty() ? QString() : users.at(0).toObject().value(u"name").toString();
  }
};

// What a read answers, and what answering it changes (nothing for most; see DevServerReply::effect).
struct ReadAnswer {
  // Left implicit so that a read's lambda can return a plain CommunityStore::Result; the effect is
  // then an empty function.
  ReadAnswer(CommunityStore::Result answer, std::function<void()> change = {})
      : result(std::move(answer)), effect(std::move(change)) {}
  CommunityStore::Result result;
  std::function<void()> effect;
};

using Read = std::function<ReadAnswer(const Context&, const QString& viewer, const DevServerRequest&)>;
using Act = std::function<CommunityStore::Result(const Context&, const QString& actor, const QJsonObject& body)>;

// The checks run in a fixed order: forced code, then session, then the read itself. A forced route
// therefore answers its code even to an unknown token, without delay or effect.
void addRead(DevServer& server, const Context& context, const QString& route, Read read) {
  server.addJsonRoute("GET", CommunityRoutes::basePath() + route,
                      [context, route, read](const DevServerRequest& request) -> DevServerReply {
                        if (const auto forced = context.store->forcedCode(route)) return envelope(*forced);
                        const std::optional<QString> who = viewer(*context.store, request);
                        // Only an unknown token stops here. A guest passes with an empty uid, so a
                        // read that needs a user must refuse the empty string itself, as ownList
                        // does.
                        if (!who) return envelope(kInvalidSession);
                        ReadAnswer answer = read(context, *who, request);
                        // The effect is moved into the reply instead of being called, so the store
                        // is still unchanged when this handler returns.
                        return envelope(answer.result)
                            .withDelay(context.store->answerDelay(route))
                            .withEffect(std::move(answer.effect));
                      });
}

// Returns the handler instead of registering it, so that addAction can run it directly and
// addPictureAction can wrap it for the worker. Every action behind it gets the same checks in the
// same order.
DevServer::Handler actionHandler(const Context& context, const QString& route, Act act) {
  return [context, route, act](const DevServerRequest& request) -> DevServerReply {
    if (const auto forced = context.store->forcedCode(route)) return envelope(*forced);
    // Asked for only when no forced code is set, and before the session is looked up, so a request
    // without a token can receive the refusal as well.
    if (const auto refused = context.store->takeRefusal(route)) return envelope(*refused);
    const std::optional<QString> who = viewer(*context.store, request);
    if (!who) return envelope(kInvalidSession);
    // Unlike addRead, a guest is turned away here, so an act may rely on a uid that is not empty.
    if (who->isEmpty()) return envelope(kNotLoggedIn);
    const QJsonValue body = request.json();
    // An array or a bare number is refused. An act can rely on having an object, but its fields
    // may still be missing or of another type.
    if (!body.isObject()) return envelope(kBadRequest);
    return envelope(act(context, *who, body.toObject()));
  };
}

void addAction(DevServer& server, const Context& context, const QString& route, Act act) {
  server.addJsonRoute("POST", CommunityRoutes::basePath() + route, actionHandler(context, route, std::move(act)));
}

// An action that decodes the pictures it is sent, away from the server thread, within its user's share of the
// worker, of a body of at most `bodyLimit`.
void addPictureAction(DevServer& server, const Context& context, const QString& route, qint64 bodyLimit, Act act) {
  // Names whose share a request counts against, for example "community:u2001". A guest or an
  // unknown token gives an empty owner; the handler looks the session up again and refuses it
  // there.
  const DevServer::Owner owner = [store = context.store](const DevServerRequest& request) {
    const std::optional<QString> who = viewer(*store, request);
    return who && !who->isEmpty() ? QStringLiteral("community:") + *who : QString();
  };
  // The whole handler is wrapped, so the forced code, the session check and the act all run on the
  // worker and may touch the store from there.
  server.addJsonRoute("POST", CommunityRoutes::basePath() + route,
                      DevServer::offThread(actionHandler(context, route, std::move(act)), owner), bodyLimit);
}

// Turns a Page into a Result, so that list lambdas can return it beside a failure code.
CommunityStore::Result page(const CommunityStore::Page& page) { return pageJson(page); }

// A list of the asker's own. The first page of one that counts its unread entries (`counted`) marks those it was
// shown as read.
using OwnList = CommunityStore::Page (CommunityStore::*)(const QString& viewer, const QString& cursor, qint64 count,
                                                         const QString& imageBase) const;
// `list` picks the store method and `counted` the Unread field that belongs to it. A null
// `counted` means the list has no unread counter, and reading it then changes nothing.
Read ownList(OwnList list, int CommunityStore::Unread::*counted = nullptr) {
  return [list, counted](const Context& c, const QString& who, const DevServerRequest& r) -> ReadAnswer {
    // The code is wrapped by hand because C++ does not chain two user-defined conversions, from
    // int to Result and from Result to ReadAnswer.
    if (who.isEmpty()) return CommunityStore::Result(kNotLoggedIn);
    const QString cursor = r.queryItem("cursor");
    CommunityStore::Unread seen;
    // Taken before the page is built and carried to markRead. With 3 unread comments at this
    // point, the effect passes on 3, even if a fourth arrives before it runs.
    if (counted && cursor.isEmpty()) seen.*counted = c.store->unread(who).*counted;
    const CommunityStore::Result answer = page(((*c.store).*list)(who, cursor, count(r), c.imageBase()));
    // Following pages carry a cursor and no effect, so scrolling on does not mark anything a
    // second time.
    if (!counted || !cursor.isEmpty()) return answer;
    // Everything is captured by value, the store as a shared pointer, because the effect outlives
    // this call and its references.
    return {answer, [store = c.store, who, seen] { store->markRead(who, seen); }};
  };
}

// A missing field and one that is not a string both read as empty: {"feed_id": 5} gives "", not
// "5".
QString field(const QJsonObject& body, const char* name) { return body.value(QLatin1String(name)).toString(); }

// Reads that guests may use too: `who` can be empty in these lambdas and is passed to the store as
// it is.
void installReads(DevServer& server, const Context& c) {
  addRead(server, c, "/config", [](const Context& c, const QString& who, const DevServerRequest&) {
    return c.store->config(who);
  });
  // The viewer does not shape this answer, yet addRead still refuses an unknown token before it
  // gets here.
  addRead(server, c, "/topics", [](const Context& c, const QString&, const DevServerRequest& r) {
    return page(c.store->topics(r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addRead(server, c, "/topics/recommended", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return page(c.store->recommendedTopicsFor(who, r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addRead(server, c, "/topic/feeds", [](const Context& c, const QString& who, const DevServerRequest& r) {
    // Only "0" turns the reverse order off; a missing item counts as on.
    return c.store->topicFeeds(who, r.queryItem("topic_id"), r.queryItem("reverse") != u"0", r.queryItem("cursor"),
                               count(r), c.imageBase());
  });
  addRead(server, c, "/feed", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return c.store->feed(who, r.queryItem("feed_id"), c.imageBase());
  });
  addRead(server, c, "/feed/comments", [](const Context& c, const QString& who, const DevServerRequest& r) {
    // A missing or unreadable "order" becomes 0, since toInt gives 0 on failure.
    return c.store->feedComments(who, r.queryItem("feed_id"), r.queryItem("order").toInt(), r.queryItem("cursor"),
                                 count(r), c.imageBase());
  });
  addRead(server, c, "/feed/likes", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return c.store->feedLikes(who, r.queryItem("feed_id"), r.queryItem("cursor"), count(r), c.imageBase());
  });
  addRead(server, c, "/feeds/nearby", [](const Context& c, const QString& who, const DevServerRequest& r) {
    const auto at = point(r);
    // Without both coordinates there is no centre to search around, so the request is refused
    // instead of falling back to a default place.
    if (!at) return CommunityStore::Result(kBadRequest);
    return page(c.store->nearbyFeeds(who, at->first, at->second, r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addRead(server, c, "/places/nearby", [](const Context& c, const QString&, const DevServerRequest& r) {
    const auto at = point(r);
    if (!at) return CommunityStore::Result(kBadRequest);
    return page(c.store->places(at->first, at->second, r.queryItem("cursor"), count(r)));
  });
  addRead(server, c, "/search/users", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return page(c.store->searchUsers(who, r.queryItem("keyword"), r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addRead(server, c, "/search/feeds", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return page(c.store->searchFeeds(who, r.queryItem("keyword"), r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addRead(server, c, "/users/recommended", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return page(c.store->recommendedPeople(who, r.queryItem("cursor"), count(r), c.imageBase()));
  });
}

// Lists and profile of the signed-in user, which all refuse a guest with 10003. The two lists of
// received entries name an unread counter; the comments the user sent have none.
void installOwnReads(DevServer& server, const Context& c) {
  using Unread = CommunityStore::Unread;
  addRead(server, c, "/me/comments/received", ownList(&CommunityStore::commentsReceived, &Unread::comments));
  addRead(server, c, "/me/comments/sent", ownList(&CommunityStore::commentsSent));
  addRead(server, c, "/me/likes/received", ownList(&CommunityStore::likesReceived, &Unread::likes));
  addRead(server, c, "/me/profile", [](const Context& c, const QString& who, const DevServerRequest&) {
    // Not a paged list, so it cannot go through ownList and repeats its guest check.
    return who.isEmpty() ? CommunityStore::Result(kNotLoggedIn) : c.store->profile(who, c.imageBase());
  });
}

void installActions(DevServer& server, const Context& c) {
  addAction(server, c, "/feed/like", [](const Context& c, const QString& who, const QJsonObject& b) {
    // A missing "like", or one that is not a JSON boolean, reads as false and so takes the like
    // away. The other switches of this kind, "favourite" and "follow", read the same way.
    const bool like = b.value(u"like").toBool();
    const CommunityStore::Result result = c.store->likeFeed(who, field(b, "feed_id"), like, c.imageBase());
    // Only giving a like is pushed; taking one back changes the store silently.
    if (like) c.pushed(result, [&](MessagingHub& hub, const QJsonObject& answer) {
      CommunityPushes::likeRecorded(hub, who, c.nameOf(who), c.store->budgetKeyOf(who), answer);
    });
    return result;
  });
  addAction(server, c, "/comment/like", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->likeComment(who, field(b, "comment_id"), b.value(u"like").toBool(), c.imageBase());
  });
  addAction(server, c, "/feed/favourite", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->favouriteFeed(who, field(b, "feed_id"), b.value(u"favourite").toBool(), c.imageBase());
  });
  addAction(server, c, "/feed/comment", [](const Context& c, const QString& who, const QJsonObject& b) {
    // The whole body goes to the store, which picks the fields itself, and the push is built from
    // the store's answer, not from what the client sent.
    const CommunityStore::Result result = c.store->comment(who, b, c.imageBase());
    c.pushed(result, [&](MessagingHub& hub, const QJsonObject& answer) {
      CommunityPushes::commentRecorded(hub, who, c.store->budgetKeyOf(who), answer);
    });
    return result;
  });
  addAction(server, c, "/feed/delete", [](const Context& c, const QString& who, const QJsonObject& b) {
    const QString feedId = field(b, "feed_id");
    // Asked before the post's comments go with it.
    const QStringList told = c.store->pushedAbout(feedId);
    const CommunityStore::Result result = c.store->deleteFeed(who, feedId, c.imageBase());
    // `told` was collected before it was known whether the deletion would succeed; pushed drops it
    // when the store answered a code.
    c.pushed(result, [&](MessagingHub& hub, const QJsonObject&) { CommunityPushes::feedDeleted(hub, told, feedId); });
    return result;
  });
  addAction(server, c, "/comment/delete", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->deleteComment(who, field(b, "comment_id"), c.imageBase());
  });
  addAction(server, c, "/feed/spam", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->reportFeed(who, field(b, "feed_id"));
  });
  addAction(server, c, "/comment/spam", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->reportComment(who, field(b, "comment_id"), c.imageBase());
  });
  // Takes the portrait's own body limit, while /feed/create below takes the general one of the
  // request gate.
  addPictureAction(server, c, "/user/update", UploadedPortrait::kMaxBodyBytes, [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->updateProfile(who, b, c.imageBase());
  });
  addPictureAction(server, c, "/feed/create", DevServerRequestGate::kMaxBodyBytes, [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->createFeed(who, b, c.imageBase());
  });
  addAction(server, c, "/feed/forward", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->forwardFeed(who, b, c.imageBase());
  });
}

// A user's profile, posts, album, following, fans and followed topics; follows, user reports, topic follows and
// share statistics.
void installPeople(DevServer& server, const Context& c) {
  using List = CommunityStore::Result (CommunityStore::*)(const QString&, const QString&, const QString&, qint64,
                                                          const QString&) const;
  // Makes a read from a store method that lists something of another user. The asker goes first
  // and the "uid" query item second; swapping them compiles, as both are strings. These methods
  // return a Result, not a Page, so they can answer a code of their own.
  const auto ofUser = [](List list) {
    return [list](const Context& c, const QString& who, const DevServerRequest& r) {
      return ((*c.store).*list)(who, r.queryItem("uid"), r.queryItem("cursor"), count(r), c.imageBase());
    };
  };
  addRead(server, c, "/user/profile", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return c.store->userProfile(who, r.queryItem("uid"), c.imageBase());
  });
  addRead(server, c, "/user/feeds", ofUser(&CommunityStore::userFeeds));
  // The same store method as /user/feeds, so both routes give the same answer, but a forced code
  // or a delay is looked up for each path separately.
  addRead(server, c, "/user/album", ofUser(&CommunityStore::userFeeds));
  addRead(server, c, "/user/following", ofUser(&CommunityStore::following));
  addRead(server, c, "/user/fans", ofUser(&CommunityStore::fans));
  addRead(server, c, "/user/topics", ofUser(&CommunityStore::followedTopics));
  addAction(server, c, "/user/follow", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->followUser(who, field(b, "uid"), b.value(u"follow").toBool(), c.imageBase());
  });
  addAction(server, c, "/user/spam", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->reportUser(who, field(b, "uid"));
  });
  addAction(server, c, "/topic/follow", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->followTopic(who, field(b, "topic_id"), b.value(u"follow").toBool(), c.imageBase());
  });
  addAction(server, c, "/feed/share", [](const Context& c, const QString& who, const QJsonObject& b) {
    return c.store->shareFeed(who, field(b, "feed_id"), field(b, "platform"));
  });
}

// Registered directly because the caller has no session yet and actionHandler would refuse it. The
// forced code and the body check are therefore repeated here.
void installLogin(DevServer& server, const Context& c) {
  server.addJsonRoute("POST", CommunityRoutes::basePath() + "/user/login", [c](const DevServerRequest& request) {
    if (const auto forced = c.store->forcedCode("/user/login")) return envelope(*forced);
    const QJsonValue body = request.json();
    if (!body.isObject()) return envelope(kBadRequest);
    const QString appToken = body.toObject().value(u"token").toString();
    // Stays empty when the account store does not know the token. The login still goes on to the
    // store, which receives the empty value and decides.
    const std::optional<qint64> appUser = c.accounts->userForToken(appToken);
    const QString appName = appUser ? c.accounts->nameOfUser(*appUser).value_or(QString()) : QString();
    const CommunityStore::Result result = c.store->login(body.toObject(), appUser, appName, c.imageBase());
    const QJsonValue* answer = std::get_if<QJsonValue>(&result);
    // Only a token the account set issued is kept beside the session: a platform login's token field is anything.
    if (answer && appUser) c.sessions->bind(answer->toObject().value(u"session_token").toString(), appToken);
    return envelope(result);
  });
}

// Administrator notices (read, sent with a push to each addressed user), the signed-in user's post lists and the
// logout that forgets the asker's session token.
void installNotices(DevServer& server, const Context& c) {
  using Unread = CommunityStore::Unread;
  addRead(server, c, "/me/notices", ownList(&CommunityStore::notices, &Unread::notices));
  addRead(server, c, "/me/feeds/mentioned", ownList(&CommunityStore::mentionFeeds, &Unread::mentions));
  addRead(server, c, "/me/favourites", ownList(&CommunityStore::favouriteFeeds));
  addRead(server, c, "/feeds/friends", ownList(&CommunityStore::friendsFeeds));
  // Open to guests, unlike the lists above it, which go through ownList.
  addRead(server, c, "/feeds/newest", [](const Context& c, const QString& who, const DevServerRequest& r) {
    return page(c.store->newestFeeds(who, r.queryItem("cursor"), count(r), c.imageBase()));
  });
  addAction(server, c, "/notice/send", [](const Context& c, const QString& who, const QJsonObject& b) {
    const CommunityStore::Result result = c.store->sendNotice(who, b, c.imageBase());
    c.pushed(result, [](MessagingHub& hub, const QJsonObject& answer) { CommunityPushes::noticeSent(hub, answer); });
    return result;
  });
  // Not an action, because it needs the token itself and not only the user behind it. No body is
  // read, and a missing token answers 10005 where actions answer 10003.
  server.addJsonRoute("POST", CommunityRoutes::basePath() + "/user/logout", [c](const DevServerRequest& request) {
    const QString token = QString::fromLatin1(request.header(CommunityRoutes::kTokenField));
    if (token.isEmpty() || !c.store->sessionUser(token)) return envelope(kInvalidSession);
    c.store->forgetSession(token);
    // The binding goes together with the session; otherwise a later end of the application token
    // would still name this session.
    c.sessions->forget(token);
    return envelope(QJsonValue(QJsonObject{}));
  });
}

void installImagesAndSwitch(DevServer& server, const Context& c) {
  // No token is looked at, so a picture address works where no header can be added. A missing
  // picture answers plain HTTP 404 instead of an envelope.
  server.addRoute("GET", CommunityRoutes::basePath() + "/image", [c](const DevServerRequest& request) {
    const QString name = request.queryItem("name");
    const std::optional<QByteArray> picture = c.store->image(name);
    if (!picture) return DevServerReply::error(404);
    // The type follows from the name alone: "a.jpg" is sent as image/jpeg, and any other ending,
    // such as that of "post1.png", as image/png.
    return DevServerReply::data(name.endsWith(QLatin1String(".jpg")) ? "image/jpeg" : "image/png", *picture);
  });
  // Everything below changes how other routes answer, so it exists only on a server started with
  // scripting.
  if (!server.scriptingEnabled()) return;
  server.addJsonRoute("POST", CommunityRoutes::basePath() + "/test/force", [c](const DevServerRequest& request) {
    const QJsonObject body = request.json().toObject();
    // "route" is the path without the "/community" prefix, for example "/feed/like", because that
    // is the string the handlers ask with. A missing code reads as 0.
    c.store->setForcedCode(body.value(u"route").toString(), body.value(u"code").toInt());
    return envelope(QJsonValue(QJsonObject{}));
  });
  server.addJsonRoute("POST", CommunityRoutes::basePath() + "/test/refuse-next", [c](const DevServerRequest& request) {
    const QJsonObject body = request.json().toObject();
    // Only actionHandler asks for such a refusal, so naming a read, the login or the logout here
    // has no effect on it.
    c.store->refuseNext(body.value(u"route").toString(), body.value(u"code").toInt());
    return envelope(QJsonValue(QJsonObject{}));
  });
}

}  // namespace

std::shared_ptr<CommunityStore> CommunityRoutes::install(DevServer& server,
                                                         const std::shared_ptr<AccountStore>& accounts) {
  // `sessions` is left to its default initializer, which makes the one binding table that all
  // copies of this Context share.
  const Context context{std::make_shared<CommunityStore>(accounts->budget()), accounts, &server};
  // Filled before any route is registered, so no request can meet a half-filled store.
  CommunitySample::fill(*context.store);
  // An application user's record shows the portrait the logins, comments and chat cards show of that user.
  context.store->setAccountPortraits([accounts = std::weak_ptr(accounts)](qint64 userId) {
    // Each store keeps a callback that reaches the other. Strong pointers in both would form a
    // cycle and keep the two alive for good, so each side holds a weak one and locks it per call.
    const auto store = accounts.lock();
    return store ? AccountRoutes::photoUrl(*store, userId, QString()) : QString();
  });
  // A session opened with an application token that a login, a password reset or a change ends is asked for again.
  accounts->onTokensEnded([weakStore = std::weak_ptr(context.store), sessions = context.sessions](
                              const AccountStore::TokenEnding& ending) {
    const auto store = weakStore.lock();
    // end runs even when the community store is gone, so the bindings are dropped in either case.
    for (const QString& session : sessions->end(ending))
      if (store) store->forgetSession(session);
  });
  installReads(server, context);
  installOwnReads(server, context);
  installActions(server, context);
  installLogin(server, context);
  installPeople(server, context);
  installNotices(server, context);
  installImagesAndSwitch(server, context);
  CommunityListSample::installSamplePage(server);
  // The caller shares the very store the routes work on, so changes made through this pointer show
  // in the next answers.
  return context.store;
}

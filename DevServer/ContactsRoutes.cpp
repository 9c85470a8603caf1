/*
 * Turns HTTP requests under the contacts base path into calls on a ContactsStore and wraps the
 * results in the client's code and result form. Installer builds the store, ties its sessions to
 * messaging tokens and registers the routes, then goes away; the handlers live on with their own
 * captured pointers. A signed-in request passes from the cookie to a user id, then to its handler,
 * and out again through contactsReply. Friend requests take one step more: once the store has kept
 * them, deliver hands them to the messaging hub. The application's own add-friend path skips the
 * cookie and checks the login token instead.
 */
#include "ContactsRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "MessagingHub.h"
#include "ReservedNames.h"
#include "TokenBoundSessions.h"

#include <QJsonDocument>
#include <QMap>

namespace {

const QByteArray kCookieName = "contacts_session";

// A POST is read from its form body alone and other methods from the query, so a parameter put in
// the URL of a POST is not seen.
QString field(const DevServerRequest& request, const QString& name) {
  return request.method == u"POST" ? request.formFields().value(name) : request.queryItem(name);
}

// Browsers send all cookies in one header parted by "; ", so each piece is trimmed before it is
// compared. Without a match the result is an empty string, which the caller looks up like any
// other cookie value.
QString sessionCookie(const DevServerRequest& request) {
  for (const QByteArray& pair : request.header("Cookie").split(';')) {
    const QByteArray trimmed = pair.trimmed();
    // The '=' belongs to the prefix, so a cookie whose name merely begins the same way, such as
    // "contacts_session2=x", does not match. The value starts one character past the name for the
    // same reason.
    if (trimmed.startsWith(QByteArray(kCookieName + '='))) return QString::fromLatin1(trimmed.mid(kCookieName.size() + 1));
  }
  return {};
}

// An undefined result leaves the "result" key out, while a null one is written as "result":null.
// The two are different to a client, so a handler that means "no value" must choose between them.
DevServerReply contactsReply(const QString& code, const QJsonValue& result = QJsonValue::Undefined) {
  QJsonObject object{{QStringLiteral("code"), code}};
  if (!result.isUndefined()) object.insert(QStringLiteral("result"), result);
  return DevServerReply::data("text/html", QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The path confines the cookie to the contacts routes, so it has to stay in step with basePath().
// HttpOnly keeps page scripts from reading it.
DevServerReply withSession(DevServerReply reply, const QString& session) {
  return reply.withHeader("Set-Cookie", kCookieName + '=' + session.toLatin1() + "; Path=/contacts; HttpOnly");
}

// What a handler of a signed-in request answers with: the user and the server root for portraits.
struct Caller {
  QString userId;
  QString root;
};
using SignedInHandler = std::function<DevServerReply(const DevServerRequest& request, const Caller& caller)>;

// Group cards are stored with portrait paths relative to the server, since the root is known only
// per request. A path like "/messaging/portrait/1104.png" gets the root put in front; a portrait
// with another beginning, or none, is left alone. An object comes back as an object, and an array
// as an array of the same length.
QJsonValue rooted(QJsonValue cards, const QString& root) {
  auto fix = [&root](QJsonObject card) {
    const QString portrait = card.value(u"portrait").toString();
    if (portrait.startsWith(u'/')) card.insert(QStringLiteral("portrait"), QString(root + portrait));
    return card;
  };
  if (cards.isObject()) return fix(cards.toObject());
  QJsonArray list;
  for (const QJsonValue& card : cards.toArray()) list.append(fix(card.toObject()));
  return list;
}

// A request's notice waits once for its receiver: a repeat replaces the notice still held, and tells nobody
// who was told already.
void deliver(const std::weak_ptr<MessagingHub>& weakHub, const QString& from, const QString& to,
             const ContactsStore::Requested& requested) {
  // If the hub is gone the notice is dropped, but the request stays recorded in the store. Callers
  // must have checked kept() first, because nothing here looks at refused outcomes.
  const auto hub = weakHub.lock();
  if (!hub) return;
  const bool repeated = requested.outcome == ContactsStore::Requested::Outcome::Repeated;
  hub->deliverContactRequest(from, to, requested.message, repeated);
}

// Lives only for the length of install(), so the handlers it registers capture copies of its
// pointers and not the object itself. Capturing "this" in a route would leave it dangling as soon
// as the first request came in.
class Installer {
public:
  Installer(DevServer& server, std::shared_ptr<AccountStore> accounts, std::shared_ptr<MessagingHub> hub)
      : server_(server), accounts_(std::move(accounts)), hub_(hub) {
    std::weak_ptr<MessagingHub> weakHub = hub;
    // The store asks the hub about group membership through this callback, which holds the hub
    // weakly and so does not prolong its life. Once the hub is gone, nobody counts as a member of
    // any group.
    store_ = std::make_shared<ContactsStore>(accounts_, [weakHub](const QString& groupId, const QString& userId) {
      const auto held = weakHub.lock();
      return held && held->isGroupMember(groupId, userId);
    });
    // A cookie signed in with a messaging token that a login, a password reset or a change ends signs in again.
    accounts_->onTokensEnded([weakStore = std::weak_ptr(store_), sessions = sessions_](
                                 const AccountStore::TokenEnding& ending) {
      const auto store = weakStore.lock();
      for (const QString& session : sessions->end(ending))
        if (store) store->closeSession(session);
    });
  }

  std::shared_ptr<ContactsStore> installAll() {
    installSession();
    installUsers();
    installFriends();
    installGroups();
    installContentServerRequest();
    return store_;
  }

private:
  // Wraps a handler so that it runs only for a known session and receives the user id that the
  // session belongs to. Handlers therefore take the acting user from the caller argument and not
  // from a request field.
  void signedIn(const QString& method, const QString& path, SignedInHandler handler) {
    std::weak_ptr<ContactsStore> weakStore = store_;
    // The route is registered on this same server, which is why a plain pointer is enough for
    // asking the root URL at the time of the request.
    DevServer* server = &server_;
    server_.addRoute(method, ContactsRoutes::basePath() + path,
                     [weakStore, server, method, handler](const DevServerRequest& request) {
                       const auto store = weakStore.lock();
                       const QString session = sessionCookie(request);
                       const auto user = store ? store->userOfSession(session) : std::nullopt;
                       if (!user) return contactsReply(QStringLiteral("403"), QStringLiteral("not signed in"));
                       DevServerReply reply = handler(request, {*user, server->rootUrl()});
                       // The cookie is set again with the same value on any POST that reached its
                       // handler, including one the handler refused with 400 or 403. The "not
                       // signed in" reply above leaves without it.
                       return method == u"POST" ? withSession(std::move(reply), session) : reply;
                     });
  }

  void installSession() {
    std::weak_ptr<ContactsStore> weakStore = store_;
    std::weak_ptr<AccountStore> weakAccounts = accounts_;
    server_.addRoute("POST", ContactsRoutes::basePath() + "email_login_token",
                     [weakStore, weakAccounts, sessions = sessions_](const DevServerRequest& request) {
                       const auto store = weakStore.lock();
                       const auto accounts = weakAccounts.lock();
                       const QString userId = field(request, QStringLiteral("email"));
                       // The token decides who is signing in, and the claimed id must then equal
                       // that owner's number written in plain decimal: for owner 7, "7" passes and
                       // "07" does not. An unknown token and a foreign id get the same answer.
                       const auto owner = accounts ? accounts->userForToken(field(request, QStringLiteral("password")))
                                                   : std::nullopt;
                       if (!store || !owner || QString::number(*owner) != userId)
                         return contactsReply(QStringLiteral("401"), QStringLiteral("wrong user or token"));
                       const QString session = store->openSession(userId);
                       // Binding the cookie to the token is what lets the onTokensEnded callback
                       // find and close this session later; an unbound session would outlive its
                       // token.
                       sessions->bind(session, field(request, QStringLiteral("password")));
                       return withSession(contactsReply(QStringLiteral("200"), QJsonObject{{QStringLiteral("id"), userId}}),
                                          session);
                     });
    server_.addRoute("POST", ContactsRoutes::basePath() + "reg", [](const DevServerRequest&) {
      return contactsReply(QStringLiteral("403"), QStringLiteral("accounts are registered in the application"));
    });
    signedIn("GET", "token", [](const DevServerRequest&, const Caller& caller) {
      return contactsReply(QStringLiteral("200"), QJsonObject{{QStringLiteral("userId"), caller.userId}});
    });
  }

  void installUsers() {
    auto store = store_;
    signedIn("GET", "profile", [store](const DevServerRequest& request, const Caller& caller) {
      const auto card = store->userCard(field(request, QStringLiteral("id")), caller.root);
      return card ? contactsReply(QStringLiteral("200"), *card) : contactsReply(QStringLiteral("404"), QStringLiteral("no such user"));
    });
    // The new name is kept in the contacts store, where it takes precedence over the account's
    // name.
    signedIn("POST", "update_profile", [store](const DevServerRequest& request, const Caller& caller) {
      const QString name = field(request, QStringLiteral("username")).trimmed();
      if (name.isEmpty()) return contactsReply(QStringLiteral("400"), QStringLiteral("empty name"));
      if (!store->rename(caller.userId, name))
        return contactsReply(QStringLiteral("400"), QStringLiteral("name refused"));
      // The card can be dereferenced because rename has just stored a name for this user, and
      // userCard comes back empty only for a user without one.
      return contactsReply(QStringLiteral("200"), *store->userCard(caller.userId, caller.root));
    });
    signedIn("GET", "seach_name", [store](const DevServerRequest& request, const Caller& caller) {
      const QString wanted = field(request, QStringLiteral("username"));
      QJsonArray found;
      // The search runs over the fixed list from knownUserIds, leaving out the caller, and
      // compares names as they stand after any rename.
      for (const QString& userId : store->knownUserIds()) {
        const auto card = userId == caller.userId ? std::nullopt : store->userCard(userId, caller.root);
        if (card && card->value(u"username").toString().contains(wanted, Qt::CaseInsensitive)) found.append(*card);
      }
      return contactsReply(QStringLiteral("200"), found);
    });
    signedIn("GET", "seach_email", [store](const DevServerRequest& request, const Caller& caller) {
      const QString email = field(request, QStringLiteral("email"));
      // Takes what stands before the first '@' as the user id, the reverse of how friendEntries
      // builds the address. A hit is a single object and a miss an empty array, both with code
      // 200, so the client tells them apart by the type of the result.
      const QString userId = email.section(u'@', 0, 0);
      const auto card = email.endsWith(QStringLiteral("@vorla.example")) ? store->userCard(userId, caller.root)
                                                                          : std::nullopt;
      return card ? contactsReply(QStringLiteral("200"), *card) : contactsReply(QStringLiteral("200"), QJsonArray());
    });
  }

  void installFriends() {
    auto store = store_;
    auto friends = [store](const DevServerRequest&, const Caller& caller) {
      return contactsReply(QStringLiteral("200"), store->friendEntries(caller.userId, caller.root));
    };
    signedIn("GET", "friends", friends);
    signedIn("GET", "get_friend", friends);
    std::weak_ptr<MessagingHub> weakHub = hub_;
    signedIn("POST", "request_friend", [store, weakHub](const DevServerRequest& request, const Caller& caller) {
      const QString target = field(request, QStringLiteral("id"));
      const QString message = field(request, QStringLiteral("message"));
      // Three kinds of answer follow: an unknown user gives 400, another refusal gives 403, and a
      // kept request is passed to the hub. A repeat gets the same "requested" reply as a new
      // request.
      const ContactsStore::Requested requested = store->requestFriend(caller.userId, target, message);
      if (requested.outcome == ContactsStore::Requested::Outcome::UnknownUser)
        return contactsReply(QStringLiteral("400"), QStringLiteral("no such user"));
      if (!requested.kept()) return contactsReply(QStringLiteral("403"), QStringLiteral("over the user's budget"));
      deliver(weakHub, caller.userId, target, requested);
      return contactsReply(QStringLiteral("200"), QStringLiteral("requested"));
    });
    signedIn("POST", "process_request_friend", [store](const DevServerRequest& request, const Caller& caller) {
      using Answered = ContactsStore::Answered;
      // Only "1" accepts; any other value, or a missing field, declines the request.
      const bool accept = field(request, QStringLiteral("is_access")) == u"1";
      const Answered answered = store->processRequest(caller.userId, field(request, QStringLiteral("id")), accept);
      if (answered == Answered::OverBudget)
        return contactsReply(QStringLiteral("403"), QStringLiteral("over the user's budget"));
      const bool done = answered == Answered::Done;
      // With code 200 the result is the decision itself, so a declined request answers false and
      // is still a success. When no request was waiting the code is 404 and the result null.
      return contactsReply(done ? QStringLiteral("200") : QStringLiteral("404"), done ? QJsonValue(accept) : QJsonValue());
    });
    signedIn("POST", "delete_friend", [store](const DevServerRequest& request, const Caller& caller) {
      // The outcome tells whether the caller's own list held the friend, although the store clears
      // both sides.
      const bool removed = store->deleteFriend(caller.userId, field(request, QStringLiteral("id")));
      return contactsReply(removed ? QStringLiteral("200") : QStringLiteral("404"), removed);
    });
  }

  void installGroups() {
    auto store = store_;
    signedIn("GET", "get_all_group", [store](const DevServerRequest&, const Caller& caller) {
      return contactsReply(QStringLiteral("200"), rooted(store->groupCards(), caller.root));
    });
    signedIn("GET", "get_my_group", [store](const DevServerRequest&, const Caller& caller) {
      return contactsReply(QStringLiteral("200"), rooted(store->groupCards(caller.userId), caller.root));
    });
    signedIn("GET", "get_group", [store](const DevServerRequest& request, const Caller& caller) {
      const auto card = store->groupCard(field(request, QStringLiteral("id")));
      return card ? contactsReply(QStringLiteral("200"), rooted(*card, caller.root))
                  : contactsReply(QStringLiteral("404"), QStringLiteral("no such group"));
    });
    // Serves both joining and leaving: each answers only whether the group exists. Membership is
    // the hub's, read through the store's callback, and is not changed here.
    auto exists = [store](const DevServerRequest& request, const Caller&) {
      const bool found = store->groupCard(field(request, QStringLiteral("id"))).has_value();
      return contactsReply(found ? QStringLiteral("200") : QStringLiteral("404"), found);
    };
    signedIn("GET", "join_group", exists);
    signedIn("GET", "quit_group", exists);
    signedIn("POST", "create_group", [store](const DevServerRequest& request, const Caller& caller) {
      // The name is trimmed before its length is measured, so blanks around it do not count
      // towards the limit. The checks run from cheap to costly, and createGroup, which takes up
      // budget, comes last.
      const QString name = field(request, QStringLiteral("name")).trimmed();
      if (name.isEmpty()) return contactsReply(QStringLiteral("400"), QStringLiteral("empty name"));
      if (name.size() > ContactsStore::kMaxGroupNameLength)
        return contactsReply(QStringLiteral("400"), QStringLiteral("name too long"));
      if (ReservedNames::refuses(name)) return contactsReply(QStringLiteral("400"), QStringLiteral("name refused"));
      const auto created = store->createGroup(caller.userId, name);
      // The store gives back the same empty result for the cap on groups and for a spent budget,
      // hence one message for both.
      if (!created) return contactsReply(QStringLiteral("403"), QStringLiteral("too many groups or over the budget"));
      return contactsReply(QStringLiteral("200"), QJsonObject{{QStringLiteral("id"), *created}});
    });
    signedIn("POST", "update_group", [store](const DevServerRequest& request, const Caller& caller) {
      using Update = ContactsStore::GroupUpdate;
      const QString name = field(request, QStringLiteral("name"));
      const QString introduce = field(request, QStringLiteral("introduce"));
      // The introduction shares its length limit with the message of a friend request.
      if (name.size() > ContactsStore::kMaxGroupNameLength || introduce.size() > ContactsStore::kMaxRequestMessage)
        return contactsReply(QStringLiteral("400"), QStringLiteral("name or introduction too long"));
      if (ReservedNames::refuses(name)) return contactsReply(QStringLiteral("400"), QStringLiteral("name refused"));
      const Update update = store->updateGroup(caller.userId, field(request, QStringLiteral("id")), name, introduce);
      if (update == Update::NotCreator) return contactsReply(QStringLiteral("403"), QStringLiteral("not the creator"));
      if (update == Update::OverBudget)
        return contactsReply(QStringLiteral("403"), QStringLiteral("over the user's budget"));
      const bool updated = update == Update::Updated;
      // What remains here is either an update or an unknown group, since the two refusals with 403
      // have already returned.
      return contactsReply(updated ? QStringLiteral("200") : QStringLiteral("404"), updated);
    });
  }

  // The application's own add-friend request: one form field holding JSON, sent by the user whose login token
  // the request carries (its "fromUserId" must name that user).
  void installContentServerRequest() {
    auto store = store_;
    std::weak_ptr<MessagingHub> weakHub = hub_;
    std::weak_ptr<AccountStore> weakAccounts = accounts_;
    server_.addJsonRoute("POST", DevServer::longBasePath() + "/thirdPart/user/addFriends",
                         [store, weakHub, weakAccounts](const DevServerRequest& request) {
                           // Text that is not a JSON object parses to an empty object, so the ids
                           // come out empty and the request ends in the ordinary refusal.
                           const QJsonObject asked =
                               QJsonDocument::fromJson(request.formFields().value(QStringLiteral("addFriendsStr")).toUtf8())
                                   .object();
                           const QString from = asked.value(u"fromUserId").toString();
                           const QString to = asked.value(u"toUserId").toString();
                           const QString content = asked.value(u"content").toString();
                           const auto accounts = weakAccounts.lock();
                           const auto sender = accounts ? AccountRoutes::caller(request, *accounts) : std::nullopt;
                           const bool own = sender && QString::number(*sender) == from;
                           // The && keeps the lambda from running unless the sender is who the
                           // request says, so a foreign "fromUserId" records nothing and charges
                           // nobody.
                           const bool recorded = own && [&] {
                             const ContactsStore::Requested requested = store->requestFriend(from, to, content);
                             if (requested.kept()) deliver(weakHub, from, to, requested);
                             return requested.kept();
                           }();
                           // The reply has just two values: 1 for a new or repeated request, and 0
                           // for every refusal, whatever its reason.
                           return DevServerReply(QJsonObject{{QStringLiteral("addFriendsResult"), recorded ? 1 : 0}});
                         });
  }

  DevServer& server_;
  std::shared_ptr<AccountStore> accounts_;
  std::shared_ptr<MessagingHub> hub_;
  std::shared_ptr<ContactsStore> store_;
  // Each cookie, by the messaging token it signed in with.
  std::shared_ptr<TokenBoundSessions> sessions_ = std::make_shared<TokenBoundSessions>();
};

}  // namespace

QString ContactsRoutes::basePath() { return QStringLiteral("/contacts/"); }

// The returned store is shared with the registered handlers, so it lives on in them even if the
// caller drops the result.
std::shared_ptr<ContactsStore> ContactsRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts,
                                                       const std::shared_ptr<MessagingHub>& hub) {
  return Installer(server, accounts, hub).installAll();
}

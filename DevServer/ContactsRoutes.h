#pragma once
// The contacts server under "/contacts/": the nineteen paths of the chat's contacts client, replies labelled
// "text/html" (the peer's convention) holding "code" ("200" on success) and "result". A session starts at
// "email_login_token" with a messaging user id as "email" and that user's messaging token as "password" (checked
// against the account set); its cookie "contacts_session" is set again by every POST reply, and every other path
// answers "code" "403" without it. A friend request ("request_friend", or the content server's
// "/thirdPart/user/addFriends" under the long base) is recorded and the hub delivers a contact notification to the
// target. Unknown users and requests to oneself are refused.

#include <QString>
#include <memory>

class AccountStore;
class ContactsStore;
class DevServer;
class MessagingHub;

class ContactsRoutes {
public:
  ContactsRoutes() = delete;

  static QString basePath();
  static std::shared_ptr<ContactsStore> install(DevServer& server, const std::shared_ptr<AccountStore>& accounts,
                                                const std::shared_ptr<MessagingHub>& hub);
};

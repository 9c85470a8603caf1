#pragma once
// The messaging side of the content server's HTTP routes: the user look-up the application makes for chat
// names ("/thirdPart/user/getUserInfo/%d" under the long base: "code" 1 with "userName" and "userPhoto" for a
// user of the account set, "code" 0 otherwise), the sample users' drawn portraits (SamplePortraits), and, on a
// server started with scripting, the test routes that script the hub (POST "/messaging/test/force", "/messaging/test/delay", "/messaging/test/drop",
// "/messaging/test/push").

#include <memory>

class AccountStore;
class DevServer;
class MessagingHub;

class MessagingRoutes {
public:
  MessagingRoutes() = delete;

  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts,
                      const std::shared_ptr<MessagingHub>& hub);
};

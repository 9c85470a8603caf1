#pragma once
// The community service of the content server: HTTP/JSON routes under "/community" over a CommunityStore (see
// docs/CommunityService.md for routes, parameters, answers and codes). Who asks comes from the session token in
// the "X-Community-Token" header field, never from a field of the request; an unknown token answers 10005. Ids
// travel as query values or JSON body fields. On a server started with scripting, "POST /community/test/force" is
// the switch that makes one route answer a given code.

#include <QByteArray>
#include <QString>
#include <memory>

class AccountStore;
class CommunityStore;
class DevServer;

class CommunityRoutes {
public:
  CommunityRoutes() = delete;

  static QString basePath() { return QStringLiteral("/community"); }
  // The header field of the session token.
  static inline const QByteArray kTokenField = "X-Community-Token";

  static std::shared_ptr<CommunityStore> install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);
};

#pragma once
// Sample content of the subscription screen: POST <long base>/subscri/changeUserFocus/<userId> with the body
// {"updateFocusStr": [[ids], [ids], [ids], [ids]]} (subject, ability, planning, interest) replaces that user's
// subscriptions, which the next login reply carries as "userFocusId". An unknown user answers 404, a body that is
// not four lists of ids of the category tree 400 (an id listed twice is kept once); an accepted change answers
// {"changeResult": 1}.

#include <QJsonValue>
#include <QList>
#include <memory>
#include <optional>

class AccountStore;
class DevServer;

class SubscriptionRoutes {
public:
  SubscriptionRoutes() = delete;

  static void install(DevServer& server, std::shared_ptr<AccountStore> accounts);

  // The four groups of ids a request body names; nothing when it is not exactly that.
  static std::optional<QList<QList<qint64>>> focusGroups(const QJsonValue& body);
};

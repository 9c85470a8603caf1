#pragma once
// The community kit's transport: GET and POST of the service's JSON routes under CommunityKit::serviceBaseURL(),
// with the session token in the "X-Community-Token" header field (never in a URL or a log). Every answer has the
// form {"err_code", "err_msg", "data"}; the callback gets "data" or an error, once, on the main run loop, after the
// call returned. A 70017 answer posts "kTaviCommunityInvalidErrorNotification" and logs the session out, as does
// 10005 (the service no longer knows the token). Network failures keep their NSURLErrorDomain errors.

#include "Foundation/NSError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class CommunityService {
public:
  using Answer = std::function<void(const QJsonValue& data, const NSError& error)>;

  static inline const QString kTokenHeaderField = QStringLiteral("X-Community-Token");

  CommunityService() = delete;

  // `query` values are escaped into the URL's query.
  static void get(const QString& route, const QJsonObject& query, Answer answer);
  static void post(const QString& route, const QJsonObject& body, Answer answer);
  // A GET of a list page whose "items" past the first `keep` are dropped before the answer is read
  // (CommunityPageText): a page of any length costs what its list can take.
  static void getPage(const QString& route, const QJsonObject& query, qsizetype keep, Answer answer);
  // Answers `error` on the main run loop without sending anything.
  static void refuse(const NSError& error, Answer answer);

  // The error of an answer's envelope (null for err_code 0), or of a reply that is no envelope.
  static NSError envelopeError(const QJsonValue& reply);

private:
  static void send(bool isPost, const QString& route, const QJsonObject& parameters, std::optional<qsizetype> keep,
                   Answer answer);
  // `sentToken`: the session token the request carried. A refused token that a login has replaced since is no
  // longer the session's, and its refusal ends nothing; one that is ends the session, not a login on its way.
  static void handleError(const NSError& error, const QString& sentToken);
};

/*
 * Sends the kit's requests and turns each reply into data or an error. The GET, page and POST
 * calls all lead to send, which waits for a pending session token, sets up a client and wraps the
 * caller's answer in a success and a failure handler. The success handler reads the envelope and
 * passes its error to handleError, which may end the session, before the caller hears it. A
 * refusal uses the same callback through the run loop, without a request.
 */
#include "Kits/CommunityService.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityPageText.h"
#include "Kits/CommunitySession.h"
#include "Network/HTTPClient.h"
#include "Network/HTTPResponse.h"

#include <optional>

namespace {

// The client hands the body over unread; it is cut to the entries a list keeps and then read as the client reads
// JSON, with the same checks and errors.
void readCutPages(HTTPClient& client, qsizetype keep, HTTPClient::Success& success,
                  const HTTPClient::Failure& failure) {
  client.setResponseSerialization(HTTPClient::ResponseSerialization::Raw);
  // The old handler moves into the capture before the new one takes its place in the same
  // variable, so the new one wraps the old. The failure handler is copied, because send still
  // hands its own to the client. The content types travel along, since the JSON check now happens
  // here and not in the client.
  success = [types = client.acceptableContentTypes(), keep, read = std::move(success), failure](
                const QJsonValue&, const HTTPResponse& whole) {
    // The cut reply keeps the status and header fields of the whole one, so the check judges what
    // the service really sent.
    const HTTPResponse cut(whole.URL(), whole.statusCode(), whole.allHeaderFields(),
                           CommunityPageText::cut(whole.data(), keep));
    QJsonValue reply;
    const std::optional<NSError> error =
        HTTPClient::validateResponse(cut, HTTPClient::ResponseSerialization::JSON, types, &reply);
    if (error) {
      failure(*error, cut);
    } else {
      read(reply, cut);
    }
  };
}

}  // namespace

void CommunityService::get(const QString& route, const QJsonObject& query, Answer answer) {
  send(false, route, query, std::nullopt, std::move(answer));
}

void CommunityService::getPage(const QString& route, const QJsonObject& query, qsizetype keep, Answer answer) {
  send(false, route, query, keep, std::move(answer));
}

void CommunityService::post(const QString& route, const QJsonObject& body, Answer answer) {
  send(true, route, body, std::nullopt, std::move(answer));
}

void CommunityService::refuse(const NSError& error, Answer answer) {
  RunLoop::main().post([error, answer = std::move(answer)] {
    if (answer) answer({}, error);
  });
}

NSError CommunityService::envelopeError(const QJsonValue& reply) {
  if (!reply.isObject())
    return NSError::withDescription(NSURLErrorDomain, NSURLErrorCannotParseResponse,
                                    QStringLiteral("community answer is no object"));
  const QJsonObject envelope = reply.toObject();
  // For example, err_code 10007 becomes an error with code 10007 in CommunityErrorDomain, with
  // err_msg as its description.
  const int code = jsonInt(envelope, u"err_code");
  if (code == 0) return {};
  return NSError::withDescription(CommunityErrorDomain, code, jsonString(envelope, u"err_msg"));
}

void CommunityService::send(bool isPost, const QString& route, const QJsonObject& parameters,
                            std::optional<qsizetype> keep, Answer answer) {
  auto& session = CommunitySession::sharedSession();
  if (session.tokenPending_) {
    // The whole call is repeated later, so the base URL and the token are read at that time. Route
    // and parameters are captured by value, because the caller's references may be gone by then.
    session.whenTokenKnown([isPost, route, parameters, keep, answer = std::move(answer)] {
      send(isPost, route, parameters, keep, answer);
    });
    return;
  }
  const QUrl base = CommunityKit::serviceBaseURL();
  if (!base.isValid() || base.isEmpty()) {
    refuse(NSError::withDescription(NSURLErrorDomain, NSURLErrorBadURL, QStringLiteral("no community service")),
           std::move(answer));
    return;
  }
  auto client = HTTPClient::manager();
  // The request keeps its own copy of the token: a login may replace the session's before the
  // answer comes, and handleError compares the two.
  const QString token = CommunitySession::sharedSession().sessionToken_;
  if (!token.isEmpty()) client->setValue(token, kTokenHeaderField);
  const QString url = base.toString() + route;
  // Both handlers hold the same Answer, so copying a handler does not copy what the caller
  // captured.
  auto shared = std::make_shared<Answer>(std::move(answer));
  HTTPClient::Success success = [route, shared, token](const QJsonValue& reply, const HTTPResponse&) {
    const NSError error = envelopeError(reply);
    // This runs before the caller's answer, so a callback that looks at the session already sees
    // it ended.
    if (!error.isNull()) handleError(error, token);
    if (CommunityKit::logEnabled() && !error.isNull())
      CommunityKit::log(QStringLiteral("Community: %1 answered %2").arg(route).arg(error.code()));
    if (*shared) (*shared)(error.isNull() ? reply.toObject().value(u"data") : QJsonValue(), error);
  };
  // A failure here never reaches handleError, so a lost connection leaves the login as it is.
  HTTPClient::Failure failure = [route, shared](const NSError& error, const HTTPResponse&) {
    if (CommunityKit::logEnabled()) CommunityKit::log(QStringLiteral("Community: %1 failed").arg(route));
    if (*shared) (*shared)({}, error);
  };
  // This must come before the handlers are moved into the request, as it replaces one and copies
  // the other.
  if (keep) readCutPages(*client, *keep, success, failure);
  if (isPost) {
    client->setRequestSerialization(HTTPClient::RequestSerialization::JSON);
    client->POST(url, parameters, std::move(success), std::move(failure));
  } else {
    client->GET(url, parameters.isEmpty() ? std::nullopt : std::optional<QJsonObject>(parameters), std::move(success),
                std::move(failure));
  }
}

void CommunityService::handleError(const NSError& error, const QString& sentToken) {
  auto& session = CommunitySession::sharedSession();
  // A closed community logs out whichever token was sent, and the notification follows the logout,
  // so its observers find no login. A refused token counts only while it is still the session's:
  // if a request went out with A and a login has since set B, the refusal of A leaves B alone.
  if (CommunityError::is(error, CommunityErrorCode::CommunityClosed)) {
    session.logout();
    NotificationCenter::defaultCenter().postNotificationName(CommunityActions::kTaviCommunityInvalidErrorNotification);
  } else if (CommunityError::is(error, CommunityErrorCode::InvalidSession) && sentToken == session.sessionToken_) {
    // The login that follows the application's new token may be on its way with the session's next token.
    session.endSession();
  }
}

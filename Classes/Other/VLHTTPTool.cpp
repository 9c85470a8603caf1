#include "VLHTTPTool.h"

#include "VLSessionFiles.h"

#include "Network/HTTPClient.h"

namespace {

std::shared_ptr<HTTPClient> makeClient(const QString& userToken) {
  auto client = HTTPClient::manager();
  client->setRequestSerialization(HTTPClient::RequestSerialization::JSON);
  client->setResponseSerialization(HTTPClient::ResponseSerialization::JSON);
  client->setAcceptableContentTypes(VLHTTPTool::acceptableContentTypes());
  client->setValue(userToken, VLHTTPTool::userTokenField());
  return client;
}

}  // namespace

QSet<QString> VLHTTPTool::acceptableContentTypes() {
  return {"application/json", "text/json", "text/javascript", "text/html", "text/plain"};
}

void VLHTTPTool::attachUserToken(HTTPClient& client) { client.setValue(VLSessionFiles::userToken(), userTokenField()); }

void VLHTTPTool::getRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                      Completion completionHandr, Failure error) {
  VLSessionFiles::withUserToken([=](const QString& userToken) {
    send(Method::Get, urlStr, parameters, userToken, true, completionHandr, error);
  });
}

void VLHTTPTool::postRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                       Completion completionHandr, Failure error) {
  VLSessionFiles::withUserToken([=](const QString& userToken) {
    send(Method::Post, urlStr, parameters, userToken, true, completionHandr, error);
  });
}

void VLHTTPTool::postLoginWithUrlStr(const QString& urlStr, const QJsonObject& parameters, Completion completionHandr,
                                     Failure error) {
  send(Method::Post, urlStr, parameters, QString(), false, std::move(completionHandr), std::move(error));
}

bool VLHTTPTool::refusedAnEndedToken(const HTTPResponse& response, const QString& sentToken) {
  if (response.statusCode() != 403) return false;
  const QString current = VLSessionFiles::userToken();
  return !current.isEmpty() && current != sentToken;
}

void VLHTTPTool::send(Method method, const QString& urlStr, const std::optional<QJsonObject>& parameters,
                      const QString& userToken, bool mayRetry, Completion completionHandr, Failure error) {
  auto succeeded = [completionHandr](const QJsonValue& reply, const HTTPResponse&) { completionHandr(reply); };
  auto failed = [=](const NSError& failure, const HTTPResponse& response) {
    if (mayRetry && refusedAnEndedToken(response, userToken)) {
      send(method, urlStr, parameters, VLSessionFiles::userToken(), false, completionHandr, error);
      return;
    }
    // Every request ends in exactly one block: a failure without an error object still reaches this one.
    error(failure.isNull() ? NSError::withDescription(NSURLErrorDomain, NSURLErrorUnknown, QString()) : failure);
  };
  const auto client = makeClient(userToken);
  if (method == Method::Get) client->GET(urlStr, parameters, std::move(succeeded), std::move(failed));
  else client->POST(urlStr, parameters, std::move(succeeded), std::move(failed));
}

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
    makeClient(userToken)->GET(
        urlStr, parameters,
        [completionHandr](const QJsonValue& reply, const HTTPResponse&) { completionHandr(reply); },
        [error](const NSError& failure, const HTTPResponse&) { error(failure); });
  });
}

void VLHTTPTool::postRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                       Completion completionHandr, Failure error) {
  VLSessionFiles::withUserToken([=](const QString& userToken) {
    makeClient(userToken)->POST(
        urlStr, parameters,
        [completionHandr](const QJsonValue& reply, const HTTPResponse&) { completionHandr(reply); },
        [error](const NSError& failure, const HTTPResponse&) {
          // Every request ends in exactly one block: a failure without an error object still reaches this one.
          error(failure.isNull() ? NSError::withDescription(NSURLErrorDomain, NSURLErrorUnknown, QString()) : failure);
        });
  });
}

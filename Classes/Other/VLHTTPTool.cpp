/*
 * Turns each call into one JSON request and routes its outcome to the completion or the failure
 * block. Ordinary GET and POST calls pass through send, which waits for the saved login's token
 * before request issues them, while a login calls request directly. The two functions can loop: on
 * a 403, request may go back to send, which it does with the retry switched off.
 */
#include "VLHTTPTool.h"

#include "VLSessionFiles.h"

#include "Network/HTTPClient.h"

namespace {

std::shared_ptr<HTTPClient> makeClient() {
  auto client = HTTPClient::manager();
  client->setRequestSerialization(HTTPClient::RequestSerialization::JSON);
  client->setResponseSerialization(HTTPClient::ResponseSerialization::JSON);
  client->setAcceptableContentTypes(VLHTTPTool::acceptableContentTypes());
  return client;
}

// Every request ends in exactly one block: a failure without an error object still reaches this one.
NSError orUnknown(const NSError& failure) {
  // A null error becomes NSURLErrorUnknown with an empty description, so the failure block gets an
  // error it can test, for instance after a 403 that carried no error object.
  return failure.isNull() ? NSError::withDescription(NSURLErrorDomain, NSURLErrorUnknown, QString()) : failure;
}

}  // namespace

QSet<QString> VLHTTPTool::acceptableContentTypes() {
  return {"application/json", "text/json", "text/javascript", "text/html", "text/plain"};
}

void VLHTTPTool::sendWithUserToken(const std::shared_ptr<HTTPClient>& client,
                                   std::function<void(HTTPClient& client, const QString& token)> send) {
  // The token may arrive after this function has returned, so the block holds its own reference to
  // the client until then.
  VLSessionFiles::withUserToken([client, send = std::move(send)](const QString& token) {
    client->setValue(token, userTokenField());
    send(*client, token);
  });
}

void VLHTTPTool::getRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                      Completion completionHandr, Failure error) {
  send(Method::Get, urlStr, parameters, true, std::move(completionHandr), std::move(error));
}

void VLHTTPTool::postRequestWithUrlStr(const QString& urlStr, const std::optional<QJsonObject>& parameters,
                                       Completion completionHandr, Failure error) {
  send(Method::Post, urlStr, parameters, true, std::move(completionHandr), std::move(error));
}

void VLHTTPTool::postLoginWithUrlStr(const QString& urlStr, const QJsonObject& parameters, Completion completionHandr,
                                     Failure error, const QString& presentedToken) {
  auto client = makeClient();
  if (!presentedToken.isEmpty()) client->setValue(presentedToken, userTokenField());
  // Retry is off: a 403 here is the answer to the login itself and goes straight to the failure
  // block.
  request(Method::Post, *client, urlStr, parameters, presentedToken, false, std::move(completionHandr),
          std::move(error));
}

void VLHTTPTool::send(Method method, const QString& urlStr, const std::optional<QJsonObject>& parameters,
                      bool mayRetry, Completion completionHandr, Failure error) {
  sendWithUserToken(makeClient(), [=](HTTPClient& client, const QString& token) {
    request(method, client, urlStr, parameters, token, mayRetry, completionHandr, error);
  });
}

void VLHTTPTool::request(Method method, HTTPClient& client, const QString& urlStr,
                         const std::optional<QJsonObject>& parameters, const QString& sentToken, bool mayRetry,
                         Completion completionHandr, Failure error) {
  auto succeeded = [completionHandr](const QJsonValue& reply, const HTTPResponse&) { completionHandr(reply); };
  auto failed = [=](const NSError& failure, const HTTPResponse& response) {
    if (!mayRetry || response.statusCode() != 403) return error(orUnknown(failure));
    // A refusal of a token that is no longer the login's, while the login has another: once more with that one.
    VLSessionFiles::withUserToken([=](const QString& current) {
      // Sent with "A" and the login now holds "B": send again. If it still holds "A", or holds
      // nothing, a second try could not differ, so the failure is reported.
      if (current.isEmpty() || current == sentToken) return error(orUnknown(failure));
      // Going through send makes a new client and reads the token afresh; the false ends the loop,
      // as a second 403 reaches the failure block.
      send(method, urlStr, parameters, false, completionHandr, error);
    });
  };
  if (method == Method::Get) client.GET(urlStr, parameters, std::move(succeeded), std::move(failed));
  else client.POST(urlStr, parameters, std::move(succeeded), std::move(failed));
}

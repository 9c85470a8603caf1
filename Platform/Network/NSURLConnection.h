#pragma once
// The phone's URL connection over Qt Network, for callers that want to know whether and how a server answers:
// it sends a GET for the URL at once and reports to its delegate (see NSURLConnectionDelegate) a credential
// challenge, the first response, or a failure. The connection keeps itself alive until it ends; the delegate is
// held weakly, so a delegate that goes away hears nothing. Certificates are always checked by the platform.
// While it runs it counts as outstanding work of the main run loop; a connection that has not ended after 60 s of
// the run loop's clock fails with NSURLErrorTimedOut. Main thread only.

#include "NSURLConnectionDelegate.h"

#include "Foundation/Subscription.h"

#include <QUrl>
#include <memory>

class HTTPExchange;
class NetAccessBackend;

class NSURLConnection : public std::enable_shared_from_this<NSURLConnection> {
  struct Key {};

public:
  static constexpr double kTimeoutInterval = 60.0;

  static std::shared_ptr<NSURLConnection> connectionWithRequest(const QUrl& request,
                                                               std::weak_ptr<NSURLConnectionDelegate> delegate);
  NSURLConnection(Key, const QUrl& request, std::weak_ptr<NSURLConnectionDelegate> delegate);
  ~NSURLConnection();
  NSURLConnection(const NSURLConnection&) = delete;
  NSURLConnection& operator=(const NSURLConnection&) = delete;

  const QUrl& originalRequest() const { return request_; }
  // Stops the connection; its delegate hears nothing more.
  void cancel();

private:
  void start();
  // Once the network plugin is open (null when it cannot be).
  void startExchange(NetAccessBackend* backend);
  void failLater(const NSError& error);
  void authenticationRequired(const QString& realm);
  void receivedMetaData();
  void finished();
  void timedOut();
  void reportResponse();
  void fail(const NSError& error);
  // Ends the work and lets the connection go; nothing is reported afterwards.
  void end();

  QUrl request_;
  std::weak_ptr<NSURLConnectionDelegate> delegate_;
  std::unique_ptr<HTTPExchange> exchange_;
  Subscription timeout_;
  int challenges_ = 0;
  bool responded_ = false;
  bool running_ = false;
  bool ended_ = false;
};

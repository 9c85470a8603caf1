#include "NSURLConnection.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "URLError.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <unordered_set>

namespace {

// Running connections keep themselves here, as the phone's run loop keeps them.
std::unordered_set<std::shared_ptr<NSURLConnection>>& running() {
  static std::unordered_set<std::shared_ptr<NSURLConnection>> connections;
  return connections;
}

}  // namespace

std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequest(
    const QUrl& request, std::weak_ptr<NSURLConnectionDelegate> delegate) {
  VL_DCHECK_MAIN_THREAD();
  auto connection = std::make_shared<NSURLConnection>(Key(), request, std::move(delegate));
  connection->start();
  return connection;
}

NSURLConnection::NSURLConnection(Key, const QUrl& request, std::weak_ptr<NSURLConnectionDelegate> delegate)
    : request_(request), delegate_(std::move(delegate)) {}

NSURLConnection::~NSURLConnection() {
  if (reply_) {
    QObject::disconnect(reply_, nullptr, nullptr, nullptr);
    reply_->abort();
    reply_->deleteLater();
  }
}

void NSURLConnection::start() {
  running_ = true;
  running().insert(shared_from_this());
  RunLoop::main().beginExternalWork();
  const QString scheme = request_.scheme().toLower();
  if (!request_.isValid() || request_.host().isEmpty()) {
    failLater(URLError::make(NSURLErrorBadURL, QStringLiteral("bad URL"), request_));
    return;
  }
  if (scheme != u"http" && scheme != u"https") {
    failLater(URLError::make(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), request_));
    return;
  }
  // Deleted from the event loop: the last owner may be one of its reply's signal handlers.
  accessManager_.reset(new QNetworkAccessManager, [](QNetworkAccessManager* manager) { manager->deleteLater(); });
  const auto weak = weakSelf(this);
  QObject::connect(accessManager_.get(), &QNetworkAccessManager::authenticationRequired, accessManager_.get(),
                   [weak](QNetworkReply* reply, QAuthenticator* authenticator) {
                     if (auto self = weak.lock()) self->authenticationRequired(reply, authenticator);
                   });
  reply_ = accessManager_->get(QNetworkRequest(request_));
  QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [weak] {
    if (auto self = weak.lock()) self->receivedMetaData();
  });
  QObject::connect(reply_, &QNetworkReply::finished, reply_, [weak] {
    if (auto self = weak.lock()) self->finished();
  });
  timeout_ = RunLoop::main().schedule(kTimeoutInterval, TimerModes::Common, [weak] {
    if (auto self = weak.lock()) self->timedOut();
  });
}

// A request that cannot start still answers on the main queue, after the call returned.
void NSURLConnection::failLater(const NSError& error) {
  RunLoop::main().post([self = shared_from_this(), error] {
    if (!self->ended_) self->fail(error);
  });
}

void NSURLConnection::authenticationRequired(QNetworkReply*, QAuthenticator* authenticator) {
  if (ended_) return;
  NSURLAuthenticationChallenge challenge(request_.host(), request_.port(), authenticator->realm(), challenges_++);
  if (auto delegate = delegate_.lock()) delegate->connectionWillSendRequestForAuthenticationChallenge(*this, challenge);
  if (ended_ || challenge.answer() != NSURLAuthenticationChallenge::Answer::Cancel) return;
  // Leaving the authenticator empty continues without a credential; a cancelled challenge fails the connection.
  fail(URLError::make(NSURLErrorUserCancelledAuthentication, QStringLiteral("cancelled authentication"), request_));
}

void NSURLConnection::receivedMetaData() {
  if (!ended_ && reply_ && URLError::hasHTTPAnswer(*reply_)) reportResponse();
}

void NSURLConnection::finished() {
  if (ended_ || !reply_) return;
  const auto keepAlive = shared_from_this();
  if (URLError::hasHTTPAnswer(*reply_)) {
    reportResponse();
    end();
  } else {
    fail(URLError::fromNetworkError(reply_->error(), request_));
  }
}

void NSURLConnection::timedOut() {
  if (ended_) return;
  fail(URLError::timedOut(request_));
}

void NSURLConnection::reportResponse() {
  if (responded_) return;
  responded_ = true;
  const HTTPResponse response(reply_->url(), reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              reply_->rawHeaderPairs(), {});
  const auto keepAlive = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->connectionDidReceiveResponse(*this, response);
}

void NSURLConnection::fail(const NSError& error) {
  const auto keepAlive = shared_from_this();
  end();
  if (auto delegate = delegate_.lock()) delegate->connectionDidFailWithError(*this, error);
}

void NSURLConnection::cancel() {
  const auto keepAlive = shared_from_this();
  end();
}

void NSURLConnection::end() {
  if (ended_) return;
  ended_ = true;
  timeout_.reset();
  if (reply_) {
    QObject::disconnect(reply_, nullptr, nullptr, nullptr);
    // A reply that already holds an error is ending by itself.
    if (reply_->isRunning() && reply_->error() == QNetworkReply::NoError) reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
  }
  if (running_) {
    running_ = false;
    RunLoop::main().endExternalWork();
    // Every caller of end() holds a reference of its own, so the connection outlives this line.
    running().erase(shared_from_this());
  }
}

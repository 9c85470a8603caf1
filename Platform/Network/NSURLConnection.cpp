/*
 * Runs one GET per connection object and turns its outcome into delegate calls. A started
 * connection is held by a process-wide set, waits for the network backend, then owns a single
 * exchange whose handlers lead back into it. Completion, failure and cancellation all pass through
 * end(), which releases the exchange, the timer and the set's reference. The ended_ flag is what
 * makes callbacks that arrive late harmless, so each entry point tests it before acting.
 */
#include "NSURLConnection.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "HTTPAccessPool.h"
#include "NetAccessBackend.h"
#include "NetAccessLoader.h"
#include "URLError.h"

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
  // Starting is a separate step because start() calls shared_from_this(), which works only once a
  // shared_ptr owns the object.
  auto connection = std::make_shared<NSURLConnection>(Key(), request, std::move(delegate));
  connection->start();
  return connection;
}

NSURLConnection::NSURLConnection(Key, const QUrl& request, std::weak_ptr<NSURLConnectionDelegate> delegate)
    : request_(request), delegate_(std::move(delegate)) {}

NSURLConnection::~NSURLConnection() {
  // end() already clears exchange_, so this acts only for a connection destroyed without having
  // ended.
  if (exchange_) {
    exchange_->disconnectHandlers();
    exchange_->abort();
  }
}

void NSURLConnection::start() {
  // Registration comes before the URL checks, so that a rejected URL also goes through end() and
  // balances beginExternalWork().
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
  const auto weak = weakSelf(this);
  // The clock starts before the backend is requested, so the wait for it counts towards the limit.
  timeout_ = RunLoop::main().schedule(kTimeoutInterval, TimerModes::Common, [weak] {
    if (auto self = weak.lock()) self->timedOut();
  });
  NetAccessLoader::whenOpen([weak](NetAccessBackend* backend) {
    if (auto self = weak.lock()) self->startExchange(backend);
  });
}

void NSURLConnection::startExchange(NetAccessBackend* backend) {
  if (ended_) return;
  if (!backend) {
    failLater(URLError::moduleUnavailable(request_));
    return;
  }
  // The exchange belongs to this connection and stores these handlers; strong captures would form
  // an ownership cycle.
  const auto weak = weakSelf(this);
  HTTPExchangeRequest request;
  request.url = request_;
  HTTPExchange::Handlers handlers;
  handlers.headersArrived = [weak] {
    if (auto self = weak.lock()) self->receivedMetaData();
  };
  handlers.finished = [weak] {
    if (auto self = weak.lock()) self->finished();
  };
  handlers.authenticationRequired = [weak](const QString& realm) {
    if (auto self = weak.lock()) self->authenticationRequired(realm);
  };
  exchange_ = HTTPAccessPool::mainThread(*backend)->start(request, std::move(handlers));
}

// A request that cannot start still answers on the main queue, after the call returned.
void NSURLConnection::failLater(const NSError& error) {
  // The strong capture keeps the connection alive until the post runs; a cancel() in between
  // suppresses the error.
  RunLoop::main().post([self = shared_from_this(), error] {
    if (!self->ended_) self->fail(error);
  });
}

void NSURLConnection::authenticationRequired(const QString& realm) {
  if (ended_) return;
  // The count passed is that of earlier challenges: 0 for the first, 1 for the second.
  NSURLAuthenticationChallenge challenge(request_.host(), request_.port(), realm, challenges_++);
  if (auto delegate = delegate_.lock()) delegate->connectionWillSendRequestForAuthenticationChallenge(*this, challenge);
  // The delegate may have called cancel() on the connection itself, hence the second look at
  // ended_.
  if (ended_ || challenge.answer() != NSURLAuthenticationChallenge::Answer::Cancel) return;
  // Leaving the authenticator empty continues without a credential; a cancelled challenge fails the connection.
  fail(URLError::make(NSURLErrorUserCancelledAuthentication, QStringLiteral("cancelled authentication"), request_));
}

void NSURLConnection::receivedMetaData() {
  if (!ended_ && exchange_ && URLError::hasHTTPAnswer(*exchange_)) reportResponse();
}

void NSURLConnection::finished() {
  if (ended_ || !exchange_) return;
  const auto keepAlive = shared_from_this();
  if (URLError::hasHTTPAnswer(*exchange_)) {
    // Does nothing if the headers were already reported; the delegate may cancel in here, which
    // makes the following end() a no-op.
    reportResponse();
    end();
  } else {
    fail(URLError::fromNetworkError(exchange_->error(), request_));
  }
}

void NSURLConnection::timedOut() {
  if (ended_) return;
  // A response does not stop the timer, so a delegate can hear of a response and later of this
  // error.
  fail(URLError::timedOut(request_));
}

void NSURLConnection::reportResponse() {
  if (responded_) return;
  responded_ = true;
  const HTTPResponse response(exchange_->url(), exchange_->statusCode().value_or(0), exchange_->rawHeaderPairs(), {});
  const auto keepAlive = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->connectionDidReceiveResponse(*this, response);
}

void NSURLConnection::fail(const NSError& error) {
  const auto keepAlive = shared_from_this();
  // Ending first means the delegate sees a finished connection, and a cancel() from its callback
  // has no effect.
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
  if (exchange_) {
    // Handlers go first because abort() would otherwise run `finished` before returning.
    exchange_->disconnectHandlers();
    // An exchange that already holds an error is ending by itself.
    if (exchange_->isRunning() && exchange_->error() == int(TransportError::NoError)) exchange_->abort();
    exchange_.reset();
  }
  if (running_) {
    running_ = false;
    RunLoop::main().endExternalWork();
    // Every caller of end() holds a reference of its own, so the connection outlives this line.
    running().erase(shared_from_this());
  }
}

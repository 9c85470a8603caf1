#include "QtHTTPAccess.h"

#include "QtHTTPExchange.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QtHTTPAccess::QtHTTPAccess() : manager_(new QNetworkAccessManager) {}

QtHTTPAccess::~QtHTTPAccess() {
  // Each manager holds a thread of its own, its replies and its sockets until it is deleted. A deferred deletion
  // waits for the event loop that was running when it was asked for to return, which a loop that waits inside a
  // task (the run loop's runUntil) never does; a queued call runs at the next turn whatever the nesting.
  QNetworkAccessManager* manager = manager_;
  QMetaObject::invokeMethod(manager, [manager] { delete manager; }, Qt::QueuedConnection);
}

std::unique_ptr<HTTPExchange> QtHTTPAccess::start(const HTTPExchangeRequest& request,
                                                  HTTPExchange::Handlers handlers) {
  QNetworkRequest qtRequest(request.url);
  for (const auto& [field, value] : request.headers) qtRequest.setRawHeader(field, value);
  if (request.noLessSafeRedirects) {
    qtRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  // The pool serves every caller of the thread: a cookie one exchange was given must not ride on another's.
  qtRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  qtRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Qt's queue of a host: high priority first, normal and low after them in one line.
  qtRequest.setPriority(request.background ? QNetworkRequest::LowPriority : QNetworkRequest::HighPriority);
  QNetworkReply* reply = request.method == "GET" ? manager_->get(qtRequest)
                                                 : manager_->sendCustomRequest(qtRequest, request.method, request.body);
  return std::make_unique<QtHTTPExchange>(manager_, reply, std::move(handlers));
}

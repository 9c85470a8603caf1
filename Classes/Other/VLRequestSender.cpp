/*
 * Sends a screen's requests through VLHTTPTool and keeps each one in pending_ until its answer or
 * failure arrives. start() adds the entry and picks GET or POST; both handlers end in finish(),
 * which removes the entry before the request's own handler runs.
 */
#include "VLRequestSender.h"

#include "VLHTTPTool.h"

#include "Foundation/SystemLog.h"
#include "UIKit/UIViewController.h"

// Keeps a request together with its overlay: dropping the entry destroys the guard too, which
// cancels its time-out and hides its spinner.
struct VLRequestSender::Pending {
  explicit Pending(VLRequest r) : request(std::move(r)) {}
  VLRequest request;
  VLRequestGuard guard;
};

VLRequestSender::VLRequestSender(UIViewController* screen, double toastOffset)
    : screen_(screen), toastOffset_(toastOffset) {}

VLRequestSender::~VLRequestSender() = default;

VLRequest VLRequestSender::get(const QString& url, const std::optional<QJsonObject>& parameters) {
  return VLRequest(*this, VLRequest::Method::Get, url, parameters);
}

VLRequest VLRequestSender::post(const QString& url, const std::optional<QJsonObject>& parameters) {
  return VLRequest(*this, VLRequest::Method::Post, url, parameters);
}

void VLRequestSender::toast(const QString& text) const { VLToast::show(view(), text, toastOffset_); }

std::shared_ptr<UIView> VLRequestSender::view() const { return screen_ ? screen_->view() : nullptr; }

void VLRequestSender::start(VLRequest request) {
  auto pending = std::make_shared<Pending>(std::move(request));
  pending_.push_back(pending);
  // A reference into the entry; the local `pending` keeps it valid to the end of start(), even if
  // a handler has already taken the entry off the list.
  const VLRequest& sent = pending->request;
  // The guard gets no timedOut callback, so a time-out only hides the spinner and toasts; the
  // entry stays pending and a late answer is still delivered.
  if (sent.guardLabel_) pending->guard.start(view(), *sent.guardLabel_, sent.guardSeconds_);
  // The handlers reach the sender only through its pending entry: once the sender is gone, so is the entry.
  const std::weak_ptr<Pending> weak = pending;
  auto answered = [this, weak](const QJsonValue& reply) {
    if (auto entry = weak.lock()) finish(entry, [&reply](const VLRequest& r) { r.answer(reply); });
  };
  auto failed = [this, weak](const NSError& error) {
    NSLog(QStringLiteral("error:%1").arg(error.localizedDescription()));
    if (auto entry = weak.lock()) finish(entry, [](const VLRequest& r) { r.fail(); });
  };
  if (sent.method_ == VLRequest::Method::Post) {
    VLHTTPTool::postRequestWithUrlStr(sent.url_, sent.parameters_, std::move(answered), std::move(failed));
  } else {
    VLHTTPTool::getRequestWithUrlStr(sent.url_, sent.parameters_, std::move(answered), std::move(failed));
  }
}

void VLRequestSender::finish(const std::shared_ptr<Pending>& pending,
                             const std::function<void(const VLRequest&)>& outcome) {
  pending->guard.stop();
  // Removed before the outcome runs, so a handler that asks pendingCount() no longer counts this
  // request: with two under way it sees 1.
  pending_.remove(pending);
  // `pending` is kept alive by the caller while the handler runs, even if the handler sends again.
  outcome(pending->request);
}

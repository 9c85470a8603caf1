/*
 * Gathers a request's settings through calls that return the same object, then matches its outcome
 * to a handler. send() moves the whole request into the sender. answer() chooses between accepted
 * and refused by what accepts() says, and fail() falls back to a toast.
 */
#include "VLRequest.h"

#include "VLRequestSender.h"

#include "Foundation/JSON.h"

VLRequest::VLRequest(VLRequestSender& sender, Method method, QString url, std::optional<QJsonObject> parameters)
    : sender_(&sender), method_(method), url_(std::move(url)), parameters_(std::move(parameters)) {}

VLRequest& VLRequest::judge(QStringView key, qint64 acceptedValue) {
  key_ = key.toString();
  acceptedValue_ = acceptedValue;
  return *this;
}

VLRequest& VLRequest::onAccepted(Answer accepted) {
  accepted_ = std::move(accepted);
  return *this;
}

VLRequest& VLRequest::onRefused(Answer refused) {
  refused_ = std::move(refused);
  return *this;
}

VLRequest& VLRequest::onFailed(Failure failed) {
  failed_ = std::move(failed);
  return *this;
}

VLRequest& VLRequest::guard(const QString& label, double seconds) {
  guardLabel_ = label;
  guardSeconds_ = seconds;
  return *this;
}

// The members are moved from, so this object must not be set up further or sent again.
void VLRequest::send() { sender_->start(std::move(*this)); }

bool VLRequest::accepts(const QJsonValue& reply) const {
  if (!reply.isObject()) return false;
  return !key_ || jsonInteger(reply.toObject(), *key_) == acceptedValue_;
}

void VLRequest::answer(const QJsonValue& reply) const {
  const Answer& handler = accepts(reply) ? accepted_ : refused_;
  // A reply that is not an object reaches the refused handler as an empty object.
  if (handler) handler(reply.toObject());
}

void VLRequest::fail() const {
  if (failed_) failed_();
  else sender_->toast(VLToast::kNetworkFailure);
}

#pragma once
// One request of a screen, set up by chained calls and started by send(); made by the screen's VLRequestSender.
// The reply is judged by one integer key: the value given (1 unless told otherwise) means accepted, any other
// value, a missing key or a reply that is not an object means refused. Exactly one of accepted, refused or
// failed runs, once, on the main queue, and only while the sender (the screen) lives: the handlers may capture
// `this` of the screen. A failure without its own handler toasts VLToast::kNetworkFailure. An optional guard
// shows its overlay with a label until the answer, and toasts VLRequestGuard::kTimeOut when none came in time.
//
//   requests_.post(VLServerBase::longBase() + QStringLiteral("/user/feedback"), parameters)
//       .judge(u"feedbackResult")
//       .guard(QStringLiteral("提交中..."))
//       .onAccepted([this](const QJsonObject&) { sent(); })
//       .onRefused([this](const QJsonObject&) { toast(QStringLiteral("反馈失败")); })
//       .send();

#include "VLRequestGuard.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

class VLRequestSender;

class VLRequest {
public:
  using Answer = std::function<void(const QJsonObject& reply)>;
  using Failure = std::function<void()>;
  enum class Method { Get, Post };

  VLRequest(VLRequestSender& sender, Method method, QString url, std::optional<QJsonObject> parameters);

  // Accepted when reply[key] is `acceptedValue`. Without a key every object reply is accepted.
  VLRequest& judge(QStringView key, qint64 acceptedValue = 1);
  VLRequest& onAccepted(Answer accepted);
  VLRequest& onRefused(Answer refused);
  VLRequest& onFailed(Failure failed);
  // Shows the waiting overlay with `label` while the request runs; see VLRequestGuard.
  VLRequest& guard(const QString& label, double seconds = VLRequestGuard::kSeconds);
  void send();

private:
  friend class VLRequestSender;
  bool accepts(const QJsonValue& reply) const;
  void answer(const QJsonValue& reply) const;
  void fail() const;

  VLRequestSender* sender_ = nullptr;
  Method method_ = Method::Get;
  QString url_;
  std::optional<QJsonObject> parameters_;
  std::optional<QString> key_;
  qint64 acceptedValue_ = 1;
  Answer accepted_;
  Answer refused_;
  Failure failed_;
  std::optional<QString> guardLabel_;
  double guardSeconds_ = VLRequestGuard::kSeconds;
};

#pragma once
// A screen's road to the server: a member that makes the screen's requests (see VLRequest) and forgets their
// handlers when it is destroyed with the screen. Requests themselves are never cancelled; an answer that
// arrives for a screen that has gone is dropped. Failures and time-outs are toasted over the screen's view at
// the sender's toast offset, and every failure is logged with its error. A model sends through a sender of its
// own made without a screen (nullptr): it handles its failures itself.
//
//   class VLFeedBackViewController : public UIViewController {
//     ...
//     VLRequestSender requests_{this};   // declared after what its handlers use
//   };
//   requests_.get(url).judge(u"result").onAccepted([this](const QJsonObject& reply) { show(reply); }).send();

#include "VLRequest.h"
#include "VLToast.h"

#include <QJsonObject>
#include <QString>
#include <list>
#include <memory>
#include <optional>

class UIView;
class UIViewController;

class VLRequestSender {
public:
  explicit VLRequestSender(UIViewController* screen, double toastOffset = VLToast::kOffset);
  VLRequestSender(const VLRequestSender&) = delete;
  VLRequestSender& operator=(const VLRequestSender&) = delete;
  ~VLRequestSender();

  VLRequest get(const QString& url, const std::optional<QJsonObject>& parameters = std::nullopt);
  VLRequest post(const QString& url, const std::optional<QJsonObject>& parameters = std::nullopt);

  // Requests sent and not yet answered.
  int pendingCount() const { return int(pending_.size()); }
  // Over the screen's view at this sender's offset.
  void toast(const QString& text) const;

private:
  friend class VLRequest;
  struct Pending;
  void start(VLRequest request);
  void finish(const std::shared_ptr<Pending>& pending, const std::function<void(const VLRequest&)>& outcome);
  std::shared_ptr<UIView> view() const;

  UIViewController* screen_ = nullptr;
  double toastOffset_ = VLToast::kOffset;
  std::list<std::shared_ptr<Pending>> pending_;
};

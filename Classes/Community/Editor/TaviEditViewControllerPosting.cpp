// TaviEditViewController: the post button, its checks and the answer.
#include "TaviEditViewController.h"

#include "TaviEditViewModel.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviShowToast.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UITextView.h"

namespace {
QString sorry() { return taviCommunityText(QStringLiteral("Sorry"), QStringLiteral("抱歉")); }
QString ok() { return taviCommunityText(QStringLiteral("OK"), QStringLiteral("好")); }
}  // namespace

void TaviEditViewController::alert(const QString& title, const QString& message, const QString& button) {
  std::make_shared<UIAlertView>(title, message, std::weak_ptr<UIAlertViewDelegate>(), button)->show();
}

// Alerts for the first failed check only, in this order: blank text, too short, too long. A
// picture excuses the first two and a forward skips them, but the upper limit holds for both. The
// length measured is getRealTextLength, not the size of the text passed in.
bool TaviEditViewController::passesPostChecks(const QString& text) {
  const qint64 length = getRealTextLength();
  if (!isForward() && text.trimmed().isEmpty() && originImages_.isEmpty()) {
    alert(sorry(), taviCommunityText(QStringLiteral("Empty_Text"), QStringLiteral("文字内容不能为空")), ok());
    return false;
  }
  if (!isForward() && length <= kTooLittleLength && originImages_.isEmpty()) {
    alert(sorry(), taviCommunityText(QStringLiteral("Too little"), QStringLiteral("发布的内容太少啦，再多写点内容。")),
          ok());
    return false;
  }
  if (length > maxTextLength()) {
    // With a limit of 300 and a length of 312, the message names 12 characters.
    const QString filled = QStringLiteral("内容过长,超出%1个字符").arg(length - maxTextLength());
    alert(sorry(), taviCommunityText(QStringLiteral("The content is too long"), filled), ok());
    return false;
  }
  return true;
}

QList<std::shared_ptr<UIImage>> TaviEditViewController::compressedImages() const {
  QList<std::shared_ptr<UIImage>> images;
  for (const auto& image : originImages_) images.append(compressImage(image));
  return images;
}

void TaviEditViewController::postContent() {
  realTextView_->resignFirstResponder();
  const QString text = realTextView_->text();
  // Must come before either post call below, since both build the entity from the model's own copy
  // of the text.
  editViewModel_->takeEditContent(text);
  if (!passesPostChecks(text)) {
    realTextView_->becomeFirstResponder();
    return;
  }
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  // Holds the controller strongly: the dismissal below does not wait for the answer, which still
  // needs the controller.
  auto response = [self = sharedSelf(this)](const QList<CommunityFeedRef>& result, const NSError& error) {
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
    self->dealWhenPostFeedFinish(result, error);
  };
  if (isForward()) {
    editViewModel_->postForwardFeed(forwardFeed_, std::move(response));
  } else {
    QList<CommunityTopicRef>& topics = editViewModel_->topics();
    // With topic names shown, a text without "#Food#" keeps the topic Food from being added; with
    // names hidden the text is not consulted. A topic already in the list stays. The list is the
    // model's own, so this must precede the post call that reads it.
    const bool dropped = CommunitySession::sharedSession().showTopicName() && topic_ &&
                         !text.contains(QStringLiteral("#%1#").arg(topic_->name));
    if (topic_ && !topics.contains(topic_) && !dropped) topics.append(topic_);
    editViewModel_->postEditContentWithImages(compressedImages(), std::move(response));
  }
  dismissViewControllerAnimated(true);
}

void TaviEditViewController::dealWhenPostFeedFinish(const QList<CommunityFeedRef>& result, const NSError& error) {
  if (!error.isNull()) return TaviShowToast::showFetchResultTipWithError(error);
  // No result and no error is what the model reports when the user declines to resend a refused
  // announcement; it ends without notification or toast.
  if (result.isEmpty()) return;
  NotificationCenter::defaultCenter().postNotificationName(kNotificationPostFeedResultNotification,
                                                           result.first().get());
  TaviShowToast::createFeedSuccess();
}

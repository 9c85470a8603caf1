/*
 * Builds the views that message cells share once, in the constructor, then refills them from a
 * model and a layout each time setDataModel runs. The model is copied before anything else,
 * because the portrait, the status and the gesture handlers read that copy rather than an
 * argument. Subclasses add their own content view and then hook it up with attachContentGestures.
 * Events go out through a weakly held delegate and are dropped once it is gone.
 */
#include "Kits/MessagingKitMessageBaseCell.h"

#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QDateTime>
#include <QUrl>

MessagingKitMessageBaseCell::MessagingKitMessageBaseCell(const CGRect& frame) : UICollectionViewCell(frame) {
  timeLabel_->setFont(UIFont::systemFontOfSize(12));
  timeLabel_->setTextColor(UIColor::colorWithRGB255(150, 150, 150));
  timeLabel_->setTextAlignment(NSTextAlignment::Center);
  nameLabel_->setFont(UIFont::systemFontOfSize(12));
  nameLabel_->setTextColor(UIColor::colorWithRGB255(120, 120, 120));
  portraitView_->setClipsToBounds(true);
  portraitView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  portraitView_->setUserInteractionEnabled(true);
  // The handler reads model_ when the tap comes, so this one recognizer serves whichever message a
  // reused cell shows.
  portraitView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
    if (auto delegate = liveDelegate()) delegate->didTapMessageCellPortrait(model_.message.senderUserId);
  }));
  failedMark_->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/message_send_fail")), UIControlState::Normal);
  failedMark_->setAccessibilityLabel(QStringLiteral("message_send_fail"));
  failedMark_->addTarget(
      [this](UIControl&) {
        if (auto delegate = liveDelegate()) delegate->didTapFailedMark(model_);
      },
      UIControlEvents::TouchUpInside);
  // Null until here, since the header gives it no initial value; it has to exist before the list
  // below copies the pointer.
  spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{timeLabel_, portraitView_, nameLabel_,
                                                                          failedMark_, spinner_})
    contentView()->addSubview(view);
}

void MessagingKitMessageBaseCell::setDataModel(const MessagingKitMessageModel& model,
                                               const MessagingKitMessageLayout& layout) {
  model_ = model;
  timeLabel_->setHidden(!model.isDisplayMessageTime);
  timeLabel_->setFrame(layout.time);
  // When the separator is hidden the label keeps its earlier text, which stays unseen until a
  // later model sets a new one.
  if (model.isDisplayMessageTime)
    timeLabel_->setText(MessagingKitStrings::separatorText(model.message.sentTime, QDateTime::currentDateTime()));
  showPortrait(layout);
  showStatus(layout);
}

void MessagingKitMessageBaseCell::showPortrait(const MessagingKitMessageLayout& layout) {
  portraitView_->setHidden(layout.centred);
  nameLabel_->setHidden(layout.centred || layout.name.isEmpty());
  // A centred layout leaves the portrait and name rectangles empty, so there is nothing to place.
  if (layout.centred) return;
  auto& kit = MessagingKit::sharedKit();
  portraitView_->setFrame(layout.portrait);
  // Style 1 gives a circle, as a side of 40 gets a radius of 20; other styles get slightly rounded
  // corners.
  portraitView_->layer().setCornerRadius(kit.globalMessageAvatarStyle() == 1 ? layout.portrait.width() / 2 : 4);
  const auto user = kit.getUserInfoCache(model_.message.senderUserId);
  const auto placeholder = UIImage::imageNamed(QStringLiteral("Imkit.bundle/default_portrait"));
  // A user missing from the cache gives an empty URL and so ends at the default portrait.
  const QUrl url(user ? user->portraitUri : QString());
  if (url.isValid() && !url.isEmpty()) {
    portraitView_->setImageWithURL(url, placeholder);
  } else {
    // A reused cell may still be loading the previous sender's portrait, which would otherwise
    // replace the placeholder when it arrives.
    portraitView_->cancelImageLoad();
    portraitView_->setImage(placeholder);
  }
  nameLabel_->setFrame(layout.name);
  nameLabel_->setText(user && !user->name.isEmpty() ? user->name : model_.message.senderUserId);
}

// Spinner and failed mark share one rectangle, and at most one of them shows; Sent, Received and
// centred messages show neither.
void MessagingKitMessageBaseCell::showStatus(const MessagingKitMessageLayout& layout) {
  const bool sending = !layout.centred && model_.sentStatus == MessagingKitSentStatus::Sending;
  const bool failed = !layout.centred && model_.sentStatus == MessagingKitSentStatus::Failed;
  spinner_->setFrame(layout.status);
  failedMark_->setFrame(layout.status);
  failedMark_->setHidden(!failed);
  spinner_->setHidden(!sending);
  if (sending) spinner_->startAnimating();
  else spinner_->stopAnimating();
}

// Calls the pure virtual contentArea(), so it cannot run in this class's own constructor; a
// subclass calls it when its view exists. Each call adds another pair of recognizers, so once per
// cell is enough.
void MessagingKitMessageBaseCell::attachContentGestures() {
  auto area = contentArea();
  area->setUserInteractionEnabled(true);
  area->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tellContentTapped(); }));
  area->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>([this](UIGestureRecognizer& recognizer) {
    // A long press passes through several states; reacting to Began alone reports it once, while
    // the finger is still down.
    if (recognizer.state() == UIGestureRecognizerState::Began) tellContentLongPressed();
  }));
}

void MessagingKitMessageBaseCell::tellContentTapped() {
  if (auto delegate = liveDelegate()) delegate->didTapMessageCellContent(model_);
}

void MessagingKitMessageBaseCell::tellContentLongPressed() {
  if (auto delegate = liveDelegate()) delegate->didLongPressMessageCellContent(model_, *contentArea());
}

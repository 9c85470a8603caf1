#pragma once
// The kit's message cell: the time separator, and for a message shown beside a portrait the round or square
// portrait (the user's portrait URL through the image downloader, else the kit's default), the sender's name
// and the sending spinner or the failed mark. Subclasses fill the bubble (`contentFrame`) or draw a centred tip.
// Taps and long presses go to the delegate with the cell's model.

#include "Kits/MessagingKitMessageCellDelegate.h"
#include "Kits/MessagingKitMessageLayout.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <memory>

class MessagingKitMessageBaseCell : public UICollectionViewCell {
public:
  explicit MessagingKitMessageBaseCell(const CGRect& frame = {});

  // Shows the model placed by `layout`.
  virtual void setDataModel(const MessagingKitMessageModel& model, const MessagingKitMessageLayout& layout);
  const MessagingKitMessageModel& model() const { return model_; }
  void setDelegate(std::weak_ptr<MessagingKitMessageCellDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<UIImageView> portraitView() const { return portraitView_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UIButton> failedMark() const { return failedMark_; }
  std::shared_ptr<UIActivityIndicatorView> sendingSpinner() const { return spinner_; }
  // The view that takes content taps and long presses (the bubble, the picture or the tip).
  virtual std::shared_ptr<UIView> contentArea() const = 0;

  QString className() const override { return QStringLiteral("MessagingKitMessageBaseCell"); }

protected:
  void tellContentTapped();
  void tellContentLongPressed();
  // Makes the content area answer taps and long presses; subclasses call it once they built it.
  void attachContentGestures();
  std::shared_ptr<MessagingKitMessageCellDelegate> liveDelegate() const { return delegate_.lock(); }

private:
  void showPortrait(const MessagingKitMessageLayout& layout);
  void showStatus(const MessagingKitMessageLayout& layout);

  MessagingKitMessageModel model_;
  std::weak_ptr<MessagingKitMessageCellDelegate> delegate_;
  std::shared_ptr<UILabel> timeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIImageView> portraitView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> failedMark_ = std::make_shared<UIButton>();
  std::shared_ptr<UIActivityIndicatorView> spinner_;
};

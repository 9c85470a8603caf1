#pragma once
// A picture message: its thumbnail with rounded corners (a grey frame while there is no readable thumbnail);
// a tap opens the preview.

#include "Kits/MessagingKitMessageBaseCell.h"

class MessagingKitPicture;

class MessagingKitImageMessageCell : public MessagingKitMessageBaseCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitImageMessageCell");

  explicit MessagingKitImageMessageCell(const CGRect& frame = {});

  void setThumbnail(const std::shared_ptr<UIImage>& image);
  void setDataModel(const MessagingKitMessageModel& model, const MessagingKitMessageLayout& layout) override;
  std::shared_ptr<UIView> contentArea() const override { return pictureView_; }
  std::shared_ptr<UIImageView> pictureView() const { return pictureView_; }
  QString className() const override { return QStringLiteral("MessagingKitImageMessageCell"); }

private:
  std::shared_ptr<UIImageView> pictureView_ = std::make_shared<UIImageView>();
};

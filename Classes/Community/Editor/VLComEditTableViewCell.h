#pragma once
// The one row of the application's post editor: on a pale card, the community user's avatar and name, the text
// view ("分享新鲜事...", at most 300 UTF-16 units: an edit that would pass it is refused whole and the delegate
// is told "输入内容不能超过300个字"), and under it the picture strip, a grid of four 75-point tiles whose first is
// the add button and whose others are the picked pictures, each with a delete badge; a tap on a picture asks the
// delegate to delete it. Made with `initWithStyle` (the text view's delegate is the cell, so it must be shared).

#include "VLComEditTableViewCellDelegate.h"

#include "Kits/CommunityUser.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextViewDelegate.h"

#include <QList>
#include <memory>
#include <vector>

class PlaceholderTextView;
class TaviImageView;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;

class VLComEditTableViewCell : public UITableViewCell, public UITextViewDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("VLComEditTableViewCell");
  static inline const QString kLengthTip = QStringLiteral("输入内容不能超过300个字");
  static constexpr qsizetype kMaxTextLength = 300;
  static constexpr int kColumns = 4;
  static constexpr double kTileGap = 5;
  // The card's layout from its top: margin, avatar, text view and strip, each 5 apart.
  static constexpr double kCardTop = 10;
  static constexpr double kAvatarTop = 15;
  static constexpr double kAvatarSide = 50;
  static constexpr double kTextHeight = 150;
  static constexpr double kStripHeight = kTextHeight / 2;
  // Tall enough for the whole strip with the card's margin under it (a 300-point row cut its tiles).
  static constexpr double kRowHeight = kCardTop + kAvatarTop + kAvatarSide + 5 + kTextHeight + 5 + kStripHeight + kCardTop;

  static std::shared_ptr<VLComEditTableViewCell> initWithStyle(UITableViewCellStyle style,
                                                               const QString& reuseIdentifier);
  VLComEditTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::shared_ptr<TaviImageView> icon() const { return icon_; }
  std::shared_ptr<UILabel> name() const { return name_; }
  std::shared_ptr<PlaceholderTextView> comment() const { return comment_; }
  std::shared_ptr<UIScrollView> showImagesScrollView() const { return showImagesScrollView_; }
  std::shared_ptr<UIButton> pickerPhotos() const { return pickerPhotos_; }
  const std::vector<std::shared_ptr<UIImageView>>& imageViewArray() const { return imageViewArray_; }
  std::weak_ptr<VLComEditTableViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLComEditTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

  // Shows the user's avatar and name ("匿名用户" without a custom name); a null user changes nothing.
  void setEditViewCellWith(const CommunityUserRef& user);
  // Rebuilds the strip from the pictures.
  void setCellImagesWith(const QList<std::shared_ptr<UIImage>>& images);
  // The frame of strip position `position` (0 is the add button).
  CGRect tileFrameAtPosition(qsizetype position) const;

  // UITextViewDelegate:
  bool shouldChangeTextInRange(UITextView& textView, const NSRange& range, const QString& text) override;

  // UIView:
  QString className() const override { return QStringLiteral("VLComEditTableViewCell"); }
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;

private:
  void buildLayout();
  std::shared_ptr<UIImageView> thumbnail(const std::shared_ptr<UIImage>& image, qsizetype index);
  void tellDelegateToDelete(qint64 index);

  std::shared_ptr<UIView> background_;
  std::shared_ptr<TaviImageView> icon_;
  std::shared_ptr<UILabel> name_;
  std::shared_ptr<PlaceholderTextView> comment_;
  std::shared_ptr<UIScrollView> showImagesScrollView_;
  std::shared_ptr<UIButton> pickerPhotos_;
  std::vector<std::shared_ptr<UIImageView>> imageViewArray_;
  std::weak_ptr<VLComEditTableViewCellDelegate> delegate_;
};

/*
 * Builds the editor's cell: the user's picture and name, a text box, and a scrolling strip with an
 * add button and the chosen pictures. The cell stores no edits of its own beyond the views:
 * adding, deleting and the length warning go to a weakly held delegate. After the picture list
 * changes, setCellImagesWith must be called with the whole new list, since it rebuilds the strip
 * and the numbers that deletion relies on.
 */
#include "VLComEditTableViewCell.h"

#include "Community/Feeds/TaviImageView.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/PlaceholderTextView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kBadgeSide = 20;

}  // namespace

// Cells must be made here: the constructor alone leaves the text box without a delegate and the
// add button without an action, because a weak pointer to the cell exists only once a shared one
// owns it.
std::shared_ptr<VLComEditTableViewCell> VLComEditTableViewCell::initWithStyle(UITableViewCellStyle style,
                                                                              const QString& reuseIdentifier) {
  auto cell = std::make_shared<VLComEditTableViewCell>(style, reuseIdentifier);
  cell->comment_->setDelegate(std::weak_ptr<UITextViewDelegate>(cell));
  // Only a shared cell has a weak handle for its add button.
  cell->pickerPhotos_->addTarget(
      [weak = std::weak_ptr<VLComEditTableViewCell>(cell)](UIControl&) {
        auto self = weak.lock();
        // The delegate is looked up at tap time, so one set after creation works and one already
        // gone is skipped.
        auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate) delegate->showImagePicker();
      },
      UIControlEvents::TouchUpInside);
  return cell;
}

VLComEditTableViewCell::VLComEditTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  buildLayout();
}

void VLComEditTableViewCell::buildLayout() {
  // Widths follow the screen: at 320 the card is 310 wide and the text box 280, with 15 points on
  // both sides. Later views take their place from the frames of earlier ones, so the order
  // matters.
  const double screen = VLScreenClass::width();
  background_ = std::make_shared<UIView>(CGRect(5, kCardTop, screen - 10, 500));
  background_->setBackgroundColor(VLPalette::Community::kCommentBackground);
  contentView()->addSubview(background_);

  icon_ = TaviImageView::imageViewWithFrame(CGRect(15, kAvatarTop, kAvatarSide, kAvatarSide));
  icon_->layer().setCornerRadius(kAvatarSide / 2);
  background_->addSubview(icon_);

  name_ = std::make_shared<UILabel>(CGRect(icon_->frame().right() + 10, icon_->frame().y(), 100, 20));
  // Centres the name on the picture's height without moving it sideways.
  name_->setCenter({name_->center().x(), icon_->center().y()});
  name_->setTextColor(VLPalette::kText);
  background_->addSubview(name_);

  comment_ = std::make_shared<PlaceholderTextView>(
      CGRect(icon_->frame().x(), icon_->frame().bottom() + 5, screen - 40, kTextHeight));
  comment_->setTextColor(Qt::black);
  comment_->setFont(UIFont::fontWithName(QStringLiteral("Arial"), VLFontScale::kLargeTitle));
  comment_->setBackgroundColor(Qt::white);
  comment_->setScrollEnabled(true);
  comment_->layer().setBorderWidth(1);
  comment_->layer().setBorderColor(VLPalette::Community::kCommentBorder);
  comment_->setPlaceholder(QStringLiteral("分享新鲜事..."));
  background_->addSubview(comment_);

  const CGRect text = comment_->frame();
  showImagesScrollView_ =
      std::make_shared<UIScrollView>(CGRect(text.x(), text.bottom() + 5, text.width(), kStripHeight));
  showImagesScrollView_->setShowsHorizontalScrollIndicator(true);
  showImagesScrollView_->setShowsVerticalScrollIndicator(true);
  // A quick click reaches the add button at once, inside the table that already holds touches back.
  showImagesScrollView_->setDelaysContentTouches(false);
  const CGSize strip = showImagesScrollView_->frame().size();
  showImagesScrollView_->setContentSize({strip.width(), 2 * strip.height()});
  background_->addSubview(showImagesScrollView_);

  // Square, with the strip's height as its side; this size also becomes the size of the picture
  // tiles.
  pickerPhotos_ = std::make_shared<UIButton>(CGRect(0, 0, strip.height(), strip.height()));
  pickerPhotos_->setBackgroundImage(UIImage::imageNamed(QStringLiteral("图片")), UIControlState::Normal);
  showImagesScrollView_->addSubview(pickerPhotos_);
}

void VLComEditTableViewCell::setEditViewCellWith(const CommunityUserRef& user) {
  // Without a user the cell keeps what it showed.
  if (!user) return;
  icon_->setImageURL(user->iconUrlStrWithType(0), TaviImageView::placeHolderImageGender(user->gender));
  icon_->startLoading();
  // The corner radius cuts the picture only when clipping is on; half the side makes it a circle.
  icon_->setClipsToBounds(true);
  icon_->layer().setCornerRadius(kAvatarSide / 2);
  name_->setText(user->customText.isEmpty() ? QStringLiteral("匿名用户") : user->customText);
}

// Fills rows from the left: position kColumns is the first tile of the second row. Sizes come from
// the add button, so changing its frame changes the tiles too.
CGRect VLComEditTableViewCell::tileFrameAtPosition(qsizetype position) const {
  const CGSize tile = pickerPhotos_->frame().size();
  const double column = double(position % kColumns);
  const double row = double(position / kColumns);
  return {column * (tile.width() + kTileGap), row * (tile.height() + kTileGap), tile.width(), tile.height()};
}

void VLComEditTableViewCell::setCellImagesWith(const QList<std::shared_ptr<UIImage>>& images) {
  imageViewArray_.clear();
  // Reads the list afresh each time, as removal shortens it. The add button goes as well, but
  // pickerPhotos_ still owns it and it is put back first.
  while (!showImagesScrollView_->subviews().empty()) {
    const auto last = showImagesScrollView_->subviews().back();
    last->removeFromSuperview();
  }
  pickerPhotos_->setFrame(tileFrameAtPosition(0));
  showImagesScrollView_->addSubview(pickerPhotos_);
  const double width = showImagesScrollView_->frame().width();
  const double tileHeight = pickerPhotos_->frame().height();
  const qsizetype count = images.size();
  // Content height in tile rows: 3 pictures give 0, so nothing scrolls vertically, 5 give 2 and 8
  // give 3.
  const double rows = count <= 3 ? 0 : count <= 7 ? 2 : 3;
  showImagesScrollView_->setContentSize({width, rows * tileHeight});
  for (qsizetype i = 0; i < count; ++i) {
    auto view = thumbnail(images[i], i);
    imageViewArray_.push_back(view);
    showImagesScrollView_->addSubview(view);
  }
}

std::shared_ptr<UIImageView> VLComEditTableViewCell::thumbnail(const std::shared_ptr<UIImage>& image, qsizetype index) {
  // The add button holds position 0, so picture 0 sits at position 1.
  auto view = std::make_shared<UIImageView>(tileFrameAtPosition(index + 1));
  view->setImage(image);
  view->setContentMode(UIViewContentMode::ScaleAspectFill);
  view->setClipsToBounds(true);
  // The tag is the picture's index in the list last given, and is what a tap reports.
  view->setTag(index);
  // UIKit image views ignore touches by default, and the tap would never arrive.
  view->setUserInteractionEnabled(true);
  // Only a picture in the top right corner: the tap belongs to the whole tile, so touching it
  // anywhere asks for deletion.
  auto badge = std::make_shared<UIImageView>(CGRect(view->frame().width() - kBadgeSide, 0, kBadgeSide, kBadgeSide));
  badge->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/delete_member_tip")));
  badge->setContentMode(UIViewContentMode::ScaleAspectFit);
  view->addSubview(badge);
  view->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& tap) {
        auto self = weak.lock();
        if (self && tap.view()) self->tellDelegateToDelete(tap.view()->tag());
      }));
  return view;
}

void VLComEditTableViewCell::tellDelegateToDelete(qint64 index) {
  // The cell removes nothing itself; the tile stays until the delegate supplies a new list.
  if (auto delegate = delegate_.lock()) delegate->deleteImage(index);
}

bool VLComEditTableViewCell::shouldChangeTextInRange(UITextView& textView, const NSRange& range, const QString& text) {
  const QString current = textView.text();
  // Clamping keeps a range beyond the text from distorting the count. With 10 characters, range
  // {8, 5} and 3 new ones, start is 8, length 2 and the result 10 - 2 + 3 = 11. Start is clamped
  // first so that the upper bound for length can't be negative.
  const qsizetype start = std::clamp<qsizetype>(range.location, 0, current.size());
  const qsizetype length = std::clamp<qsizetype>(range.length, 0, current.size() - start);
  // QString counts UTF-16 units, so many emoji count as two.
  const qsizetype after = current.size() - length + text.size();
  if (after <= kMaxTextLength) return true;
  // An edit that is too long is refused whole, not cut to fit.
  if (auto delegate = delegate_.lock()) delegate->showTipMessage(kLengthTip);
  return false;
}

void VLComEditTableViewCell::touchesBegan(const UITouchList& touches, UIEvent* event) {
  // A touch on the cell outside the text box closes the keyboard; the base class still gets the
  // touch for its own handling.
  if (comment_->isFirstResponder()) comment_->resignFirstResponder();
  UITableViewCell::touchesBegan(touches, event);
}

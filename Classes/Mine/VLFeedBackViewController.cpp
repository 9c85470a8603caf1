/*
 * Runs the feedback form as a table of two fixed rows, a text and a strip of pictures, with the
 * send button in the second section's footer. The picker's result is scaled, stored and given a
 * tile; deleteImage undoes exactly that. The state for pictures is spread over pictures_, tiles_,
 * tilePictures_ and pictureCount_, which must change together, and tiles_ is what the strip
 * displays. submit builds the body from the text view and the pictures, and an accepted answer
 * leads to sent, which schedules the pop.
 */
#include "VLFeedBackViewController.h"

#include "VLMainFeedBackViewController.h"
#include "VLMineNavigationItem.h"

#include "Foundation/RunLoop.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "UIKit/CALayer.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextView.h"

#include <algorithm>

namespace {

const QString kStripCellIdentifier = QStringLiteral("collectionCell");
const QColor kFeedbackInk = VLPalette::kText;

// One list serves both viewWillAppear and viewWillDisappear, so that each page view begun is ended
// under the same name.
const QStringList& formPageNames() {
  static const QStringList names{
      QStringLiteral("点击侧滑的反馈_内容问题_提交"), QStringLiteral("点击侧滑的反馈_程序问题_提交"),
      QStringLiteral("点击侧滑的反馈_使用问题_提交"), QStringLiteral("点击侧滑的反馈_其他错误_提交"),
      QStringLiteral("点击侧滑的反馈_对Vorla的建议_提交")};
  return names;
}


// The picked picture drawn into side x side pixels at scale 1.
std::shared_ptr<UIImage> screenshotOf(const std::shared_ptr<UIImage>& picked, int side) {
  // A missing or undecodable picture gives null, which the caller takes as nothing to attach.
  if (!picked || picked->qImage().isNull()) return nullptr;
  // The aspect ratio is not kept: a 400 x 200 picture is squeezed into the square.
  return UIImage::imageWithQImage(picked->qImage().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                  1.0);
}

}  // namespace

VLFeedBackViewController::VLFeedBackViewController(UITableViewStyle style) : UITableViewController(style) {}

void VLFeedBackViewController::viewDidLoad() {
  auto table = tableView();
  table->setEstimatedRowHeight(100);
  table->setShowsVerticalScrollIndicator(false);
  table->setScrollsToTop(false);
  // A fifth of the strip's width, 67 for a table 375 wide. It has to be set before picturesCell
  // runs, which sizes the strip, its items and the tiles from it.
  tileSize_ = (table->bounds().width() - 40) / 5;
  // The title is read here and once more when the text row is built, so setProTypeStr has to be
  // called before the view loads.
  VLMineNavigationItem::install(*this, proTypeStr_, QStringLiteral("返回.png"), [this] { popFeedVC(); });
}

void VLFeedBackViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  for (const QString& name : formPageNames()) AnalyticsKit::beginLogPageView(name);
  VLMineNavigationItem::showBar(*this);
}

void VLFeedBackViewController::viewWillDisappear(bool) {
  for (const QString& name : formPageNames()) AnalyticsKit::endLogPageView(name);
}

void VLFeedBackViewController::popFeedVC() { VLMineNavigationItem::pop(*this); }

// The table

std::optional<CGFloat> VLFeedBackViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // These heights are repeated in textCell and picturesCell, which lay out their contents from
  // them; change both places together.
  if (indexPath.section() == 0) return VLScreenClass::isNarrow() ? 200 : 250;
  return VLScreenClass::isNarrow() ? 120 : 150;
}

std::optional<CGFloat> VLFeedBackViewController::heightForFooterInSection(UITableView&, qint64 section) {
  return section == 1 ? std::optional<CGFloat>(150) : std::nullopt;
}

std::shared_ptr<UIView> VLFeedBackViewController::viewForFooterInSection(UITableView& table, qint64 section) {
  if (section != 1) return nullptr;
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  // Unlike the rows, the footer is built anew on each request, and sendButton_ then refers to the
  // latest button. Nothing the user entered lives here, so nothing is lost.
  auto footer = std::make_shared<UIView>(CGRect(0, 0, table.bounds().width(), 150));
  sendButton_ = std::make_shared<UIButton>(CGRect(20, 50, width - 40, VLScreenClass::isNarrow() ? 40 : 50));
  sendButton_->setBackgroundColor(VLPalette::kAccent);
  sendButton_->setTitle(QStringLiteral("提交反馈"), UIControlState::Normal);
  sendButton_->setTitleColor(kFeedbackInk, UIControlState::Normal);
  sendButton_->addTarget(
      this, [this](UIControl&) { submit(); }, UIControlEvents::TouchUpInside);
  footer->addSubview(sendButton_);
  return footer;
}

std::shared_ptr<UITableViewCell> VLFeedBackViewController::cellForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath) {
  return indexPath.section() == 0 ? textCell() : picturesCell();
}

// Rows are made once and kept, so that the text and the strip survive reloads.
std::shared_ptr<UITableViewCell> VLFeedBackViewController::textCell() {
  if (textCell_) return textCell_;
  const CGFloat height = VLScreenClass::isNarrow() ? 200 : 250;
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  textCell_ = std::make_shared<UITableViewCell>(CGRect(0, 0, width, height));
  textCell_->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto label = std::make_shared<UILabel>(CGRect(20, 20, 150, 30));
  label->setTextColor(kFeedbackInk);
  label->setText(QStringLiteral("%1:").arg(proTypeStr_));
  textCell_->contentView()->addSubview(label);
  // The label ends at y 50, so the text view starts at 70. With a row of 200 it is 100 high and
  // ends at 170; with 250 it ends at 220, leaving 30 below in both cases.
  textView_ = std::make_shared<UITextView>(CGRect(20, label->frame().bottom() + 20, width - 40, height - 100));
  textView_->setBackgroundColor(VLPalette::kPaleBackground);
  textView_->setTintColor(VLPalette::kAccent);
  textView_->setFont(UIFont::systemFontOfSize(VLFontScale::kMediumTitle));
  textView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(sharedSelf(this)));
  textCell_->contentView()->addSubview(textView_);
  const UIFont placeholderFont = UIFont::systemFontOfSize(VLFontScale::kMediumTitle);
  const CGFloat placeholderHeight = TextMeasure::sizeWithAttributes(placeHolderStr_, placeholderFont).height();
  placeHolderLable_ = std::make_shared<UILabel>(CGRect(10, 7, textView_->frame().width(), placeholderHeight));
  placeHolderLable_->setFont(placeholderFont);
  placeHolderLable_->setTextColor(VLPalette::kSecondaryText);
  placeHolderLable_->setText(placeHolderStr_);
  // As a subview of the text view, the placeholder moves with its content; textViewDidChange
  // empties it once there is text.
  textView_->addSubview(placeHolderLable_);
  return textCell_;
}

std::shared_ptr<UITableViewCell> VLFeedBackViewController::picturesCell() {
  // This early return also protects tiles_: a second build would append another add tile.
  if (picturesCell_) return picturesCell_;
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  picturesCell_ = std::make_shared<UITableViewCell>(CGRect(0, 0, width, VLScreenClass::isNarrow() ? 120 : 150));
  picturesCell_->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto label = std::make_shared<UILabel>(CGRect(20, 20, width - 40, 30));
  label->setTextColor(kFeedbackInk);
  label->setText(QStringLiteral("反馈附图(可选):"));
  picturesCell_->contentView()->addSubview(label);
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSize(tileSize_, tileSize_));
  layout->setMinimumInteritemSpacing(0);
  layout->setMinimumLineSpacing(0);
  // The width is exactly five items with no spacing, 335 for items of 67, so the at most four
  // tiles fit on one line.
  pictureStrip_ = std::make_shared<UICollectionView>(
      CGRect(label->frame().x(), label->frame().bottom() + 5, tableView()->bounds().width() - 40, tileSize_), layout);
  pictureStrip_->setBackgroundColor(Qt::white);
  pictureStrip_->setScrollsToTop(false);
  pictureStrip_->registerClass<UICollectionViewCell>(kStripCellIdentifier);
  pictureStrip_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(sharedSelf(this)));
  pictureStrip_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(sharedSelf(this)));
  picturesCell_->contentView()->addSubview(pictureStrip_);
  addTile_ = makeTile(UIImage::imageNamed(QStringLiteral("图片.png")));
  addTile_->addTarget(
      this, [this](UIControl&) { addImage(); }, UIControlEvents::TouchUpInside);
  // The add tile starts as the only entry and stays last, because new pictures are inserted at the
  // front.
  tiles_.push_back(addTile_);
  return picturesCell_;
}

std::shared_ptr<UIButton> VLFeedBackViewController::makeTile(const std::shared_ptr<UIImage>& background) {
  // Leaves a margin of 5 on each side: a tile of 57 in an item of 67.
  auto tile = std::make_shared<UIButton>(CGRect(5, 5, tileSize_ - 10, tileSize_ - 10));
  tile->setBackgroundImage(background, UIControlState::Normal);
  tile->layer().setCornerRadius(8);
  tile->setClipsToBounds(true);
  return tile;
}

// The picture strip

qint64 VLFeedBackViewController::numberOfItemsInSection(UICollectionView&, qint64) { return qint64(tiles_.size()); }

std::shared_ptr<UICollectionViewCell> VLFeedBackViewController::cellForItemAtIndexPath(UICollectionView& strip,
                                                                                       const NSIndexPath& indexPath) {
  auto cell = strip.dequeueReusableCellWithReuseIdentifier(kStripCellIdentifier, indexPath);
  // A reused cell may still hold the tile of another item, which would show or take taps beside
  // the new one.
  for (const auto& old : cell->contentView()->subviews()) old->removeFromSuperview();
  cell->setBackgroundColor(VLPalette::kBorderFill);
  cell->layer().setCornerRadius(8);
  if (indexPath.item() < qint64(tiles_.size())) {
    const auto& tile = tiles_[indexPath.item()];
    // The tile is a kept button that moves between cells, so it is centred again in whichever cell
    // receives it.
    tile->setCenter(CGPoint(tileSize_ / 2, tileSize_ / 2));
    cell->contentView()->addSubview(tile);
  }
  return cell;
}

// Pictures

void VLFeedBackViewController::addImage() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  picker->setAllowsEditing(true);
  picker->navigationBar()->setBarTintColor(VLPalette::kBar);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  // The picker is itself a navigation controller, so this delegate also gets
  // willShowViewController for the picker's screens.
  picker->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(sharedSelf(this)));
  presentViewController(picker, true);
}

void VLFeedBackViewController::willShowViewController(UINavigationController& navigation, UIViewController&, bool) {
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  navigation.navigationBar()->setTintColor(Qt::white);
  UITextAttributes white;
  white.foregroundColor = QColor(Qt::white);
  // Set on the appearance proxy and not on the picker's bar, so it is not limited to this picker.
  UINavigationBar::appearance().titleTextAttributes = white;
}

void VLFeedBackViewController::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                                  const UIImagePickerMediaInfo& info) {
  // The cropped picture wins over the original when there is one. Other media, such as a film,
  // gives null, and the picker is then just dismissed.
  auto picture = info.mediaType == kUTTypeImage
                     ? screenshotOf(info.editedImage ? info.editedImage : info.originalImage, kPictureSide)
                     : nullptr;
  if (picture && pictureCount_ < kMaximumPictures) {
    auto tile = makeTile(picture);
    tile->addTarget(
        this, [this](UIControl& sender) { deleteImage(static_cast<UIButton&>(sender)); },
        UIControlEvents::TouchUpInside);
    pictures_.push_back(picture);
    // Tiles run newest first and pictures_ oldest first, so an index in one does not fit the
    // other: of three pictures, tile 0 belongs to pictures_[2]. This map links them by the tile's
    // address.
    tilePictures_.insert(tile.get(), picture);
    tiles_.insert(tiles_.begin(), tile);
    ++pictureCount_;
    // With the fourth picture the strip briefly has five tiles, four pictures and the add tile.
    // The last one, the add tile, is dropped, and addTile_ keeps it for later.
    if (tiles_.size() == kMaximumPictures + 1) tiles_.pop_back();
  }
  // The strip is reloaded only after the picker has gone. The weak pointer covers a form that was
  // released during the animation.
  picker.dismissViewControllerAnimated(true, [weak = weakSelf(this)] {
    if (auto form = weak.lock(); form && form->pictureStrip_) form->pictureStrip_->reloadData();
  });
}

void VLFeedBackViewController::deleteImage(UIButton& tile) {
  const auto found = std::find_if(tiles_.begin(), tiles_.end(), [&tile](const auto& t) { return t.get() == &tile; });
  // Ignores a button that is no longer in the strip and the add tile, which has no picture to
  // remove.
  if (found == tiles_.end() || *found == addTile_) return;
  // Taken before the erase, which invalidates the iterator.
  const qint64 item = found - tiles_.begin();
  // Holds the button until the method ends: its own tap handler is running, and its address is
  // still needed as the key into tilePictures_.
  auto keep = *found;
  tiles_.erase(found);
  const auto picture = tilePictures_.take(&tile);
  // Compares pointers, not pixels, so a different picture object that looks the same stays.
  pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), picture), pictures_.end());
  --pictureCount_;
  // Going from four pictures to three brings the add tile back. The strip had four items and has
  // four again, so deleting one item would contradict the data source's count; a full reload is
  // needed. From two pictures to one, three items become two and the single deletion below fits.
  if (pictureCount_ == kMaximumPictures - 1 && std::find(tiles_.begin(), tiles_.end(), addTile_) == tiles_.end()) {
    tiles_.push_back(addTile_);
    pictureStrip_->reloadData();
    return;
  }
  // The data source already reports one item fewer here, as a collection view expects of a
  // deletion.
  pictureStrip_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(item, 0)});
}

// Text

void VLFeedBackViewController::textViewDidChange(UITextView& textView) {
  placeHolderLable_->setText(textView.text().isEmpty() ? placeHolderStr_ : QString());
}

void VLFeedBackViewController::scrollViewWillBeginDragging(UIScrollView&) {
  // The strip can scroll before the text row has been built, hence the null check.
  if (textView_ && textView_->isEditing()) textView_->resignFirstResponder();
}

// Sending

QJsonObject VLFeedBackViewController::requestBody() const {
  // Before the text row exists the text is sent as empty; pictures_ goes in the order of picking,
  // the reverse of the strip.
  return VLPostParametersModel::setFeedBackMenuParameters(VLLoginSingle::newinstance()->userID, feedbackType_,
                                                          textView_ ? textView_->text() : QString(), pictures_,
                                                          pictureCount_);
}

void VLFeedBackViewController::submit() {
  const QJsonObject body = requestBody();
  // Either part is enough: a picture without text is sent, and so is text without a picture.
  if ((!textView_ || textView_->text().isEmpty()) && pictureCount_ == 0) {
    requests_.toast(QStringLiteral("请填写反馈内容"));
    return;
  }
  requests_.post(VLServerBase::longBase() + QStringLiteral("/user/feedback"), body)
      .judge(u"feedbackResult")
      .onAccepted([this](const QJsonObject&) { sent(); })
      .onRefused([this](const QJsonObject&) { requests_.toast(QStringLiteral("反馈失败")); })
      .send();
}

void VLFeedBackViewController::sent() {
  const QString event = VLMainFeedBackViewController::kindOfType(feedbackType_).submitEvent;
  // A kind with no submit event is not counted, but the toast and the pop still follow.
  if (!event.isEmpty()) AnalyticsKit::event(event);
  requests_.toast(QStringLiteral("反馈成功"));
  // The user may leave within the delay; if the form has been released by then, the weak pointer
  // makes the timer do nothing.
  pop_ = RunLoop::main().schedule(kPopDelay, TimerModes::Default, [weak = weakSelf(this)] {
    if (auto form = weak.lock()) form->popFeedVC();
  });
}

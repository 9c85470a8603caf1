/*
 * Builds the share sheet and runs its opening and closing. shareViewWithVc stores a block holding
 * the content to share, adds the sheet to the key window and calls show, which dims the screen and
 * then slides the panel up. A platform button runs that block, which shares and then closes;
 * closing plays the two steps in reverse and takes the sheet off the window. Each opening or
 * closing takes a new number from animationRun_, and a chained step goes on only while its number
 * is still the current one.
 */
#include "VLFontScale.h"
#include "VLPalette.h"
#include "VLShareView.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"
#include "VLShareData.h"

namespace {

// The button index is added to kSinaTag to form the share type, so the count and order must agree
// with the platform names in VLShareData.
constexpr int kPlatformCount = 5;
constexpr int kPlatformsWithoutQQ = 3;
constexpr double kGap = 30;

// Touches on the sheet's buttons belong to the buttons: the close-on-tap recognizer leaves them alone.
class ButtonTouchesFilter : public UIGestureRecognizerDelegate {
public:
  bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override {
    // The touch may land on a view inside a button, such as its icon, so the parents are searched
    // up to the sheet itself.
    for (UIView* view = touch.view(); view && view != recognizer.view(); view = view->superview()) {
      if (dynamic_cast<UIControl*>(view)) return false;
    }
    return true;
  }
};

}  // namespace

std::shared_ptr<VLShareView>& VLShareView::instance() {
  static std::shared_ptr<VLShareView> sheet;
  return sheet;
}

std::shared_ptr<VLShareView> VLShareView::shareInstance() {
  auto& sheet = instance();
  if (!sheet) sheet = std::make_shared<VLShareView>(UIScreen::mainScreen().bounds());
  return sheet;
}

VLShareView::VLShareView(const CGRect& frame) : UIView(frame) {
  const double screenWidth = frame.width();
  const double screenHeight = frame.height();
  setBackgroundColor(VLPalette::kClear);
  setUserInteractionEnabled(true);
  auto tap = std::make_shared<UITapGestureRecognizer>([](UIGestureRecognizer& recognizer) {
    if (auto* sheet = dynamic_cast<VLShareView*>(recognizer.view())) sheet->viewTapDo();
  });
  tapDelegate_ = std::make_shared<ButtonTouchesFilter>();
  tap->setDelegate(tapDelegate_);
  addGestureRecognizer(tap);

  // Five buttons and six gaps of kGap (6 * 30 = 180) fill the row: a width of 375 gives buttons of
  // 39. This must be set before panelHeight() is used, which then gives 169.
  width_ = (screenWidth - 180) / 5;
  // The panel starts wholly below the screen's lower edge, at the same place cancelBtnAction
  // slides it back to.
  bottomView_ = std::make_shared<UIView>(CGRect(0, screenHeight + panelHeight(), screenWidth, panelHeight()));
  bottomView_->setBackgroundColor(Qt::white);
  addSubview(bottomView_);

  topLabel_ = std::make_shared<UILabel>(CGRect(0, 10, screenWidth, 20));
  topLabel_->setText(QStringLiteral("分享"));
  topLabel_->setTextAlignment(NSTextAlignment::Center);
  topLabel_->setTextColor(VLPalette::kPlaceholder);
  topLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  bottomView_->addSubview(topLabel_);

  addPlatformButtons();

  // With buttons of 39 the platform row ends at 89 and this button spans 109 to 149, leaving 20 of
  // the panel's 169 below it.
  cancelBtn_ = std::make_shared<UIButton>(CGRect(15, width_ + 70, screenWidth - 30, 40));
  cancelBtn_->setBackgroundColor(VLPalette::kAccent);
  cancelBtn_->setTitle(QStringLiteral("取消"), UIControlState::Normal);
  cancelBtn_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  cancelBtn_->layer().setCornerRadius(5);
  cancelBtn_->addTarget([this](UIControl&) { cancelBtnAction(); }, UIControlEvents::TouchUpInside);
  bottomView_->addSubview(cancelBtn_);
}

VLShareView::~VLShareView() = default;

void VLShareView::addPlatformButtons() {
  for (int i = 0; i < kPlatformCount; ++i) {
    // With buttons of 39 the left edges are 30, 99, 168, 237 and 306; the last button ends at 345,
    // one gap short of 375.
    auto button = std::make_shared<UIButton>(CGRect(kGap + i * (width_ + kGap), 50, width_, width_));
    button->setTag(kSinaTag + i);
    button->addTarget([this](UIControl& sender) { shareBtnAction(sender); }, UIControlEvents::TouchUpInside);
    auto icon = std::make_shared<UIImageView>(CGRect(0, 0, width_, width_));
    icon->setImage(UIImage::imageNamed(QStringLiteral("shareimage_%1").arg(i)));
    icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    button->addSubview(icon);
    bottomView_->addSubview(button);
    // Without QQ the row ends after WeChat moments; the buttons keep their places.
    if (!ShareLoginKit::isQQInstalled() && i + 1 == kPlatformsWithoutQQ) break;
  }
}

// The block is not cleared after a share or on closing; it stays until another one is set.
void VLShareView::share(ShareSuccessBlock block) { shareSuccess_ = std::move(block); }

void VLShareView::shareViewWithVc(const std::shared_ptr<UIViewController>& vc, const QString& imageUrl,
                                  const std::shared_ptr<UIImage>& image, const QString& content, const QString& title,
                                  const QString& url) {
  const auto weak = weakSelf(this);
  // The block outlives the screen that opened the sheet; it must not keep that screen alive.
  std::weak_ptr<UIViewController> presenter = vc;
  getShareBtnWithBlock([weak, presenter, imageUrl, image, content, title, url](qint64 tag) {
    // The content is what was captured at opening. The presenter is null here if its screen has
    // gone in the meantime.
    VLShareData::sharewithType(tag, presenter.lock(), imageUrl, image, content, title, url);
    if (auto sheet = weak.lock()) sheet->cancelBtnAction();
  });
  const auto window = UIWindow::keyWindow();
  if (!window) {
    NSLog(QStringLiteral("share sheet: no window to show in"));
    return;
  }
  window->addSubview(sharedView());
  show();
}

void VLShareView::getShareBtnWithBlock(ShareButtonBlock block) { shareButton_ = std::move(block); }

void VLShareView::shareBtnAction(UIControl& sender) {
  // A second tap while the sheet closes would share the same content twice.
  if (closing_ || !superview()) return;
  // Runs a copy, so the block stays valid even if shareButton_ is replaced during the call.
  if (auto block = shareButton_) block(sender.tag());
}

void VLShareView::show() {
  // Takes over from a closing still under way: if that was run 4, this is run 5, and the closing's
  // remaining steps stop before they remove the sheet.
  const quint64 run = ++animationRun_;
  closing_ = false;
  const auto weak = weakSelf(this);
  // The panel's lower edge meets the screen's: a height of 667 and a panel of 169 give a top of
  // 498.
  const double openTop = bounds().height() - panelHeight();
  UIViewAnimation::animateWithDuration(
      kDimSeconds, [this] { setBackgroundColor(VLPalette::kLightVeil); },
      [weak, run, openTop](bool) {
        auto sheet = weak.lock();
        if (!sheet || sheet->animationRun_ != run) return;
        UIViewAnimation::animateWithDuration(
            kSlideSeconds,
            [sheet, openTop] {
              CGRect frame = sheet->bottomView_->frame();
              frame.moveTop(openTop);
              sheet->bottomView_->setFrame(frame);
            },
            [weak, run](bool) {
              auto sheet = weak.lock();
              if (sheet && sheet->animationRun_ == run) sheet->isShow_ = true;
            });
      });
}

void VLShareView::cancelBtnAction() {
  const quint64 run = ++animationRun_;
  // Blocks the platform buttons until the sheet is off the window or show() opens it again.
  closing_ = true;
  const auto weak = weakSelf(this);
  const double closedTop = bounds().height() + panelHeight();
  UIViewAnimation::animateWithDuration(
      kSlideSeconds,
      [this, closedTop] {
        CGRect frame = bottomView_->frame();
        frame.moveTop(closedTop);
        bottomView_->setFrame(frame);
      },
      [weak, run](bool) {
        auto sheet = weak.lock();
        if (!sheet || sheet->animationRun_ != run) return;
        UIViewAnimation::animateWithDuration(
            kDimSeconds, [sheet] { sheet->setBackgroundColor(VLPalette::kClear); },
            [weak, run](bool) {
              auto sheet = weak.lock();
              if (!sheet || sheet->animationRun_ != run) return;
              // isShow_ stays true throughout the closing and changes only here, once both steps
              // are done.
              sheet->isShow_ = false;
              sheet->closing_ = false;
              sheet->removeFromSuperview();
            });
      });
}

// Also reached by a tap on the white panel or its title, because the filter holds back only
// touches on controls.
void VLShareView::viewTapDo() { cancelBtnAction(); }

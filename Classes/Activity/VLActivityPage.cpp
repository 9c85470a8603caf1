/*
 * Shared builders and navigation steps for the activity screens, all static, with no state kept
 * between calls. A page hands itself in by reference; the helpers then set up its navigation item
 * or act on the navigation controller that holds it. Views come back as shared pointers for the
 * caller to place, and taps are passed on through the closures the caller supplies.
 */
#include "VLActivityPage.h"

#include "VLVorlaAddActivityDetailViewController.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIViewController.h"

void VLActivityPage::addBackAndTitle(UIViewController& page, const QString& title, std::function<void()> back) {
  VLNavigationBarStyle::setUpItem(*page.navigationItem(), title, VLFontScale::kSmallTitle, std::move(back));
  // The item above is set up in either case, but the tint needs a navigation controller, so a page
  // that calls this before it is pushed keeps the bar's former colour. The tint belongs to the
  // bar, which the other pages of the stack share.
  if (auto navigation = page.navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

void VLActivityPage::addDetailButton(UIViewController& page, double fontSize, std::function<void()> tapped) {
  auto detail = std::make_shared<UIButton>(CGRect(0, 0, 80, 20));
  detail->setTitle(QStringLiteral("详情"), UIControlState::Normal);
  detail->setTitleColor(Qt::white, UIControlState::Normal);
  detail->titleLabel()->setFont(UIFont::systemFontOfSize(fontSize));
  // The left inset of 50 leaves the title the last 30 of the button's 80 points, at the right
  // edge, while the whole 80 x 20 area stays the button's own.
  detail->setTitleEdgeInsets(UIEdgeInsetsMake(5, 50, 0, 0));
  detail->addTarget(
      &page, [tapped = std::move(tapped)](UIControl&) { tapped(); }, UIControlEvents::TouchUpInside);
  page.navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(detail));
}

void VLActivityPage::popCheckIn(UIViewController& page, bool fromDetail) {
  auto navigation = page.navigationController();
  // A page outside a navigation stack has nothing to pop, so the call does nothing.
  if (!navigation) return;
  if (fromDetail) {
    navigation->popToRootViewControllerAnimated(true);
  } else {
    navigation->popViewControllerAnimated(true);
  }
}

void VLActivityPage::pushActivityDetail(UIViewController& page, qint64 activityID, const QString& activityName) {
  auto navigation = page.navigationController();
  if (!navigation) return;
  auto detail = std::make_shared<VLVorlaAddActivityDetailViewController>();
  // The three values are set before the push, so the page has them by the time its view is loaded
  // and shown.
  detail->setActivityID(activityID);
  detail->setActivityName(activityName);
  detail->setWhetherApplySucceed(true);
  navigation->pushViewController(detail, true);
}

void VLActivityPage::presentLogin(UIViewController& page) {
  VLRoutes::present(page, VLLoginRoute{.loginStyle = 1, .whiteBackground = true});
}

std::shared_ptr<UITableView> VLActivityPage::makeTable(const CGRect& frame, UITableViewStyle style) {
  auto table = std::make_shared<UITableView>(frame, style);
  table->setBackgroundColor(Qt::white);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setShowsVerticalScrollIndicator(false);
  table->setScrollsToTop(false);
  return table;
}

std::shared_ptr<UILabel> VLActivityPage::label(const CGRect& frame, const QColor& colour, double fontSize,
                                               NSTextAlignment alignment) {
  auto made = std::make_shared<UILabel>(frame);
  made->setTextColor(colour);
  made->setFont(UIFont::systemFontOfSize(fontSize));
  made->setTextAlignment(alignment);
  return made;
}

std::shared_ptr<UIButton> VLActivityPage::fitnessShareButton(CGFloat panelWidth, std::function<void()> tapped) {
  // Leaves 15 points free at the panel's right: in a 300-point panel the button runs from 260 to
  // 285.
  auto button = std::make_shared<UIButton>(CGRect(panelWidth - 40, 10, 25, 40));
  button->setTitle(QStringLiteral("分享"), UIControlState::Normal);
  button->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // The top inset of 30 leaves the title the lowest 10 of the 40 points, clear of the picture,
  // which ends at 25.
  button->setTitleEdgeInsets(UIEdgeInsetsMake(30, 0, 0, 0));
  auto picture = std::make_shared<UIImageView>(CGRect(0, 0, 25, 25));
  picture->setContentMode(UIViewContentMode::ScaleToFill);
  picture->setImage(UIImage::imageNamed(QStringLiteral("activityShare_yellow")));
  button->addSubview(picture);
  button->addTarget(
      button.get(), [tapped = std::move(tapped)](UIControl&) { tapped(); }, UIControlEvents::TouchUpInside);
  return button;
}

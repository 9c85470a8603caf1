/*
 * Gives pages a common navigation bar: install, called as a page loads, fills its navigation item,
 * and showBar, called at each appearance, restores the bar's visibility and tint.
 */
#include "VLMineNavigationItem.h"

#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

void VLMineNavigationItem::install(UIViewController& page, const QString& title, const QString& backImage,
                                   std::function<void()> back) {
  page.setEdgesForExtendedLayout(UIRectEdge::None);
  // The default captures the page by reference, so it must not run after the page is gone.
  if (!back) back = [&page] { pop(page); };
  VLNavigationBarStyle::setUpItem(*page.navigationItem(), title, VLFontScale::kLargeTitle, std::move(back),
                                  VLNavigationBarStyle::kTitleHeight, backImage);
}

void VLMineNavigationItem::showBar(UIViewController& page) {
  auto navigation = page.navigationController();
  if (!navigation) return;
  // The bar is shared by the pages of the stack, so a page cannot rely on the state another one
  // left.
  navigation->setNavigationBarHidden(false, false);
  navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

void VLMineNavigationItem::pop(UIViewController& page) {
  if (auto navigation = page.navigationController()) navigation->popViewControllerAnimated(true);
}

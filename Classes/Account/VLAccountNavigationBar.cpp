/*
 * Passes the account screens' titles and back actions on to VLNavigationBarStyle, which builds the
 * bar or fills the given item. make fixes the title size itself, while setUpItem leaves size and
 * height to its caller.
 */
#include "VLAccountNavigationBar.h"

#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

VLAccountNavigationBar::Bar VLAccountNavigationBar::make(const QString& title, std::function<void()> back) {
  auto made = VLNavigationBarStyle::makeBar(title, VLFontScale::kLargeTitle, 50, std::move(back));
  return Bar{made.bar, made.backButton};
}

std::shared_ptr<UIButton> VLAccountNavigationBar::setUpItem(UINavigationItem& item, const QString& title,
                                                            double titleSize, double titleHeight,
                                                            std::function<void()> back) {
  // The callback comes before the height here, the other way round from this method's own
  // parameters.
  return VLNavigationBarStyle::setUpItem(item, title, titleSize, std::move(back), titleHeight);
}

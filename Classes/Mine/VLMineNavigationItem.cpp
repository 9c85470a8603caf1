#include "VLMineNavigationItem.h"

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
  auto button = std::make_shared<UIButton>(CGRect(14, 0, 11, 19));
  button->setImage(UIImage::imageNamed(backImage), UIControlState::Normal);
  button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  if (!back) back = [&page] { pop(page); };
  button->addTarget(
      &page, [back = std::move(back)](UIControl&) { back(); }, UIControlEvents::TouchUpInside);
  page.navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
  auto label = std::make_shared<UILabel>(CGRect(0, 0, 100, 40));
  label->setTextColor(Qt::white);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), 18));
  label->setText(title);
  page.navigationItem()->setTitleView(label);
}

void VLMineNavigationItem::showBar(UIViewController& page) {
  auto navigation = page.navigationController();
  if (!navigation) return;
  navigation->setNavigationBarHidden(false, false);
  navigation->navigationBar()->setBarTintColor(QColor(16, 16, 16));
}

void VLMineNavigationItem::pop(UIViewController& page) {
  if (auto navigation = page.navigationController()) navigation->popViewControllerAnimated(true);
}

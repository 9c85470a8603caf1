#include "VLActivityPage.h"

#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIViewController.h"

void VLActivityPage::addBackAndTitle(UIViewController& page, const QString& title, std::function<void()> back) {
  auto button = std::make_shared<UIButton>(CGRect(14, 0, 11, 19));
  button->setImage(UIImage::imageNamed(QStringLiteral("返回")), UIControlState::Normal);
  button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  button->addTarget(&page, [back = std::move(back)](UIControl&) { back(); }, UIControlEvents::TouchUpInside);
  page.navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
  auto titleView = label(CGRect(0, 0, 100, 40), Qt::white, 16, NSTextAlignment::Center);
  titleView->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), 16));
  titleView->setText(title);
  page.navigationItem()->setTitleView(titleView);
  if (auto navigation = page.navigationController()) {
    navigation->navigationBar()->setBarTintColor(QColor::fromRgbF(0.062745, 0.062745, 0.062745));
  }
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

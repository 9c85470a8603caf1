#include "VLAccountNavigationBar.h"

#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

VLAccountNavigationBar::Bar VLAccountNavigationBar::make(const QString& title, std::function<void()> back) {
  auto bar = std::make_shared<UINavigationBar>(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), kHeight));
  bar->setTintColor(Qt::white);
  bar->setBarTintColor(UIColor::colorWithRGB255(16, 16, 16));
  UINavigationBar::appearance().titleTextAttributes = UITextAttributes{std::nullopt, QColor(Qt::white)};

  auto item = std::make_shared<UINavigationItem>(QString());
  auto backButton = setUpItem(*item, title, 18, 50, std::move(back));
  bar->pushNavigationItem(item, false);
  return Bar{bar, backButton};
}

std::shared_ptr<UIButton> VLAccountNavigationBar::setUpItem(UINavigationItem& item, const QString& title,
                                                            double titleSize, double titleHeight,
                                                            std::function<void()> back) {
  auto titleLabel = std::make_shared<UILabel>(CGRect(0, 0, 100, titleHeight));
  titleLabel->setTextColor(Qt::white);
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setText(title);
  titleLabel->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), titleSize));
  item.setTitleView(titleLabel);

  auto backButton = std::make_shared<UIButton>(CGRect(14, 0, 11, 19));
  backButton->setImage(UIImage::imageNamed(QStringLiteral("返回")), UIControlState::Normal);
  backButton->setContentMode(UIViewContentMode::ScaleAspectFit);
  backButton->addTarget([back = std::move(back)](UIControl&) { back(); }, UIControlEvents::TouchUpInside);
  item.setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(backButton));
  return backButton;
}

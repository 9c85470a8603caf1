/*
 * Renders a section header and a section footer by hand, then checks them twice: through the
 * views' accessors, and by sampling pixels of a screenshot. The backdrop is a slightly grey 250,
 * so a pure white pixel can come from the section views but not from behind them.
 */
#include "Home/VLMyCollectionReusableView.h"
#include "VLMyCollectionReusableViewTestAPI.h"

#include "Other/VLPalette.h"
#include "Other/VLTwoSortModel.h"
#include "ScreenDriver.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The pixel of the screenshot at a point of the screen.
QColor pixelAt(const QImage& shot, const CGPoint& point) {
  // Screenshots may hold more pixels than the screen has points. On a double-density shot the
  // point (1, 89) reads the pixel (2, 178).
  const double scale = shot.width() / UIScreen::mainScreen().bounds().width();
  return shot.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

}  // namespace

TEST(MySubscriptionSectionViewTest, HeaderNamesTheCategoryAndFooterShowsTheHintOverAFullWidthRule) {
  ScreenDriver driver;
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  auto category = std::make_shared<VLTwoSortModel>();
  // The name has to be wider than the 100-point label, or the pixel check beside the label proves
  // nothing.
  category->name = QStringLiteral("一个名字很长很长很长很长的分类");
  auto backdrop = std::make_shared<UIView>(CGRect(0, 0, W, 200));
  backdrop->setBackgroundColor(UIColor::colorWithRGB255(250, 250, 250));
  auto header = std::make_shared<VLMyCollectionReusableView>(CGRect(0, 20, W, 25));
  header->setReusableViewWithModel(category, true);
  auto footer = std::make_shared<VLMyCollectionReusableView>(CGRect(0, 60, W, 30));
  footer->setReusableViewWithModel(nullptr, false);
  footer->setBorderView();
  backdrop->addSubview(header);
  backdrop->addSubview(footer);
  driver.show(backdrop);
  driver.runFor(0.1);

  EXPECT_EQ(header->label()->text(), category->name);
  EXPECT_EQ(header->label()->frame(), CGRect(10, 5, 100, 20));
  EXPECT_EQ(header->label()->font().pointSize(), 15);
  EXPECT_EQ(header->label()->textColor(), VLPalette::kDetailText);
  EXPECT_EQ(footer->label()->text(), QStringLiteral("长按编辑删除或排序"));
  EXPECT_EQ(footer->label()->frame(), CGRect(W - 120, 0, 120, 20));
  EXPECT_EQ(footer->label()->font().pointSize(), 12);
  EXPECT_EQ(VLMyCollectionReusableViewTestAPI::borderView(*footer)->frame(), CGRect(0, 28, W, 2));

  const QImage shot = driver.screenshot();
  driver.saveScreenshot(QStringLiteral("my-subscriptions-section-views.png"));
  // The footer starts at y 60 and its rule at 28 within it, so the rule covers 88 to 90: 89 falls
  // inside it and 87 just above.
  EXPECT_EQ(pixelAt(shot, CGPoint(1, 89)), QColor(204, 204, 204)) << "the rule starts at the left edge";
  EXPECT_EQ(pixelAt(shot, CGPoint(W - 1, 89)), QColor(204, 204, 204)) << "and ends at the right one";
  EXPECT_EQ(pixelAt(shot, CGPoint(W / 2, 87)), QColor(Qt::white)) << "above it the footer is white";
  // The label spans x 10 to 110, so 113 is just past its end, at mid-height of the text.
  EXPECT_EQ(pixelAt(shot, CGPoint(113, 35)), QColor(Qt::white)) << "the long name is cut at the label's width";

  // A footer handed out again for the last section comes without its rule.
  footer->prepareForReuse();
  EXPECT_EQ(VLMyCollectionReusableViewTestAPI::borderView(*footer), nullptr);
  // What remains is the label.
  EXPECT_EQ(footer->subviews().size(), 1u);
}

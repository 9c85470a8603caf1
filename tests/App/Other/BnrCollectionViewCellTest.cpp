/*
 * Checks the overlays that a banner cell lays over its picture: title with category button, title
 * with participant count, and the plain title strip. The texts and flags are set on a carousel,
 * which hands them to its cells, so the tests configure a carousel, force a layout and then fetch
 * the cell of one item. Items repeat the banners: with two banners, item 100 shows banner 0 and
 * item 101 banner 1. Expected frames are computed from the width W.
 */
#include "BnrCycleScrollViewTestAPI.h"

#include "Other/BnrCollectionViewCell.h"
#include "Other/BnrCycleScrollView.h"

#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <gtest/gtest.h>

namespace {

constexpr double W = 375;
const QString kShortTitle = QStringLiteral("校园跑");
const QString kLongTitle = QStringLiteral("大学四年怎样规划才不后悔：学长学姐写给新生的十条建议与一份书单");

// 64 x 36 has the 16:9 shape of the banners.
std::shared_ptr<UIImage> solid(const QColor& color) {
  QImage image(64, 36, QImage::Format_RGB32);
  image.fill(color);
  return UIImage::imageWithQImage(image);
}

// Auto scrolling is off so that the item under test stays put, and the layout is forced because
// these carousels are in no window. The frame is W * 9 / 16 high whatever the flags say. With both
// flags false the category overlay appears, with both true the activity overlay.
std::shared_ptr<BnrCycleScrollView> carouselWithTitles(bool homeScroller, bool vorlaAddScroller,
                                                       const QStringList& titles, const QStringList& texts) {
  auto carousel = std::make_shared<BnrCycleScrollView>(CGRect(0, 0, W, W * 9 / 16));
  carousel->setAutoScroll(false);
  carousel->setIsHomeScroller(homeScroller);
  carousel->setIsVorlaAddScroller(vorlaAddScroller);
  carousel->setLocalizationImagesGroup({solid(Qt::darkCyan), solid(Qt::darkMagenta)});
  carousel->setDefineNewTitleArray(titles);
  carousel->setDefineNewTypeButtonArray(texts);
  carousel->setNeedsLayout();
  carousel->layoutIfNeeded();
  return carousel;
}

// Scrolls to the item and lays the collection view out first, so that a cell exists for it. The
// cast is to a reference: a cell of another type throws std::bad_cast. The cell belongs to the
// carousel, which must outlive the reference.
BnrCollectionViewCell& cellAt(BnrCycleScrollView& carousel, qint64 item) {
  BnrCycleScrollViewTestAPI api(carousel);
  api.showItem(item);
  api.mainView().layoutIfNeeded();
  auto cell = api.mainView().cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
  EXPECT_TRUE(cell);
  return dynamic_cast<BnrCollectionViewCell&>(*cell);
}

}  // namespace

TEST(BnrCollectionViewCell, CategoryOverlayPlacesTitleByItsMeasuredHeight) {
  struct Case {
    const char* name;
    QString title;
    CGRect label;
  };
  // The offsets add up from the bottom edge: 10 margin, 20 button, 5 gap and the label's height,
  // so 65 for a label of 30 and 85 for one of 50. With a bottom of 210.94, the one-line label
  // covers 145.94 to 175.94 and the button 180.94 to 200.94.
  const double bottom = W * 9 / 16;
  const Case cases[] = {
      {"one line", kShortTitle, CGRect(0.06 * W, bottom - 65, 0.88 * W, 30)},
      {"two lines", kLongTitle, CGRect(0.06 * W, bottom - 85, 0.88 * W, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = carouselWithTitles(false, false, {c.title, c.title}, {QStringLiteral("职业规划"), QString()});
    // Item 100 is banner 0, which has the category text; the empty text belongs to banner 1.
    auto& cell = cellAt(*carousel, 100);
    EXPECT_EQ(cell.scrollerViewLabel()->frame(), c.label);
    EXPECT_EQ(cell.scrollerViewLabel()->text(), c.title);
    EXPECT_EQ(cell.scrollerViewLabel()->numberOfLines(), 2);
    EXPECT_EQ(cell.scrollerViewLabel()->font().pointSize(), 20);
    const auto button = cell.scrollerViewTypeButton();
    EXPECT_EQ(button->frame(), CGRect(c.label.left(), c.label.bottom() + 5, 60, 20));
    EXPECT_EQ(button->titleForState(UIControlState::Normal), QStringLiteral("职业规划"));
    EXPECT_EQ(button->titleColorForState(UIControlState::Normal), QColor(51, 51, 51));
    EXPECT_EQ(button->layer().cornerRadius(), 5);
    EXPECT_EQ(cell.participantsLabel()->frame(), CGRect());
  }
}

TEST(BnrCollectionViewCell, ActivityOverlayShowsParticipantsUnderTheTitle) {
  struct Case {
    const char* name;
    QString title;
    CGRect label;
  };
  // This overlay is measured from half the width, 187.5, although the carousel is 210.94 high. The
  // one-line label covers 122.5 to 152.5 and the participants 157.5 to 177.5, again 10 above the
  // bottom.
  const double bottom = W * 0.5;
  const Case cases[] = {
      {"one line", kShortTitle, CGRect(0.06 * W, bottom - 65, 0.88 * W, 30)},
      {"two lines", kLongTitle, CGRect(0.06 * W, bottom - 85, 0.88 * W, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = carouselWithTitles(true, true, {c.title, c.title}, {QStringLiteral("1024"), QStringLiteral("7")});
    // Item 101 is banner 1, so the expected count is the second text, 7, and not 1024.
    auto& cell = cellAt(*carousel, 101);
    EXPECT_EQ(cell.scrollerViewLabel()->frame(), c.label);
    EXPECT_EQ(cell.scrollerViewLabel()->font().pointSize(), 18);
    EXPECT_EQ(cell.participantsLabel()->frame(), CGRect(c.label.left(), c.label.bottom() + 5, c.label.width(), 20));
    EXPECT_EQ(cell.participantsLabel()->text(), QStringLiteral("已参与7人"));
    EXPECT_EQ(cell.scrollerViewDimImageView()->frame().height(), W * 0.5);
    EXPECT_EQ(cell.scrollerViewTypeButton()->frame(), CGRect()) << "home banners have no category button";
  }
}

TEST(BnrCollectionViewCell, PlainBannersAndShortListsShowNoOverlayText) {
  // A home carousel without the second flag ignores the overlay texts, even though both lists are
  // filled.
  auto plain = carouselWithTitles(true, false, {kShortTitle, kShortTitle}, {QStringLiteral("x"), QStringLiteral("y")});
  auto& plainCell = cellAt(*plain, 100);
  EXPECT_EQ(plainCell.scrollerViewLabel()->frame(), CGRect());
  EXPECT_TRUE(plainCell.scrollerViewLabel()->text().isEmpty());

  // Lists shorter than the banners leave the missing banners' texts empty.
  auto shortLists = carouselWithTitles(false, true, {kShortTitle}, {});
  // Banner 1 lies past the end of the one title and of the empty type list. Its texts must come
  // out empty, without reading beyond either list.
  auto& second = cellAt(*shortLists, 101);
  EXPECT_TRUE(second.scrollerViewLabel()->text().isEmpty());
  EXPECT_TRUE(second.scrollerViewTypeButton()->titleForState(UIControlState::Normal).isEmpty());
  // The fixed words around the number remain when the number is missing.
  EXPECT_EQ(second.participantsLabel()->text(), QStringLiteral("已参与人"));
}

TEST(BnrCollectionViewCell, TitleStripTakesTheCarouselStyleOnce) {
  auto carousel = std::make_shared<BnrCycleScrollView>(CGRect(0, 0, W, 200));
  carousel->setAutoScroll(false);
  carousel->setIsHomeScroller(true);
  // The strip's style is set before the first layout because a cell takes it over once, when it is
  // first configured.
  carousel->setTitleLabelHeight(40);
  carousel->setTitleLabelBackgroundColor(QColor(10, 20, 30));
  carousel->setLocalizationImagesGroup({solid(Qt::red), solid(Qt::blue)});
  carousel->setTitlesGroup({QStringLiteral("第一条"), QStringLiteral("第二条")});
  carousel->setNeedsLayout();
  carousel->layoutIfNeeded();
  auto& cell = cellAt(*carousel, 100);
  cell.layoutIfNeeded();
  EXPECT_EQ(cell.title(), QStringLiteral("第一条"));
  // The label puts three spaces before the text, while title() keeps the text as it was given.
  EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("   第一条"));
  EXPECT_FALSE(cell.titleLabel()->isHidden());
  // The strip sits at the bottom edge: 200 - 40 = 160.
  EXPECT_EQ(cell.titleLabel()->frame(), CGRect(0, 160, W, 40));
  EXPECT_EQ(cell.titleLabel()->backgroundColor(), QColor(10, 20, 30));

  // A cell that is already configured keeps its first colour, even after a reload. To restyle a
  // carousel, the colour has to be set before its cells exist.
  carousel->setTitleLabelBackgroundColor(QColor(200, 0, 0));
  BnrCycleScrollViewTestAPI(*carousel).mainView().reloadData();
  auto& again = cellAt(*carousel, 100);
  EXPECT_TRUE(again.hasConfigured());
  EXPECT_EQ(again.titleLabel()->backgroundColor(), QColor(10, 20, 30));

  // A cell that was never given a title must hide its strip rather than show an empty bar.
  auto fresh = std::make_shared<BnrCollectionViewCell>(CGRect(0, 0, 100, 50));
  fresh->layoutIfNeeded();
  EXPECT_TRUE(fresh->titleLabel()->isHidden());
}

// Stacks three carousels on one 375 x 667 screen, one for each kind of overlay: the first ends at
// 210.94, the second runs from 230 to 417.5 and the third from 440 to 650.94, so none covers
// another.
TEST(BnrCollectionViewCell, ScreenWithCategoryOverlay) {
  ScreenDriver driver;
  auto root = std::make_shared<UIView>(CGRect(0, 0, W, 667));
  root->setBackgroundColor(Qt::white);
  auto carousel = std::make_shared<BnrCycleScrollView>(CGRect(0, 0, W, W * 9 / 16));
  carousel->setPageControlAliment(0);
  carousel->setDotColor(QColor(255, 209, 69));
  carousel->setPageControlStyle(0);
  carousel->setAutoScrollTimeInterval(5.0);
  carousel->setLocalizationImagesGroup({solid(QColor(70, 110, 160)), solid(QColor(160, 90, 60)), solid(Qt::darkGreen)});
  carousel->setDefineNewTitleArray({kLongTitle, kShortTitle, kShortTitle});
  carousel->setDefineNewTypeButtonArray({QStringLiteral("职业规划"), QStringLiteral("运动"), QStringLiteral("读书")});
  root->addSubview(carousel);
  auto activities = std::make_shared<BnrCycleScrollView>(CGRect(0, 230, W, W * 0.5));
  activities->setIsHomeScroller(true);
  activities->setIsVorlaAddScroller(true);
  activities->setShowPageControl(false);
  activities->setAutoScroll(false);
  activities->setLocalizationImagesGroup({solid(QColor(90, 60, 140))});
  activities->setDefineNewTitleArray({QStringLiteral("公益跑：每一步都算数")});
  activities->setDefineNewTypeButtonArray({QStringLiteral("2048")});
  root->addSubview(activities);
  auto home = std::make_shared<BnrCycleScrollView>(CGRect(0, 440, W, W * 9 / 16));
  home->setIsHomeScroller(true);
  // The titles go in before the images here, the reverse of the strip test above, and must show
  // all the same.
  home->setTitlesGroup({QStringLiteral("本周推荐"), QStringLiteral("新生指南")});
  home->setLocalizationImagesGroup({solid(QColor(60, 130, 120)), solid(QColor(130, 120, 60))});
  root->addSubview(home);
  driver.show(root);
  // Much shorter than the first carousel's 5 s interval, so its first banner, with the long title,
  // is still the one to be found.
  driver.runFor(0.5);

  EXPECT_TRUE(driver.findByText(QStringLiteral("职业规划")));
  EXPECT_TRUE(driver.findByText(kLongTitle));
  EXPECT_TRUE(driver.findByText(QStringLiteral("已参与2048人")));
  EXPECT_TRUE(driver.findByText(QStringLiteral("   本周推荐")));
  EXPECT_FALSE(driver.saveScreenshot(QStringLiteral("banner_carousel.png")).isEmpty());
}

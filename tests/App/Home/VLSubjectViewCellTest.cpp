/*
 * Checks the height arithmetic of a subject card and the way its touches reach a delegate. The
 * first test compares the static height calculation with the frames of a cell built from the same
 * list. The second sends the pin button's event and a real screen tap through a recording
 * delegate. One listener serves all the cells of that test, so what it collected is checked after
 * the loop.
 */
#include "Home/VLColumnModel.h"
#include "Home/VLSubjectViewCell.h"

#include "Other/UIButtonWithIndexPath.h"
#include "ScreenDriver.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

// Only article 0 takes infoImgType, the others get 0: (3, 1) gives one article of type 1 followed
// by two of type 0. A count of 0 gives an empty list.
VLSubjectViewCell::Articles subjectArticles(int count, int infoImgType) {
  VLSubjectViewCell::Articles articles;
  for (int i = 0; i < count; ++i) {
    auto article = std::make_shared<VLColumnModel>();
    article->pageTitle = QStringLiteral("文章 %1").arg(i);
    article->thirdTypeName = QStringLiteral("物理");
    article->infoImgType = i == 0 ? infoImgType : 0;
    articles.append(article);
  }
  return articles;
}

// Records what the card reports.
class SubjectCellListener : public VLSubjectViewCellDelegate {
public:
  void touchToTopButton(const NSIndexPath& indexPath) override { pinned.append(indexPath.section()); }
  void touchCancelToTopButton(const NSIndexPath& indexPath) override { unpinned.append(indexPath.section()); }
  void viewTapActionWithColumnModel(const std::shared_ptr<VLColumnModel>& model) override { tapped = model; }
  QList<qint64> pinned, unpinned;
  std::shared_ptr<VLColumnModel> tapped;
};

}  // namespace

TEST(VLSubjectViewCell, CardHeightsForNoneToFourArticles) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // A picture at 12:5 across W - 24. With W = 384 that is 360 * 5 / 12 = 150, so a single big
  // article expects a card of 150 + 44 = 194.
  const CGFloat big = (W - 24) * 5 / 12;
  struct Case {
    int count;
    int infoImgType;
    CGFloat height;
  };
  // More than three articles show the first three rather than a row of height 0.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 136}, Case{2, 0, 236}, Case{3, 0, 336}, Case{4, 0, 336},
                        Case{1, 1, big + 44}, Case{2, 1, big + 139}, Case{3, 1, big + 244}, Case{5, 1, big + 244}}) {
    const auto articles = subjectArticles(c.count, c.infoImgType);
    EXPECT_DOUBLE_EQ(VLSubjectViewCell::cardHeight(articles), c.height)
        << c.count << " articles, big " << c.infoImgType;
    VLSubjectViewCell cell(UITableViewCellStyle::Default, QStringLiteral("subjectIdentifier"), articles);
    EXPECT_DOUBLE_EQ(cell.colorView()->frame().height(), c.height);
    // The cell is 20 higher than its card, 156 for a card of 136, except without articles, where
    // both are 0.
    EXPECT_DOUBLE_EQ(cell.frame().height(), c.count == 0 ? 0 : c.height + 20);
    // The index counts from zero, so view 2 is the third article. View 3 stays null even for five
    // articles.
    EXPECT_EQ(bool(cell.articleView(2)), c.count >= 3);
    EXPECT_FALSE(cell.articleView(3));
  }
  VLSubjectViewCell large(UITableViewCellStyle::Default, QStringLiteral("subjectIdentifier"), subjectArticles(1, 1));
  // The picture is narrower than the width its card height is computed from: with W = 384 it is
  // 350 wide and about 145.8 high, against 150 in the card height.
  EXPECT_DOUBLE_EQ(large.headImageView()->frame().width(), W - 34);
  EXPECT_DOUBLE_EQ(large.headImageView()->frame().height(), (W - 34) * 5 / 12);
}

TEST(VLSubjectViewCell, PinButtonAndArticleTapsReachTheDelegate) {
  const auto articles = subjectArticles(3, 0);
  auto listener = std::make_shared<SubjectCellListener>();
  for (bool pinned : {false, true}) {
    auto cell = std::make_shared<VLSubjectViewCell>(UITableViewCellStyle::Default, QStringLiteral("subjectIdentifier"),
                                                    articles);
    // The flag is set before the model is handed over; title and background are read straight
    // after that.
    cell->TopButtonWithIndexpath()->whetherTotTop = pinned;
    cell->setDelegate(listener);
    cell->setSubjectCellWithModel(articles, NSIndexPath(4, 0));
    EXPECT_EQ(cell->TopButtonWithIndexpath()->currentTitle(),
              pinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶"));
    EXPECT_EQ(cell->colorView()->backgroundColor(), pinned ? QColor(253, 253, 241) : QColor(Qt::white));
    // The flag decides which callback fires, so over the two passes each list receives a single 4,
    // the section of the index path.
    cell->TopButtonWithIndexpath()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  }
  EXPECT_EQ(listener->pinned, QList<qint64>({4}));
  EXPECT_EQ(listener->unpinned, QList<qint64>({4}));

  auto cell =
      std::make_shared<VLSubjectViewCell>(UITableViewCellStyle::Default, QStringLiteral("subjectIdentifier"), articles);
  cell->setDelegate(listener);
  cell->setSubjectCellWithModel(articles, NSIndexPath(0, 0));
  ScreenDriver driver;
  driver.show(std::static_pointer_cast<UIView>(cell));
  driver.tap(cell->articleView(2).get());
  // Compares pointers: the delegate must get the very model from the list, and the last one rather
  // than the first.
  EXPECT_EQ(listener->tapped, articles.at(2));
}

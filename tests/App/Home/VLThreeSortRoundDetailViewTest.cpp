/*
 * Checks where a category header puts up to three round pictures, which index a tap on them
 * reports, and how quote marks frame the description. Every test builds its header through one
 * helper, which fills in a description, attaches the recorder and shows the header on the driver's
 * screen. The expected frames are written out from the screen width, so a change in picture size
 * or overlap has to be made here as well.
 */
#include "Home/VLThreeSortRoundDetailView.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLThreeSortRoundDetailViewDelegate.h"
#include "Home/VLThreeSortRoundView.h"

#include "ChannelPageFixture.h"
#include "Other/VLThreeSortModel.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

class HeaderTapRecorder : public VLThreeSortRoundDetailViewDelegate {
public:
  void touchRefreshThreeType(qint64 tag) override { tags.append(tag); }
  QList<qint64> tags;
};

class CategoryHeaderTest : public ChannelPageFixture {
protected:
  VLThreeSortList siblings(qint64 count) {
    // A missing reference list becomes an empty one, and mid() returns fewer entries when the list
    // is too short. Either way the picture assertion in the layout test fails, rather than an
    // index going out of range.
    return VLSortDetailHeadModel::referenceThreeTypeArray(6).value_or(VLThreeSortList()).mid(0, count);
  }
  std::shared_ptr<VLThreeSortRoundDetailView> show(const VLThreeSortList& list) {
    const CGFloat W = UIScreen::mainScreen().bounds().width();
    auto header = std::make_shared<VLThreeSortRoundDetailView>(CGRect(0, 0, W, 245), list, QStringLiteral("物理"));
    header->threeSortDesribeLabel(QStringLiteral("从经典力学到量子世界，理解万物运行的规律。"));
    header->setDelegate(recorder_);
    driver_.show(header);
    driver_.runFor(0.1);
    return header;
  }
  // Shared by all the headers a test shows, so a test that shows several clears the tags in
  // between.
  std::shared_ptr<HeaderTapRecorder> recorder_ = std::make_shared<HeaderTapRecorder>();
};

}  // namespace

TEST_F(CategoryHeaderTest, LaysOutOneTwoAndThreeCategoriesAndReportsTheTappedIndex) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  struct Case {
    qint64 count;
    QList<CGRect> frames;
  };
  // Pictures are 83 or 63 wide and overlap by 10. For two, the big one covers 0 to 83 and the
  // small one starts at 73, so the row is 73 + 63 = 136 wide and is centred by (W - 136) / 2. For
  // three it is 126 + 63 = 189. Tops of 35 and 45 put the centres of both sizes on one line: 35 +
  // 41.5 = 45 + 31.5.
  const QList<Case> cases{
      {1, {CGRect((W - 83) / 2, 35, 83, 83)}},
      {2, {CGRect((W - 136) / 2, 35, 83, 83), CGRect((W - 136) / 2 + 73, 45, 63, 63)}},
      {3,
       {CGRect((W - 189) / 2, 45, 63, 63), CGRect((W - 189) / 2 + 53, 35, 83, 83),
        CGRect((W - 189) / 2 + 126, 45, 63, 63)}},
  };
  for (const auto& [count, frames] : cases) {
    auto header = show(siblings(count));
    const std::shared_ptr<UIImageView> pictures[3] = {
        header->referenceFirstImageView(), header->referenceSecondImageView(), header->referenceThirdImageView()};
    recorder_->tags.clear();
    for (qint64 i = 0; i < 3; ++i) {
      // Stops the test on a mismatch, because the lines below use the picture and its expected
      // frame.
      ASSERT_EQ(pictures[i] != nullptr, i < count) << count;
      if (!pictures[i]) continue;
      EXPECT_EQ(pictures[i]->frame(), frames.at(i)) << count << " " << i;
      EXPECT_NE(pictures[i]->image(), nullptr);
      driver_.tap(pictures[i].get());
    }
    // Overlapping pictures: a tap on the overlap goes to the later one, so tap by centre only where it is clear.
    EXPECT_EQ(recorder_->tags.size(), count);
    // Tags are indexes from zero, so with three categories the last picture must report 2.
    EXPECT_TRUE(recorder_->tags.contains(count - 1));
    driver_.saveScreenshot(QStringLiteral("category-header-%1.png").arg(count));
  }
}

TEST_F(CategoryHeaderTest, LongDescriptionIsCutAndQuotesHugTheLabel) {
  auto header = show(siblings(3));
  // Replaces the text the helper had set on a header already on screen, so the quote marks must
  // follow a label that changes size later.
  header->threeSortDesribeLabel(QString(300, QChar(u'长')));
  auto label = header->describeThreeSortLabel();
  EXPECT_LE(label->frame().height(), 100.0);
  EXPECT_EQ(header->quotesLeftImageView()->frame().right() + 10, label->frame().left() - 0);
  EXPECT_EQ(header->quotesRightImageView()->frame().left(), label->frame().right() + 10);
  EXPECT_EQ(header->quotesLeftImageView()->frame().top(), label->frame().top() + 5);
}

TEST_F(CategoryHeaderTest, EmptyListShowsTheBandOnly) {
  auto header = show({});
  EXPECT_EQ(header->referenceFirstImageView(), nullptr);
  EXPECT_EQ(header->threeSortRoundView()->aColor(), QColor(0x59, 0xb8, 0xc3));
}

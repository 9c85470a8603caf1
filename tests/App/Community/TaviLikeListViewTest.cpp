/*
 * Drives a row of likers in a view 320 wide, checking its layout, what its slots show and what
 * taps report. LikerRow puts the row on a screen, attaches the delegate and the selection block,
 * loads a feed with made-up likes and runs the screen briefly, so that a test can read frames or
 * tap at once. The number of likes decides how many slots there are and whether the last one is
 * "more". A final test checks the name and image of the gender mark.
 */
#include "Kits/CommunityUser.h"
#include "Community/Feeds/TaviGenderView.h"
#include "Community/Feeds/TaviLikeCollectionViewCell.h"
#include "Community/Feeds/TaviLikeListView.h"

#include "ScreenDriver.h"

#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UILabel.h"

#include <gtest/gtest.h>

namespace {

// Records what the row reports.
class LikerTaps : public TaviClickActionDelegate {
public:
  bool answers(TaviClickAction action) const override {
    return action == TaviClickAction::ClickOnUser || action == TaviClickAction::ClikeOnMoreButton;
  }
  void customObjClickOnUser(UIView&, const CommunityUserRef& user) override { taps << user->uid; }
  void customObjClikeOnMoreButton(UIView&, const CommunityFeedRef&) override { taps << QStringLiteral("more"); }
  QStringList taps;
};

// Liker i gets the uid "liker" plus i and a gender of 0 or 1 in turn, so a tap on slot 2 can be
// checked against "liker2".
QList<CommunityLikeRef> likesOf(int count) {
  QList<CommunityLikeRef> likes;
  for (int i = 0; i < count; ++i) {
    auto like = std::make_shared<CommunityLike>();
    like->creator = std::make_shared<CommunityUser>();
    like->creator->uid = QStringLiteral("liker%1").arg(i);
    like->creator->gender = i % 2;
    likes << like;
  }
  return likes;
}

struct LikerRow {
  ScreenDriver screen;
  std::shared_ptr<TaviLikeListView> row = TaviLikeListView::make(CGRect(0, 100, 320, 30));
  std::shared_ptr<LikerTaps> taps = std::make_shared<LikerTaps>();
  QList<qint64> selected;

  explicit LikerRow(int likes) {
    auto holder = std::make_shared<UIView>(CGRect(0, 0, 320, 400));
    holder->setBackgroundColor(Qt::white);
    holder->addSubview(row);
    screen.show(holder);
    row->setDelegate(taps);
    // The block keeps this, so a LikerRow has to stay where it was built and not be copied or
    // moved.
    row->setDidSelectedIndex([this](const NSIndexPath& indexPath) { selected << indexPath.item(); });
    auto feed = std::make_shared<CommunityFeed>();
    feed->likesCount = likes;
    row->reloadViewsWithfeed(feed, likesOf(likes));
    screen.runFor(0.3);
  }
  // Null when the collection view has no cell of this type at the item; the raw pointer is good as
  // long as something keeps that cell alive.
  TaviLikeCollectionViewCell* slot(qint64 item) const {
    return dynamic_cast<TaviLikeCollectionViewCell*>(
        row->likeUserListView()->cellForItemAtIndexPath(NSIndexPath(0, item)).get());
  }
  qint64 slots() const { return row->likeUserListView()->numberOfItemsInSection(0); }
};

TEST(TaviLikeListView, PlacesIconCountAndNineOverlappingSlotsInARowOf320) {
  LikerRow liked(3);
  auto& row = *liked.row;
  EXPECT_EQ(row.likeButton()->frame(), CGRect(15, 9.5, 14, 12));
  EXPECT_EQ(row.likeCountLabel()->frame(), CGRect(30, 9, 16, 12));
  EXPECT_EQ(row.likeCountLabel()->text(), QStringLiteral("3"));
  EXPECT_EQ(row.likeUserListView()->frame(), CGRect(51, 0, 257, 30));
  EXPECT_EQ(row.itemCount(), 9);
  // Nine slots of 30 take 270, more than the 257 available; eight gaps of -1.7 bring that to
  // 256.4, which fits.
  EXPECT_NEAR(row.columnSpacing(), -1.7, 1e-9);

  LikerRow full(12);
  ASSERT_EQ(full.slots(), 9);
  const CGRect first = full.slot(0)->frame();
  const CGRect second = full.slot(1)->frame();
  EXPECT_EQ(first.size(), CGSize(30, 30));
  EXPECT_NEAR(second.x() - first.x(), 30 - 1.7, 1e-6) << "slots overlap as the phone lays them out";
  full.screen.saveScreenshot(QStringLiteral("TaviLikeListView-full.png"));
}

TEST(TaviLikeListView, ShowsPortraitsUntilTheStripIsFullThenMoreInTheLastSlot) {
  struct Case {
    int likes;
    qint64 slots;
    bool more;
  };
  // Eight likes still show as eight portraits. With nine the strip is full and the last slot turns
  // into "more", so eight portraits remain, as they do for twelve.
  for (const Case& c : {Case{0, 0, false}, Case{3, 3, false}, Case{8, 8, false}, Case{9, 9, true}, Case{12, 9, true}}) {
    SCOPED_TRACE(c.likes);
    LikerRow liked(c.likes);
    ASSERT_EQ(liked.slots(), c.slots);
    EXPECT_EQ(liked.row->likeCountLabel()->text(), QString::number(c.likes));
    for (qint64 item = 0; item < c.slots; ++item) {
      const bool isMore = c.more && item == c.slots - 1;
      const CGRect portrait = liked.slot(item)->portrait()->frame();
      // Both frames are centred in the 30 by 30 slot: 3.5 + 23 + 3.5 and 5 + 20 + 5.
      EXPECT_EQ(portrait, isMore ? CGRect(3.5, 3.5, 23, 23) : CGRect(5, 5, 20, 20)) << item;
    }
  }
}

TEST(TaviLikeListView, TapsReportTheLikerOrAskForTheWholeList) {
  LikerRow liked(12);
  liked.screen.tap(liked.slot(2));
  // Slot 8 is the ninth and last, so the delegate hears "more" instead of a liker, while the
  // selection block still gets index 8.
  liked.screen.tap(liked.slot(8));
  EXPECT_EQ(liked.taps->taps, (QStringList{QStringLiteral("liker2"), QStringLiteral("more")}));
  EXPECT_EQ(liked.selected, (QList<qint64>{2, 8}));
}

TEST(TaviGenderView, NamesAndMarksOnlyTheTwoKnownGenders) {
  struct Case {
    quint64 gender;
    QString name;
    bool image;
  };
  for (const Case& c : {Case{1, QStringLiteral("男"), true}, Case{0, QStringLiteral("女"), true}, Case{2, QString(), false}}) {
    SCOPED_TRACE(c.gender);
    EXPECT_EQ(TaviGenderView::genderName(c.gender), c.name);
    TaviGenderView mark(c.gender);
    EXPECT_EQ(mark.frame(), CGRect(0, 0, 15, 15));
    EXPECT_EQ(mark.image() != nullptr, c.image);
  }
  TaviGenderView mark(1);
  // Going from a known gender to an unknown one has to clear the image already set.
  mark.setUserGender(2);
  EXPECT_EQ(mark.image(), nullptr);
}

}  // namespace

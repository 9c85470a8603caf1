// The photo album, the users list with its rows and the topics list against the sample people.

#include "Community/Users/TaviPhotoAlbumViewController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserTableViewCell.h"
#include "Community/Users/TaviUsersTableViewController.h"

#include "CommunityPeopleFixture.h"
#include "CommunityPeopleSample.h"

#include "Kits/CommunityIdentityMap.h"
#include "UIKit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

class TaviPeopleListsTest : public CommunityPeopleFixture {
protected:
  // The album counts as open once its indicator stops, so the pictures are in place when this
  // returns.
  std::shared_ptr<TaviPhotoAlbumViewController> album(const QString& uid) {
    auto shown = std::make_shared<TaviPhotoAlbumViewController>();
    shown->setUser(userWithUid(uid));
    return open(shown, [shown] { return !shown->indicatorView()->isAnimating(); });
  }
  // Makes one feed for each number, holding that many pictures: {2, 0, 3} gives feeds 1 to 3, the
  // second without pictures. The picture names carry the feed and position, as in p1-0, so no two
  // are alike.
  static CommunityList entries(const QList<int>& pictures) {
    CommunityList list;
    int id = 0;
    for (int count : pictures) {
      auto entry = std::make_shared<CommunityFeed>();
      entry->feedId = QString::number(++id);
      for (int i = 0; i < count; ++i) entry->images.append({QStringLiteral("p%1-%2").arg(id).arg(i), {}, {}});
      list.append(entry);
    }
    return list;
  }
};

}  // namespace

TEST_F(TaviPeopleListsTest, AlbumCellsAreThePicturesOrTwentyAtLeast) {
  struct Case {
    QList<int> pictures;
    qsizetype shown;
  };
  // The pictures of all feeds are joined into one list, 2 + 0 + 3 = 5 and 9 + 9 + 7 = 25. A feed
  // without pictures adds nothing, and this step does no filling up.
  for (const Case& c : {Case{{}, 0}, Case{{2, 0, 3}, 5}, Case{{9, 9, 7}, 25}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(TaviPhotoAlbumViewController::imageModelsWithData(entries(c.pictures)).size(), c.shown);
  }
  auto shown = album(CommunityPeopleSample::albumMemberUid());
  EXPECT_EQ(shown->imageModelsArray().size(), 5);
  // The filling up to 20 is done only in the cell count. The model array still has 5 entries, so a
  // cell index may lie beyond it.
  EXPECT_EQ(shown->numberOfItemsInSection(*shown->albumCollectionView(), 0), 20);
}

TEST_F(TaviPeopleListsTest, AFailedAlbumRefreshKeepsThePictures) {
  auto shown = album(sampleUid());
  const qsizetype pictures = shown->imageModelsArray().size();
  // More than 20 pictures are needed here, since a smaller album would show the same number of
  // cells with or without its pictures.
  ASSERT_GT(pictures, 20);
  server().community()->setForcedCode("/user/album", 50001);
  // The optional separates no answer yet from an answer with a null error, which the wait below
  // depends on.
  std::optional<NSError> answer;
  shown->fecthRemoteImageUrlList([&](const CommunityList&, const NSError& error) { answer = error; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->isNull());
  EXPECT_EQ(shown->imageModelsArray().size(), pictures);
}

TEST_F(TaviPeopleListsTest, TheRowsCountsLineAndGenderIconPlace) {
  TaviUserTableViewCell row;
  auto user = userWithUid(QStringLiteral("x"));
  row.displayWithUser(user);
  EXPECT_EQ(row.descriptionLable()->text(), QStringLiteral("发表消息: 0 / 粉丝: 0"));
  struct Case {
    double text;
    double x;
  };
  // With a limit of 100, a text of 50 puts the icon 2 after it, at 52. Near the limit the icon
  // moves back over the text instead, 96 - 3 = 93, and a text of 150 counts as 100, giving 97.
  for (const Case& c : {Case{50, 52}, Case{96, 93}, Case{99.5, 96.5}, Case{150, 97}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TaviUserTableViewCell::genderIconX(c.text, 100), c.x);
  }
}

TEST_F(TaviPeopleListsTest, AFixedListNeverAsksTheServerAndFinishDismissesBeforeCompleting) {
  QStringList order;
  // The completion notes whether the list is still presented at the moment it runs, which is how
  // the order of dismissing and completing is observed.
  auto list = TaviUsersTableViewController::initWithCompletion([&](const std::any&, const NSError&) {
    order.append(navigation_->presentedViewController() ? QStringLiteral("still shown") : QStringLiteral("completed"));
  });
  list->setUserList({userWithUid(QStringLiteral("a")), userWithUid(QStringLiteral("b"))});
  navigation_->presentViewController(std::make_shared<UINavigationController>(list), false);
  screen_.runFor(0.5);
  EXPECT_EQ(list->tableView()->dataArray().size(), 2);
  EXPECT_FALSE(list->tableView()->fetchRequest());
  auto* finish = screen_.findByText(QStringLiteral("完成"));
  ASSERT_TRUE(finish) << "presented with a completion, the list offers 完成";
  screen_.tap(finish);
  screen_.runFor(1);
  // A single entry also proves that the completion ran just once.
  EXPECT_EQ(order, QStringList{QStringLiteral("completed")});
}

TEST_F(TaviPeopleListsTest, AFollowAnswerLeavesARowReusedForAnotherUser) {
  // The user comes from the identity map, so the answer to the follow request shows on this same
  // object and can be waited for below.
  const CommunityUserRef first = CommunityIdentityMap::user(QJsonObject{{"uid", CommunityPeopleSample::albumMemberUid()}});
  auto row = std::make_shared<TaviUserTableViewCell>();
  row->displayWithUser(first);
  row->focusUserAfterLoginSucceedWithResponse({});
  // The row is handed to another user while the first one's follow is still under way, as happens
  // when a table reuses its cells.
  row->displayWithUser(userWithUid(QStringLiteral("someone-else")));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return first->isFollow; }));
  // The answer has reached the first user by now. This short run gives a late change to the row
  // time to appear before the button is read.
  screen_.runFor(0.1);
  EXPECT_EQ(row->focusButton()->titleLabel()->text(), QStringLiteral("关注"));
}

TEST_F(TaviPeopleListsTest, AFollowWithoutALoginReachesTheKitWhoseRefusalToasts) {
  CommunitySession::sharedSession().logout();
  auto row = std::make_shared<TaviUserTableViewCell>();
  row->displayWithUser(CommunityIdentityMap::user(QJsonObject{{"uid", CommunityPeopleSample::albumMemberUid()}}));
  row->focusUserAfterLoginSucceedWithResponse({});
  // The toast marks the refusal as handled, so the unchanged follow state below is not just an
  // answer still to come.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !toastText().isEmpty(); }));
  EXPECT_FALSE(row->user()->isFollow);
  EXPECT_EQ(row->focusButton()->titleLabel()->text(), QStringLiteral("关注"));
}

TEST_F(TaviPeopleListsTest, NextStepCompletesWithTheListWhichStaysOnScreen) {
  QList<std::shared_ptr<UIViewController>> handed;
  auto topics = std::make_shared<TaviTopicsTableViewController>();
  topics->setFetchRequest(CommunityListRequest::recommendedTopics(20));
  topics->setIsShowNextButton(true);
  topics->setCompletion([&](const std::any& data, const NSError&) {
    // The completion gets a list of controllers inside a std::any. The cast has to name exactly
    // that type, or it throws.
    handed = std::any_cast<QList<std::shared_ptr<UIViewController>>>(data);
  });
  open(topics, [topics] { return topics->tableView() && topics->tableView()->isLoadFinish(); });
  EXPECT_FALSE(topics->tableView()->dataArray().isEmpty());
  topics->onClickNext();
  screen_.runFor(0.5);
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed.first(), topics);
  // Unlike the 完成 button of the users list, the next step leaves closing the screen to whoever
  // receives it.
  EXPECT_EQ(navigation_->topViewController(), topics);
}

TEST_F(TaviPeopleListsTest, AListWithoutARequestShowsTheEmptyTip) {
  auto topics = std::make_shared<TaviTopicsTableViewController>();
  // No condition is passed to wait for, as without a request there is no load that could finish.
  open(topics);
  EXPECT_TRUE(topics->tableView()->dataArray().isEmpty());
  EXPECT_EQ(topics->tableView()->noDataTipLabel()->text(), QStringLiteral("暂无相关话题"));
}

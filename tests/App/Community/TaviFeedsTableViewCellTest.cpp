#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviLabel.h"
#include "CommunityFeedSamples.h"
#include "CommunityTextRunPoint.h"

#include "Kits/CommunityIdentityMap.h"
#include "ScreenDriver.h"
#include "UIKit/UIViewController.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Sample = CommunityFeedSample;

// Keeps every report as "operation: argument"; answers the operations it is given.
class ReportRecorder : public TaviClickActionDelegate {
public:
  explicit ReportRecorder(bool answersAll = true) : answersAll_(answersAll) {}
  bool answers(TaviClickAction) const override { return answersAll_; }
  void customObjClickOnUser(UIView&, const CommunityUserRef& user) override { add("user", user ? user->name : "-"); }
  void customObjClickOnTopic(UIView&, const CommunityTopicRef& topic) override { add("topic", topic->name); }
  void customObjClickOnFeedText(UIView&, const CommunityFeedRef& feed) override { add("feed", feed->feedId); }
  void customObjClickOnURL(UIView&, const QString& url) override { add("url", url); }
  void customObjClickOnOriginFeedText(UIView&, const CommunityFeedRef& feed) override { add("origin", feed->feedId); }
  void customObjClickOnLocationText(UIView&, const CommunityFeedRef& feed) override { add("place", feed->feedId); }
  void customObjClickOnLikeFeed(UIView&, const CommunityFeedRef& feed) override { add("like", feed->feedId); }
  void customObjClickOnFavouratesFeed(UIView&, const CommunityFeedRef& feed) override { add("collect", feed->feedId); }
  void customObjClickOnComment(UIView&, const CommunityCommentRef& comment, const CommunityFeedRef& feed) override {
    add("comment", comment ? QStringLiteral("?") : feed->feedId);
  }
  void customObjClickOnImageView(UIView&, UIImageView& imageView, PresentBlock present) override {
    add("picture", QString::number(imageView.tag()));
    presentBlock = std::move(present);
  }
  QStringList reports;
  PresentBlock presentBlock;

private:
  void add(const QString& what, const QString& argument) { reports.append(what + ": " + argument); }
  bool answersAll_ = true;
};

class TaviFeedsTableViewCellTest : public CommunityFeedSamples {
protected:
  std::shared_ptr<TaviFeedsTableViewCell> show(const std::shared_ptr<TaviFeedStyle>& style) {
    auto cell = std::make_shared<TaviFeedsTableViewCell>();
    cell->setFrame(CGRect(0, 0, 320, 100));
    cell->reloadFeedWithfeedStyle(style, nullptr, NSIndexPath(0, 0));
    cell->setDelegate(delegate_);
    driver_.show(cell);
    driver_.screenshot();  // draws the texts, which records where their runs are
    return cell;
  }
  // A point of the first line that no run covers: right after the line's first run, or at its start.
  static CGPoint plainPoint(const TaviMutiStyleTextView& view) {
    std::optional<CGRect> first;
    for (const auto& [rect, run] : view.runRectDictionary())
      if (!first || rect.y() > first->y() || (rect.y() == first->y() && rect.x() < first->x())) first = rect;
    const double height = view.bounds().height();
    const CGPoint inView = first ? CGPoint(first->right() + 10, height - first->center().y() + 2) : CGPoint(3, 8);
    return view.convertPointToView(inView, nullptr);
  }
  static CGPoint centreOf(const UIView& view) { return view.convertPointToView(view.bounds().center(), nullptr); }

  ScreenDriver driver_;
  std::shared_ptr<ReportRecorder> delegate_ = std::make_shared<ReportRecorder>();
};

TEST_F(TaviFeedsTableViewCellTest, EveryTapReportsWhatTheTableSays) {
  struct Case {
    const char* name;
    Sample::Post post;
    std::function<CGPoint(TaviFeedsTableViewCell&)> where;
    QStringList reports;
  };
  const auto own = [](auto pick) { return pick; };
  const Case cases[] = {
      {"portrait", Sample::kMentions, own([](auto& c) { return centreOf(*c.portrait()); }), {"user: 小薇"}},
      {"user run", Sample::kMentions, own([](auto& c) { return textRunPoint(*c.feedStyleView(), "@林小夕"); }),
       {"user: 林小夕"}},
      {"box user run not among the users", Sample::kForwardOfMentions,
       own([](auto& c) { return textRunPoint(*c.originFeedStyleView(), "@阿杰"); }), {}},
      {"box author run", Sample::kForwardOfMentions,
       own([](auto& c) { return textRunPoint(*c.originFeedStyleView(), "@小薇"); }), {"user: 小薇"}},
      {"topic run", Sample::kTopics, own([](auto& c) { return textRunPoint(*c.feedStyleView(), "#校园生活#"); }),
       {"topic: 校园生活"}},
      {"box topic run", Sample::kForwardOfTopics,
       own([](auto& c) { return textRunPoint(*c.originFeedStyleView(), "#校园生活#"); }), {}},
      {"link", Sample::kLinks, own([](auto& c) { return textRunPoint(*c.feedStyleView(), "www.example.com/guide"); }),
       {"url: http://www.example.com/guide"}},
      {"text without run", Sample::kEmoji, own([](auto& c) { return plainPoint(*c.feedStyleView()); }),
       {"feed: rich4"}},
      {"box text of a live origin", Sample::kForwardOfLive,
       own([](auto& c) { return plainPoint(*c.originFeedStyleView()); }), {"origin: rich3"}},
      {"box text of a deleted origin", Sample::kForwardOfDeleted,
       own([](auto& c) { return plainPoint(*c.originFeedStyleView()); }), {}},
      {"box of a deleted post", Sample::kDeleted, own([](auto& c) { return plainPoint(*c.originFeedStyleView()); }),
       {}},
      {"lower box above its text", Sample::kForwardOfLive,
       own([](auto& c) { return c.originFeedBackgroundView()->convertPointToView(CGPoint(3, 4), nullptr); }),
       {"origin: rich3"}},
      {"picture", Sample::kFourPictures,
       own([](auto& c) { return centreOf(*c.imageGridView()->arrayImageView()[3]); }), {"picture: 103"}},
      {"place", Sample::kPlace, own([](auto& c) { return centreOf(*c.locationBgView()); }), {"place: rich10"}},
      {"like", Sample::kPlace, own([](auto& c) { return centreOf(*c.likeBgView()); }), {"like: rich10"}},
      {"comment", Sample::kPlace, own([](auto& c) { return centreOf(*c.commentBgView()); }), {"comment: rich10"}},
      {"collect", Sample::kPlace, own([](auto& c) { return centreOf(*c.collectionButton()); }), {"collect: rich10"}},
      {"elsewhere in the row", Sample::kPlace, own([](auto& c) { return c.convertPointToView(CGPoint(300, 12), nullptr); }),
       {"feed: rich10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->reports.clear();
    auto cell = show(sampleStyle(c.post));
    driver_.tap(c.where(*cell));
    driver_.runFor(0.5);
    EXPECT_EQ(delegate_->reports, c.reports);
  }
}

TEST_F(TaviFeedsTableViewCellTest, APictureTapHandsOverABlockThatPresentsTheViewer) {
  auto cell = show(sampleStyle(Sample::kFourPictures));
  driver_.tap(centreOf(*cell->imageGridView()->arrayImageView()[2]));
  ASSERT_TRUE(delegate_->presentBlock);
  auto host = std::make_shared<UIViewController>();
  driver_.show(host);
  delegate_->presentBlock(*host);
  driver_.runFor(1);
  auto viewer = std::dynamic_pointer_cast<TaviGridViewerController>(host->presentedViewController());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->currentPageIndex(), 2);
  EXPECT_EQ(viewer->imageModels().size(), 4);
}

TEST_F(TaviFeedsTableViewCellTest, ADelegateThatAnswersNothingHearsNothing) {
  delegate_ = std::make_shared<ReportRecorder>(false);
  auto cell = show(sampleStyle(Sample::kMentions));
  for (const CGPoint& point : {centreOf(*cell->portrait()), textRunPoint(*cell->feedStyleView(), "@阿杰"),
                               centreOf(*cell->likeBgView()), centreOf(*cell->commentBgView())}) {
    driver_.tap(point);
    driver_.runFor(0.5);
  }
  EXPECT_TRUE(delegate_->reports.isEmpty());
}

TEST_F(TaviFeedsTableViewCellTest, RowsPlaceTheirPartsFromTheLayout) {
  auto empty = show(sampleStyle(Sample::kEmpty));
  EXPECT_DOUBLE_EQ(empty->frame().height(), 84);
  EXPECT_DOUBLE_EQ(empty->dateLabel()->frame().y(), empty->nameLabel()->frame().bottom() + 20);
  EXPECT_EQ(empty->feedStyleView()->frame().height(), 0);
  EXPECT_EQ(empty->originFeedBackgroundView()->frame().height(), 0);
  EXPECT_FALSE(empty->bottomMenuBgView()->isHidden());
  EXPECT_EQ(empty->bottomMenuBgView()->frame().y(), empty->dateLabel()->frame().y());

  auto deleted = show(sampleStyle(Sample::kDeleted));
  EXPECT_TRUE(deleted->bottomMenuBgView()->isHidden());
  EXPECT_EQ(deleted->originFeedStyleView()->accessibilityText(), QStringLiteral("该内容已被删除"));
  EXPECT_TRUE(deleted->imageGridView()->isHidden());
  EXPECT_TRUE(deleted->originFeedBackgroundView()->image());

  auto pictures = show(sampleStyle(Sample::kForwardOfPictures));
  EXPECT_DOUBLE_EQ(pictures->imageGridView()->frame().x(), 5);
  EXPECT_DOUBLE_EQ(pictures->imageGridView()->frame().width(), 245 - 10);
  EXPECT_EQ(pictures->imageGridView()->subviews().size(), 9u);
}

TEST_F(TaviFeedsTableViewCellTest, TheDistanceShowsInWholeMetresOnlyInNearbyLists) {
  const CommunityFeedRef feed = CommunityIdentityMap::feed(QJsonObject{
      {"id", "near1"}, {"content", "湖边"}, {"geo_point", QJsonArray{116.31, 39.99}},
      {"location", QJsonObject{{"name", "未名湖"}}}, {"distance", 123.9}, {"create_time", "2026-03-02 13:05:00"}});
  ASSERT_TRUE(feed->location);
  for (int type : {0, 3, 6}) {
    SCOPED_TRACE(type);
    auto cell = show(TaviFeedStyle::feedStyleWithFeed(feed, 320, type));
    EXPECT_EQ(cell->locationLabel()->text(), QStringLiteral("未名湖"));
    EXPECT_EQ(cell->locationDistance()->isHidden(), type != 3);
    if (type == 3) { EXPECT_EQ(cell->locationDistance()->text(), QStringLiteral("123米")); }
  }
}

TEST_F(TaviFeedsTableViewCellTest, ThePublicMarkKeepsClearOfTheText) {
  const CommunityFeedRef feed = CommunityIdentityMap::feed(QJsonObject{
      {"id", "pub1"}, {"content", QStringLiteral("图书馆三楼靠窗的位置今天又被占了").repeated(3)},
      {"type", CommunityFeed::kPublicType}, {"create_time", "2026-03-02 13:05:00"}});
  for (int type : {0, int(TaviFeedStyle::kFeedTypeDetail)}) {
    SCOPED_TRACE(type);
    auto cell = show(TaviFeedStyle::feedStyleWithFeed(feed, 320, type));
    const CGRect mark = cell->publicImage()->frame();
    EXPECT_FALSE(cell->publicImage()->isHidden());
    EXPECT_FALSE(mark.intersects(cell->feedStyleView()->frame()));
    EXPECT_FALSE(mark.intersects(cell->nameLabel()->frame()));
    EXPECT_LE(mark.right(), 320);
  }
}

// In the detail the text runs from the portrait's left edge: it, the box and the pictures start below the
// portrait, as they start beside it in lists, and the row holds them.
TEST_F(TaviFeedsTableViewCellTest, ThePortraitCoversNothing) {
  for (const Sample::Post post : {Sample::kMentions, Sample::kDeleted, Sample::kOnePicture}) {
    for (const int type : {0, int(TaviFeedStyle::kFeedTypeDetail)}) {
      SCOPED_TRACE(testing::Message() << "post " << int(post) << ", type " << type);
      auto cell = show(sampleStyle(post, type));
      const CGRect portrait = cell->portrait()->frame();
      int shown = 0;
      for (const UIView* part : std::initializer_list<const UIView*>{
               cell->feedStyleView().get(), cell->originFeedBackgroundView().get(), cell->imageGridView().get()}) {
        const CGRect frame = part->convertRectToView(part->bounds(), cell.get());
        if (part->isHidden() || frame.height() <= 0) continue;
        ++shown;
        EXPECT_FALSE(frame.intersects(portrait)) << part->className().toStdString();
      }
      EXPECT_GT(shown, 0);
      EXPECT_LE(cell->dateLabel()->frame().bottom(), cell->frame().height());
    }
  }
}

TEST(TaviLabel, SizesItselfToANonEmptyText) {
  EXPECT_FALSE(TaviLabel::make(QString(), std::nullopt));
  auto label = TaviLabel::make(QStringLiteral("你好"), UIFont::systemFontOfSize(14));
  ASSERT_TRUE(label);
  const QSizeF line = UIFont::systemFontOfSize(14).metrics().size(Qt::TextSingleLine, QStringLiteral("你好"));
  EXPECT_EQ(label->frame(), CGRect(0, 0, line.width(), line.height() + 4));
  EXPECT_EQ(label->textColor(), QColor(0x66, 0x66, 0x66));
  label->setText(QString());
  EXPECT_EQ(label->text(), QStringLiteral("你好"));
}

}  // namespace

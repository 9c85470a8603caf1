/*
 * Drives the topic page against the test service: its top list in section 0, all posts in section
 * 1 and the separate hot list. Posts are seeded before the page opens, and the tests wait for its
 * data before they read rows, badges or heights. Some tests replace the service's answer to reach
 * cases the store would not give, such as endless pages, a huge text or a broken reply. Others
 * follow the page into the detail, the hot list, the topic message and the editor.
 */
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Feeds/VLTopicFeedDetailHeadView.h"
#include "Community/Feeds/VLHotCommentViewController.h"
#include "Community/Feeds/VLTopicFeedRanking.h"
#include "Community/Feeds/VLTopicFeedTableViewCell.h"
#include "Community/Feeds/VLTopicFeedViewController.h"
#include "Community/Feeds/VLTopicMessage.h"

#include "CommunityPostFixture.h"
#include "DevServerReply.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/OutsideText.h"
#include "Kits/CommunityPaging.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds to the shared post fixture the opening of a topic page and the reading of its order and
// badges.
class VLTopicFeedViewControllerTest : public CommunityPostFixture {
protected:
  // Returns once the page holds its hot list and at least the given number of posts. The hot list
  // is part of the condition because a topic with 0 posts meets the size check before anything has
  // loaded.
  std::shared_ptr<VLTopicFeedViewController> openTopic(const QString& id, qsizetype posts) {
    auto topic = std::make_shared<CommunityTopic>();
    topic->topicId = id;
    topic->name = QStringLiteral("测试话题");
    return open(VLTopicFeedViewController::initWithTopic(topic), [&, id] {
      auto page = std::dynamic_pointer_cast<VLTopicFeedViewController>(navigation_->topViewController());
      return page && page->hotCommentData().has_value() && page->dataSource().size() >= posts;
    });
  }

  static QList<int> likesOf(const QList<CommunityFeedRef>& feeds) {
    QList<int> likes;
    for (const auto& feed : feeds) likes.append(feed->likesCount);
    return likes;
  }

  // The badge image of a row as the table makes it, null without a badge.
  static std::shared_ptr<UIImage> badgeOf(VLTopicFeedViewController& page, const NSIndexPath& indexPath) {
    // Asks the page for the cell just as the table would, so the badge comes from the page's own
    // data source code and not from a cell already on screen.
    auto cell = page.cellForRowAtIndexPath(*page.tableView(), indexPath);
    for (const auto& subview : cell->subviews())
      if (subview->tag() == VLTopicFeedRanking::kBadgeTag)
        return std::static_pointer_cast<UIImageView>(subview)->image();
    return nullptr;
  }
};

// Covers an empty topic, one with fewer posts than the top list holds and one with more than the
// hot list holds. The top list stops at 3 and the hot list at 15.
TEST_F(VLTopicFeedViewControllerTest, TheTopListTheHotListAndTheBadgesFollowTheLikes) {
  struct Case {
    const char* name;
    QList<int> likes;
    QList<int> top;
    qsizetype hot;
    double hotBar;
  };
  QList<int> twenty;
  // 7 and 20 share no factor, so the counts are 0 to 19, each once, in the order 0, 7, 14, 1 and
  // so on. Without ties the top three can only be 19, 18, 17.
  for (int i = 0; i < 20; ++i) twenty.append((i * 7) % 20);
  const Case cases[] = {
      {"no posts", {}, {}, 0, 0},
      {"5 and 9", {5, 9}, {9, 5}, 2, VLTopicFeedViewController::kHotBarHeight},
      {"twenty", twenty, {19, 18, 17}, 15, VLTopicFeedViewController::kHotBarHeight},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = openTopic(addTopic(QStringLiteral("rank%1").arg(++n), c.likes), c.likes.size());
    auto& table = *page->tableView();
    QList<int> served = c.likes;  // the service lists the newest post, the last one added, first
    std::reverse(served.begin(), served.end());
    EXPECT_EQ(likesOf(page->dataSource()), served) << "section 1 keeps the service's order";
    EXPECT_EQ(likesOf(page->dataByCommentCount()), c.top);
    EXPECT_EQ(page->hotCommentData()->size(), c.hot);
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), c.top.size());
    EXPECT_EQ(page->numberOfRowsInSection(table, 1), c.likes.size());
    // The header of section 1 is the bar to the hot list. With no posts it must have height 0, not
    // be left out, since the value is read straight from the optional.
    EXPECT_DOUBLE_EQ(*page->heightForHeaderInSection(table, 1), c.hotBar);
    for (int rank = 1; rank <= c.top.size(); ++rank)
      EXPECT_EQ(badgeOf(*page, NSIndexPath(0, rank - 1)), UIImage::imageNamed(QStringLiteral("topic top%1").arg(rank)));
    // Section 1 shows no badge even where its first row is also in the top list, as with 5 and 9,
    // where the newest post has 9 likes.
    if (!c.likes.isEmpty()) { EXPECT_EQ(badgeOf(*page, NSIndexPath(1, 0)), nullptr); }
    // Both lists are ranked by likes, so they must agree on the first post; an empty topic counts
    // as 0 on both sides.
    EXPECT_EQ(page->hotCommentData()->isEmpty() ? 0 : page->hotCommentData()->front()->likesCount,
              c.top.isEmpty() ? 0 : c.top.front());
  }
}

TEST_F(VLTopicFeedViewControllerTest, ARowReusedAcrossSectionsShowsOnlyItsOwnBadge) {
  auto page = openTopic(addTopic(QStringLiteral("reuse"), {1, 2, 3, 4}), 4);
  auto cell = std::make_shared<VLTopicFeedTableViewCell>();
  // The ranks run 1, 3, 0, 2 on one cell: one badge replaces another, rank 0 takes it away, and a
  // later rank brings it back. Adding without removing would count 2 at the second step.
  for (const auto& [section, rank] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 0}, std::pair{0, 2}}) {
    VLTopicFeedRanking::setBadge(*cell, rank);
    int badges = 0;
    for (const auto& subview : cell->subviews()) badges += subview->tag() == VLTopicFeedRanking::kBadgeTag;
    EXPECT_EQ(badges, rank > 0 ? 1 : 0) << section;
  }
}

TEST_F(VLTopicFeedViewControllerTest, AServerOfThreePagesGivesOneNextPage) {
  // Twelve posts at 5 a page make pages of 5, 5 and 2. The page fetches the first two, so 10 rows
  // are expected and the last 2 posts stay out.
  server().community()->setPageSize(5);
  QList<int> likes(12, 1);
  auto page = openTopic(addTopic(QStringLiteral("pages"), likes), 10);
  settle();
  EXPECT_EQ(page->dataSource().size(), 10) << "the first page and one next page";
  EXPECT_EQ(page->hotCommentData()->size(), 10);
}

// A service that answers every page of a topic's posts with 20,000 posts and one more page to come: the page
// takes the bound from its first page, asks for it once and for no next page, however long it stays open, is
// scrolled to its end or opens its hot list.
TEST_F(VLTopicFeedViewControllerTest, AServiceWhosePagesNeverEndIsAskedForItsFirstPageOnce) {
  const QString topic = addTopic(QStringLiteral("endless"), {4, 2, 1});
  // Takes real posts from the service as JSON, so that the made-up answer has the fields the page
  // reads.
  const auto served = server().community()->topicFeeds(QString(), topic, true, QString(), 3,
                                                       rootUrl() + QStringLiteral("/community/image?name="));
  const QJsonArray three = std::get<QJsonValue>(served).toObject().value(u"items").toArray();
  ASSERT_EQ(three.size(), 3);
  QJsonArray endless;
  for (int i = 0; i < 20000; ++i) endless.append(three.at(i % 3));
  server().setOverrideHandler("GET", QStringLiteral("/community/topic/feeds"), [endless](const DevServerRequest& r) {
    // Each cursor is the one asked for plus a letter, so it is never empty and never repeats. A
    // page that followed it would go on without end, and its requests could be told from the
    // first.
    const QString next = r.queryItem(QStringLiteral("cursor")) + QStringLiteral("n");
    const QJsonObject data{{"items", endless}, {"has_next", true}, {"next_cursor", next}};
    return DevServerReply::json(QJsonObject{{"err_code", 0}, {"data", data}});
  });
  // Counts the requests for a first page, which carry no cursor, or those for later pages, which
  // do.
  const auto asked = [&](bool first) {
    int count = 0;
    for (const auto& request : server().requests(QStringLiteral("/community/topic/feeds")))
      count += request.queryItem(QStringLiteral("cursor")).isEmpty() == first;
    return count;
  };
  auto page = openTopic(topic, 1);
  settle();
  EXPECT_EQ(page->dataSource().size(), CommunityPaging::kMaxRows);
  auto table = page->tableView();
  // Scrolls to the very end, the place where a list would be expected to ask for more.
  table->setContentOffset(CGPoint(0, table->contentSize().height() - table->frame().height()));
  settle();
  page->showMoreComment();
  settle();
  // Checked after opening, scrolling and showing the hot list, so none of the three may have
  // caused another request. The row count below must also still be at its bound.
  EXPECT_EQ(asked(true), 1);
  EXPECT_EQ(asked(false), 0);
  EXPECT_EQ(page->dataSource().size(), CommunityPaging::kMaxRows);
}

// A server that sends a post of 200,000 characters: the topic's row and the post's own page lay out its first
// 1,000 and "…" (a whole one held the page seconds and took a gigabyte), and the row is no taller than a short
// post's several times over.
TEST_F(VLTopicFeedViewControllerTest, APostOfTwoHundredThousandCharactersIsLaidOutToItsBound) {
  const QString topic = addTopic(QStringLiteral("long"), {2, 1});
  const auto served = server().community()->topicFeeds(QString(), topic, true, QString(), 2,
                                                       rootUrl() + QStringLiteral("/community/image?name="));
  QJsonArray items = std::get<QJsonValue>(served).toObject().value(u"items").toArray();
  ASSERT_EQ(items.size(), 2);
  // The piece has 10 characters, so 20,000 repeats make exactly 200,000.
  const QString piece = QStringLiteral("校园生活很长的帖子，");
  const QString whole = piece.repeated(200000 / piece.size());
  QJsonObject longPost = items.at(0).toObject();
  longPost.insert(QStringLiteral("content"), whole);
  items.replace(0, longPost);
  // Says that no page follows, so the two posts are all the topic page gets.
  server().setOverrideHandler("GET", QStringLiteral("/community/topic/feeds"), [items](const DevServerRequest&) {
    const QJsonObject data{{"items", items}, {"has_next", false}, {"next_cursor", ""}};
    return DevServerReply::json(QJsonObject{{"err_code", 0}, {"data", data}});
  });
  auto page = openTopic(topic, 2);
  settle();
  // Looks the posts up by id, so the test doesn't depend on the order in which the page lists
  // them.
  const auto rowOf = [&](const QString& feedId) -> std::optional<NSIndexPath> {
    for (qsizetype row = 0; row < page->dataSource().size(); ++row)
      if (page->dataSource().at(row)->feedId == feedId) return NSIndexPath::indexPathForRow(qint64(row), 1);
    return std::nullopt;
  };
  const auto longRow = rowOf(longPost.value(u"id").toString());
  const auto shortRow = rowOf(items.at(1).toObject().value(u"id").toString());
  ASSERT_TRUE(longRow && shortRow);
  const CommunityFeedRef kept = page->dataSource().at(longRow->row());
  // The text is already cut in the post the page keeps, not just in the label, so every screen
  // given this post gets the short one.
  EXPECT_EQ(kept->text, whole.left(OutsideText::kTextLength) + QStringLiteral("…"));
  const CGFloat shortHeight = page->heightForRowAtIndexPath(*page->tableView(), *shortRow).value_or(0);
  const CGFloat longHeight = page->heightForRowAtIndexPath(*page->tableView(), *longRow).value_or(0);
  EXPECT_GT(longHeight, shortHeight);
  // The upper limit is loose on purpose: 1,000 characters do take many lines, while the full text
  // would need some two hundred times that.
  EXPECT_LT(longHeight, 20 * shortHeight) << "laid out to its bound";

  page->didSelectRowAtIndexPath(*page->tableView(), *longRow);
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  // The bound plus one, as the "…" is a single UTF-16 unit.
  EXPECT_EQ(detail->feed()->text.size(), OutsideText::kTextLength + 1);
  EXPECT_LT(detail->tableView()->contentSize().height(), 20 * shortHeight);
}

TEST_F(VLTopicFeedViewControllerTest, ALikeAndEachNotificationReloadFromTheFirstPage) {
  const QString topic = addTopic(QStringLiteral("reload"), {3, 1});
  auto page = openTopic(topic, 2);
  const QList<std::pair<const char*, std::function<void()>>> triggers = {
      {"like", [&] { page->thumbUp(NSIndexPath(1, 0), true); }},
      {"posted",
       [] { NotificationCenter::defaultCenter().postNotificationName(kNotificationPostFeedResultNotification); }},
      {"comment",
       [] { NotificationCenter::defaultCenter().postNotificationName(kTaviCommentOperationFinishNotification); }},
      {"like elsewhere",
       [] { NotificationCenter::defaultCenter().postNotificationName(kTaviLikeOperationFinishNotification); }},
  };
  int added = 0;
  // Each round adds one post and then fires one trigger. The post is in the store before the
  // reload, so the list must grow from 2 to 3, 4, 5 and 6, and exactly so: rows appended to the
  // old ones would overshoot.
  for (const auto& [name, trigger] : triggers) {
    SCOPED_TRACE(name);
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("reload-new%1").arg(++added);
    // Written by another member with the current time, so the service puts it ahead of the seeded
    // posts.
    feed.creator = QStringLiteral("u1103");
    feed.content = QStringLiteral("新帖");
    feed.topics = {topic};
    feed.createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    server().community()->addFeed(feed);
    trigger();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return page->dataSource().size() == 2 + added; }));
  }
  // The like of the first round went to the post that was newest on the page then, so the last one
  // added still has none.
  EXPECT_EQ(page->dataSource().front()->likesCount, 0) << "the newest post first, as the service orders";
}

TEST_F(VLTopicFeedViewControllerTest, ThePublishButtonFadesAtTheEndAndComesBack) {
  QList<int> likes(8, 2);
  auto page = openTopic(addTopic(QStringLiteral("fade"), likes, 3), 8);
  auto table = page->tableView();
  const double end = table->contentSize().height() - table->frame().height();
  // Without content taller than the table there is no end to scroll to, and the checks below would
  // mean nothing.
  ASSERT_GT(end, 0);
  table->setContentOffset(CGPoint(0, end));
  // Runs a little past the length of the fade, so that alpha is read at its final value and not on
  // the way.
  screen_.runFor(VLTopicFeedViewController::kFadeSeconds + 0.1);
  EXPECT_DOUBLE_EQ(page->editButton()->alpha(), 0);
  table->setContentOffset(CGPoint(0, 0));
  screen_.runFor(VLTopicFeedViewController::kFadeSeconds + 0.1);
  EXPECT_DOUBLE_EQ(page->editButton()->alpha(), 1);
  screen_.saveScreenshot(QStringLiteral("topic-page.png"));
}

// An 800 x 600 photo, white with a black band at each end: a thumbnail that squeezes the whole photo into its
// square shows the bands, one cut square from the middle shows none.
QByteArray photoWithBlackEnds() {
  // The middle square of the photo runs from x = 100 to 700. The bands cover 0 to 60 and 740 to
  // 800, so a right cut misses them by 40 pixels, which also keeps JPEG blur at their edges out of
  // it.
  QImage photo(800, 600, QImage::Format_RGB32);
  photo.fill(Qt::white);
  QPainter painter(&photo);
  painter.fillRect(0, 0, 60, 600, Qt::black);
  painter.fillRect(740, 0, 60, 600, Qt::black);
  painter.end();
  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  photo.save(&jpeg, "JPG", 95);
  return jpeg.data().toBase64();
}

// The dark pixels on screen in the thumbnail and in the band a sixth of its side wide to its right, where a
// middle square of the photo drawn uncut would run over.
int darkPixelsAround(const QImage& shot, UIView& thumbnail) {
  const CGRect square = thumbnail.bounds();
  // At full height the uncut photo is 4/3 of the side wide, so it runs over by a sixth on each
  // side. On the right that is x = 700 to 800, which holds the black band from 740 on.
  const CGRect reach(square.x(), square.y(), square.width() * 7 / 6, square.height());
  const CGRect inWindow = thumbnail.convertRectToView(reach, nullptr);
  // The screenshot may have more pixels than the screen has points, so the rectangle is scaled by
  // the ratio of the widths before it is read.
  const double scale = shot.width() / UIScreen::mainScreen().bounds().width();
  const QRect pixels =
      QRectF(inWindow.x() * scale, inWindow.y() * scale, inWindow.width() * scale, inWindow.height() * scale)
          .toAlignedRect() &
      shot.rect();
  // The intersection with the screenshot keeps every read inside the image. A thumbnail off screen
  // would leave nothing to count and give 0, so it has to be in view for the result to mean
  // something.
  int dark = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y)
    for (int x = pixels.left(); x <= pixels.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 60) ++dark;
  return dark;
}

// A student's landscape photo shows in the topic's rows and in the post's header as a square cut from its middle,
// as the user centre shows it: not squeezed, not running over its square.
TEST_F(VLTopicFeedViewControllerTest, APhotoShowsAsASquareCutFromItsMiddle) {
  const QString topic = addTopic(QStringLiteral("photo"), {});
  // The post goes through the service's own createFeed, with the image as base64 text, so the
  // photo takes the same way as one sent by a member.
  const QJsonObject post{{"content", "操场的晚霞"},
                         {"topic_ids", QJsonArray{topic}},
                         {"images", QJsonArray{QString::fromLatin1(photoWithBlackEnds())}}};
  ASSERT_TRUE(std::holds_alternative<QJsonValue>(server().community()->createFeed(QStringLiteral("u1102"), post, {})));
  auto page = openTopic(topic, 1);
  settle();
  // The photo has come (not the placeholder): a white picture of its proportions.
  const auto isPhoto = [](const TaviImageView& view) {
    const QImage picture = view.image() ? view.image()->qImage() : QImage();
    // Two signs together tell the photo: a ratio within 0.02 of 4:3 and a nearly white centre
    // pixel.
    return !picture.isNull() && std::abs(double(picture.width()) / picture.height() - 4.0 / 3) < 0.02 &&
           qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) > 200;
  };
  // The post's row of the top list, brought under the header.
  page->tableView()->scrollToRowAtIndexPath(NSIndexPath(0, 0), UITableViewScrollPosition::Top, false);
  screen_.runFor(0.5);
  // The post stands in both sections, and either row will do. Its picture must lie wholly inside
  // the window, because the dark pixels are counted on the screenshot.
  auto* row = screen_.find<VLTopicFeedTableViewCell>([](const VLTopicFeedTableViewCell& cell) {
    if (cell.imageViewArray().isEmpty() || !ScreenDriver::isVisible(cell)) return false;
    const auto& picture = *cell.imageViewArray().front();
    return cell.window()->bounds().contains(picture.convertRectToView(picture.bounds(), nullptr));
  });
  ASSERT_TRUE(row);
  auto rowPicture = row->imageViewArray().front();
  // The picture arrives after the row is laid out; a screenshot taken earlier could show the
  // placeholder and pass without testing the cut.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return isPhoto(*rowPicture); }));
  EXPECT_EQ(darkPixelsAround(screen_.screenshot(), *rowPicture), 0) << "in the topic's rows";

  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath(0, 0));
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail && !detail->feedDetailHeadView()->imageViewArray().isEmpty());
  auto headPicture = detail->feedDetailHeadView()->imageViewArray().front();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return isPhoto(*headPicture); }));
  settle();
  EXPECT_EQ(darkPixelsAround(screen_.screenshot(), *headPicture), 0) << "in the post's header";
}

// Goes through three ways out of one topic page and returns to it by a pop without animation each
// time, so that the next step starts with the topic page on top.
TEST_F(VLTopicFeedViewControllerTest, RowsBarAndIconOpenTheirScreens) {
  auto page = openTopic(addTopic(QStringLiteral("open"), {4, 8}), 2);
  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath(0, 0));
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->feed()->likesCount, 8) << "section 0 row 0 is the most liked";
  // The detail opened from a topic row has check() false, where the one opened from the hot list
  // has it true.
  EXPECT_FALSE(detail->check());
  navigation_->popViewControllerAnimated(false);
  page->showMoreComment();
  screen_.runFor(1);
  auto hot = std::dynamic_pointer_cast<VLHotCommentViewController>(navigation_->topViewController());
  ASSERT_TRUE(hot);
  // The hot list opens with the posts the topic page already holds, in the same order.
  EXPECT_EQ(hot->dataSource(), *page->hotCommentData());
  EXPECT_EQ(hot->topicId(), QStringLiteral("open"));
  navigation_->popViewControllerAnimated(false);
  page->pushIntoTopicMessage();
  screen_.runFor(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<VLTopicMessage>(navigation_->topViewController()));
}

TEST_F(VLTopicFeedViewControllerTest, ThePublishButtonPresentsThePostEditorForTheTopic) {
  auto page = openTopic(addTopic(QStringLiteral("publish"), {1}), 1);
  // Taps on the screen instead of calling the action, so the button must also be in reach of a
  // touch.
  screen_.tap(page->editButton().get());
  screen_.runFor(1);
  auto navigation = std::dynamic_pointer_cast<UINavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(navigation) << "the editor comes in a navigation controller of its own";
  auto editor = std::dynamic_pointer_cast<VLComEditTableViewController>(navigation->topViewController());
  ASSERT_TRUE(editor);
  // The editor must be given the page's own topic, so that the new post is tied to it.
  EXPECT_EQ(editor->topic(), page->topic());
  EXPECT_TRUE(screen_.findByText(QStringLiteral("发布")));
}

}  // namespace

// An answer past the reply bound (16 MiB), or none at all, is a failure: the topic page and its hot list say so as
// the community's failures do and keep the posts they show, never an empty topic.
TEST_F(VLTopicFeedViewControllerTest, AnAnswerPastTheReplyBoundSaysLoadingFailedAndKeepsThePosts) {
  const QString topic = addTopic(QStringLiteral("too-long"), {3, 2, 1});
  auto page = openTopic(topic, 3);
  // Opened with the posts already loaded, so the hot list has three rows to lose before any
  // request fails.
  auto hot = open(VLHotCommentViewController::initWithData(*page->hotCommentData(), topic));
  // 17 MiB of filler in well-formed JSON, so the size alone is what makes this answer fail.
  const QByteArray tooLong = "{\"data\":\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}";
  const DevServerReply answers[] = {DevServerReply::data("application/json", tooLong),
                                    DevServerReply::closeConnection()};
  for (const DevServerReply& answer : answers) {
    server().setOverride(QStringLiteral("/community/topic/feeds"), answer);
    // Both screens load from the same path, so one override serves for both, and each must report
    // the failure itself.
    const std::function<void()> loads[] = {[&] { page->loadData(); }, [&] { hot->loadRefreshData(); }};
    for (const auto& load : loads) {
      // Takes down a toast left by the load before. Otherwise the wait below would end at once on
      // the old text, and a load that says nothing would pass.
      for (const auto& window : UIWindow::windows())
        if (UIView* shown = window->viewWithTag(TaviiToast::kViewTag)) shown->removeFromSuperview();
      load();
      RunLoop::main().runUntil([] { return !toastText().isEmpty(); }, 10);
      EXPECT_EQ(toastText(), QStringLiteral("网络请求失败"));
    }
    // Checked after both loads of each answer: a failed refresh must not clear or shorten what was
    // on screen.
    EXPECT_EQ(page->dataSource().size(), 3);
    EXPECT_EQ(hot->dataSource().size(), 3);
  }
}

// The rows of the topic screens and the post detail: the topic feed cell, the post detail header and the comment
// cell, measured and driven as their lists fill them.

#include "Community/Feeds/VLFeedDetailViewCell.h"
#include "Community/Feeds/VLHighlightedText.h"
#include "Community/Feeds/VLPictureBrowsing.h"
#include "Community/Feeds/VLTopicFeedDetailHeadView.h"
#include "Community/Feeds/VLTopicFeedTableViewCell.h"

#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

double rowsScreenWidth() { return UIScreen::mainScreen().bounds().width(); }

CommunityUserRef rowsMember(const QString& name) {
  auto user = std::make_shared<CommunityUser>();
  user->uid = QStringLiteral("u-") + name;
  user->customText = name;
  return user;
}

// The text, the number of pictures and the like state are what decide the layout and the icons.
// The rest is fixed, so that a test can read it back, as the header test does with the comment
// count of 0.
CommunityFeedRef rowsPost(const QString& text, int pictures, bool liked = false) {
  auto feed = std::make_shared<CommunityFeed>();
  feed->feedId = QStringLiteral("p");
  feed->text = text;
  feed->creator = rowsMember(QStringLiteral("阿杰"));
  for (int i = 0; i < pictures; ++i)
    feed->image_urls.append(
        QJsonObject{{QStringLiteral("origin"), QStringLiteral("http://127.0.0.1:9/p%1.png").arg(i)}});
  feed->create_time = QStringLiteral("2026-03-02 13:05:00");
  feed->liked = liked;
  feed->likesCount = 7;
  feed->commentsCount = 0;
  return feed;
}

// Keeps what a cell asks of its list: the row for a comment, but for a like only the state asked
// for, since that is what the like test compares.
class RowDelegateRecorder : public VLTopicFeedTableViewCellDelegate {
public:
  void makeComment(const NSIndexPath& indexPath) override { comments.append(indexPath.row()); }
  void thumbUp(const NSIndexPath&, bool isFeedLike) override { likes.append(isFeedLike); }
  QList<qint64> comments;
  QList<bool> likes;
};

// The text of the toast shown over the browser, empty without one.
QString rowsToastOver(UIView& browser) {
  for (const auto& subview : browser.subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) return hud->labelText();
  return {};
}

TEST(VLTopicFeedTableViewCell, HeightsFollowTextAndPictureRows) {
  // Pictures are square and scale with the screen: at a width of 375 the side is 0.3 * 270 = 81.
  const double side = 0.3 * (rowsScreenWidth() - 105);
  struct Case {
    int pictures;
    int rows;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 2}, Case{9, 3}}) {
    SCOPED_TRACE(c.pictures);
    auto cell = std::make_shared<VLTopicFeedTableViewCell>();
    cell->setCellWith(rowsPost(QStringLiteral("一行文字"), c.pictures), NSIndexPath(1, 0));
    const double text = cell->feedText()->frame().height();
    EXPECT_GT(text, 0);
    // The first picture row brings 10 points of spacing besides its side, and further rows add
    // only their side. With a side of 81, four pictures make two rows and text + 115 + 162.
    const double expected = c.rows == 0 ? text + 105 : text + 115 + c.rows * side;
    EXPECT_NEAR(cell->frame().height(), expected, 1e-6);
    ASSERT_EQ(cell->imageViewArray().size(), c.pictures);
    if (c.pictures == 4) {
      // Three pictures fill a row, so the fourth, at index 3, starts the second one at the left
      // edge, 5 points below the first.
      EXPECT_DOUBLE_EQ(cell->imageViewArray().at(3)->frame().x(), 0);
      EXPECT_NEAR(cell->imageViewArray().at(3)->frame().y(), side + 5, 1e-6);
    }
  }
}

TEST(VLTopicFeedTableViewCell, TheLikeButtonAsksTheOppositeOfTheShownState) {
  auto recorder = std::make_shared<RowDelegateRecorder>();
  auto cell = std::make_shared<VLTopicFeedTableViewCell>();
  cell->setDelegate(recorder);
  // The same cell is filled twice. A liked post must ask for false and an unliked one for true,
  // hence the recorded false, true.
  for (bool liked : {true, false}) {
    cell->setCellWith(rowsPost(QStringLiteral("赞"), 0, liked), NSIndexPath(0, 2));
    EXPECT_EQ(cell->likeImageView()->image(),
              UIImage::imageNamed(liked ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
    cell->likeButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  }
  // The cell reports the index path of its last fill, so the recorded row is 2.
  cell->comment()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_EQ(recorder->likes, QList<bool>({false, true}));
  EXPECT_EQ(recorder->comments, QList<qint64>({2}));
  auto anonymous = rowsPost(QString(), 0);
  anonymous->creator->customText.clear();
  cell->setCellWith(anonymous, NSIndexPath(0, 0));
  EXPECT_EQ(cell->name()->text(), QStringLiteral("匿名用户"));
}

TEST(VLTopicFeedTableViewCell, TheBrowserKeepsItsPagesAcrossARefillAndSavesTheShownPicture) {
  ScreenDriver screen;
  auto controller = std::make_shared<UIViewController>();
  screen.show(controller);
  auto cell = std::make_shared<VLTopicFeedTableViewCell>();
  controller->view()->addSubview(cell);
  cell->setCellWith(rowsPost(QStringLiteral("图"), 2), NSIndexPath(0, 0));
  const auto first = cell->imageViewArray();
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The picture is set by hand, so that the page has an image to save without waiting for a
  // download.
  first.at(1)->setImage(UIImage::imageWithQImage(red));
  cell->showZoomImage(*first.at(1));
  auto browser = cell->broser();
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->index(), 1);
  // A list may refill a cell while its browser is open. The new post has three pictures, so a
  // browser that followed the cell would show 3 pages instead of 2.
  cell->setCellWith(rowsPost(QStringLiteral("另一帖"), 3), NSIndexPath(0, 0));
  ASSERT_EQ(browser->imageArray().size(), 2u) << "the refill leaves the open browser's pages";

  struct Case {
    const char* name;
    bool writable;
    QString toast;
  };
  const QString base = QDir(Sandbox::root()).filePath(QStringLiteral("album-test"));
  QDir().mkpath(base);
  // A plain file stands where the second case needs a parent folder. No folder can be made beneath
  // a file, so saving has to fail whatever rights the user running the test has.
  QFile blocker(QDir(base).filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  for (const Case& c : {Case{"album", true, VLPictureBrowsing::kSaved},
                        Case{"album under a file", false, VLPictureBrowsing::kNotSaved}}) {
    SCOPED_TRACE(c.name);
    const QString folder = c.writable ? QDir(base).filePath(QStringLiteral("Photos")) : blocker.fileName() + "/Photos";
    Settings::setValue(QStringLiteral("photoAlbumFolder"), folder);
    cell->saveImage();
    RunLoop::main().runUntil([&] { return !rowsToastOver(*browser).isEmpty(); });
    EXPECT_EQ(rowsToastOver(*browser), c.toast);
    // The post behind the browser had two pictures, yet one file is expected: only the page shown
    // is saved.
    if (c.writable) { EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1); }
    // Gives the toast time to leave. One still up would end the next case's wait at once, with the
    // text of the case before.
    RunLoop::main().runFor(2);
  }
  // The setting would outlast this test, so the folder under the plain file is taken out again.
  Settings::setValue(QStringLiteral("photoAlbumFolder"), QString());
}

TEST(VLTopicFeedDetailHeadView, ContentHeightFollowsTextAndPictures) {
  const double width = rowsScreenWidth();
  struct Case {
    const char* name;
    QString text;
    int pictures;
  };
  for (const Case& c : {Case{"one line", QStringLiteral("一行"), 0}, Case{"no text", QString(), 0},
                        Case{"four pictures", QStringLiteral("一行"), 4}}) {
    SCOPED_TRACE(c.name);
    auto header = std::make_shared<VLTopicFeedDetailHeadView>(CGRect(0, 0, width, 300));
    const double height = header->setViewData(rowsPost(c.text, c.pictures, true));
    const CGRect time = header->timeLabel()->frame();
    // The returned height hangs on the time label alone: whatever comes last above it pushes the
    // label down, and 41 points follow its top.
    EXPECT_DOUBLE_EQ(height, time.top() + 41);
    EXPECT_EQ(header->likeImageView()->image(), UIImage::imageNamed(QStringLiteral("已点赞")));
    EXPECT_EQ(header->commentLabel()->text(), QStringLiteral("0"));
    // The label sits 20 points under the last thing shown: the pictures if there are any, else the
    // text, and with neither the image view at the top.
    if (c.pictures == 0 && c.text.isEmpty()) {
      EXPECT_DOUBLE_EQ(time.top(), header->imageView()->frame().bottom() + 20);
    }
    if (c.pictures == 0 && !c.text.isEmpty()) {
      EXPECT_DOUBLE_EQ(time.top(), header->feedText()->frame().bottom() + 20);
    }
    if (c.pictures == 4) {
      const auto& pictures = header->imageViewArray();
      // Unlike in the cell, the picture grid starts 20 points in, but it also breaks after three
      // pictures and leaves 5 points between rows.
      EXPECT_DOUBLE_EQ(pictures.at(3)->frame().x(), 20);
      EXPECT_DOUBLE_EQ(pictures.at(3)->frame().y(), pictures.at(0)->frame().bottom() + 5);
      EXPECT_DOUBLE_EQ(time.top(), pictures.at(3)->frame().bottom() + 20);
    }
  }
}

TEST(VLFeedDetailViewCell, NameLinesColourTheFirstReplyAndRowsEndFortyOneBelowTheText) {
  struct Case {
    const char* name;
    QString commenter;
    QString replied;  // empty: no reply; "-": a replied user without a name
    QString line;
    // Counted in UTF-16 units, with the isolating marks included. In the reply case the mark is 0,
    // the name 1 and 2, the closing mark 3 and the space 4, so 回复 starts at 5. In the last case
    // the commenter's own name holds the word, and its first occurrence is at 2.
    qint64 colouredAt;  // -1: nothing coloured
  };
  const Case cases[] = {
      {"comment", "阿杰", "", "阿杰", -1},
      // Names composed into the line are set apart (U+2068 … U+2069).
      {"reply", "阿杰", "林小夕", "\u2068阿杰\u2069 回复 \u2068林小夕\u2069", 5},
      {"nameless replied", "阿杰", "-", "\u2068阿杰\u2069 回复 \u2068匿名用户\u2069", 5},
      {"commenter named 回复", "不回复的阿木", "阿杰", "\u2068不回复的阿木\u2069 回复 \u2068阿杰\u2069", 2},
  };
  // One cell runs through all cases, as in a list, so colour left at 5 by an earlier fill would
  // show up when the last case expects it at 2.
  auto cell = std::make_shared<VLFeedDetailViewCell>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto comment = std::make_shared<CommunityComment>();
    comment->creator = rowsMember(c.commenter);
    if (!c.replied.isEmpty()) comment->replyUser = rowsMember(c.replied == "-" ? QString() : c.replied);
    if (c.replied == "-") comment->replyUser->customText.clear();
    comment->content = QStringLiteral("内容");
    comment->create_time = QStringLiteral("2026-03-02 13:05:00");
    cell->setCellWithComment(comment, 4);
    const auto& name = *cell->name()->attributedText();
    EXPECT_EQ(name.string(), c.line);
    // Every character is checked, not just the coloured pair, so colour that spreads over a name
    // or a mark fails too, and the index is printed.
    for (qint64 i = 0; i < name.length(); ++i) {
      const bool coloured = c.colouredAt >= 0 && i >= c.colouredAt && i < c.colouredAt + 2;
      EXPECT_EQ(name.attributesAtIndex(i).foregroundColor == VLHighlightedText::kColour, coloured) << i;
    }
    EXPECT_DOUBLE_EQ(cell->feedText()->frame().top(), 40);
    EXPECT_DOUBLE_EQ(cell->frame().height(), cell->feedText()->frame().bottom() + 41);
    EXPECT_EQ(cell->cellTag(), 4);
    EXPECT_LE(cell->likeButton()->frame().right(), cell->commentButton()->frame().left()) << "the like control shows";
  }
}

}  // namespace

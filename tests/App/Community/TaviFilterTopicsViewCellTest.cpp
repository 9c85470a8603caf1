#include "Community/Feeds/TaviFilterTopicsViewCell.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

CommunityTopicRef makeTopic(const QString& name, const QString& description, const QStringList& pictures = {}) {
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = QStringLiteral("t-") + name;
  topic->name = name;
  topic->descriptor = description;
  for (const QString& picture : pictures) topic->imageList.append(CommunityImage{picture, picture, picture, picture});
  topic->feedCount = 7;
  return topic;
}

double pictureHeight() { return UIScreen::mainScreen().bounds().width() * 9 / 16; }

TEST(TaviFilterTopicsViewCell, AFreshRowIsAsTallAsItsPicture) {
  TaviFilterTopicsViewCell cell;
  EXPECT_DOUBLE_EQ(cell.frame().height(), pictureHeight());
  EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("TaviFilterTopicsViewCell"));
  cell.setWithTopic(nullptr);
  EXPECT_DOUBLE_EQ(cell.frame().height(), pictureHeight());
  EXPECT_EQ(cell.topic(), nullptr);
}

TEST(TaviFilterTopicsViewCell, RowHeightFollowsItsTexts) {
  struct Case {
    const char* name;
    QString topicName;
    QString description;
    QString shownDescription;
    int descriptionLines;
  };
  const Case cases[] = {
      {"short", "校园美食", "食堂和校门口的好味道", "食堂和校门口的好味道", 1},
      {"no description", "考研交流", "", "该话题没有描述", 1},
      {"long texts", QString(60, QChar(0x957F)), QString(400, QChar(0x63CF)), QString(400, QChar(0x63CF)), 3},
  };
  TaviFilterTopicsViewCell cell;  // one row reused for every topic
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommunityTopicRef topic = makeTopic(c.topicName, c.description);
    cell.setWithTopic(topic);
    EXPECT_DOUBLE_EQ(TaviFilterTopicsViewCell::rowHeight(*topic), cell.frame().height()) << "measured as filled";
    EXPECT_EQ(cell.labelName()->text(), c.topicName);
    EXPECT_EQ(cell.labelDesc()->text(), c.shownDescription);
    const double nameHeight = cell.labelName()->frame().height();
    const double descriptionHeight = cell.labelDesc()->frame().height();
    EXPECT_GT(nameHeight, 0);
    EXPECT_LE(nameHeight, 40);
    EXPECT_LE(descriptionHeight, 80);
    EXPECT_EQ(cell.labelName()->numberOfLines(), 1);
    EXPECT_EQ(cell.labelDesc()->numberOfLines(), 3);
    if (c.descriptionLines == 1) {
      EXPECT_LT(descriptionHeight, nameHeight);
    } else {
      EXPECT_GT(descriptionHeight, 2 * nameHeight);
    }
    EXPECT_DOUBLE_EQ(cell.frame().height(), pictureHeight() + nameHeight + descriptionHeight + 30);
    EXPECT_DOUBLE_EQ(cell.contentView()->frame().height(), cell.frame().height());
  }
}

TEST(TaviFilterTopicsViewCell, ShowsTheLastPictureOrTheLoadingPlaceholder) {
  TaviFilterTopicsViewCell cell;
  cell.setWithTopic(makeTopic("无图", "", {}));
  EXPECT_EQ(cell.backgroundImageView()->image(), UIImage::imageNamed(QStringLiteral("载入中大图")));
  EXPECT_TRUE(cell.backgroundImageView()->url().isEmpty());
  cell.setWithTopic(makeTopic("多图", "", {"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png"}));
  EXPECT_EQ(cell.backgroundImageView()->url(), QUrl("http://127.0.0.1:1/b.png"));
  EXPECT_EQ(cell.backgroundImageView()->image(), UIImage::imageNamed(QStringLiteral("载入中大图")));
}

TEST(TaviFilterTopicsViewCell, CountViewsAreFilledButStayOutOfTheRow) {
  TaviFilterTopicsViewCell cell;
  cell.setWithTopic(makeTopic("计数", "说明"));
  EXPECT_EQ(cell.feedCountLabel()->text(), QStringLiteral("7"));
  EXPECT_EQ(cell.feedCountLabel()->superview(), nullptr);
  EXPECT_EQ(cell.thumbUpImageView()->superview(), nullptr);
  EXPECT_DOUBLE_EQ(cell.feedCountImageView()->frame().y(), cell.labelName()->frame().bottom() + 17);
}

TEST(TaviFilterTopicsViewCell, TriangleImageKeepsTheSizeAndWhitensTheBottomMiddle) {
  QImage source(100, 50, QImage::Format_ARGB32);
  source.fill(Qt::black);
  const auto image = TaviFilterTopicsViewCell::setTraingleOnImage(UIImage::imageWithQImage(source));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), CGSize(100, 50));
  const QImage drawn = image->qImage();
  const double scale = image->scale();
  EXPECT_EQ(QColor(drawn.pixel(int(50 * scale), int(49 * scale))), QColor(Qt::white));
  EXPECT_EQ(QColor(drawn.pixel(int(10 * scale), int(49 * scale))), QColor(Qt::black));
}

}  // namespace

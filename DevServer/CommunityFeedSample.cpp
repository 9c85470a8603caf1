/*
 * Fills a store with twenty numbered posts, each built by post() from its number and then given
 * the fields it is meant to show before it is added. The number sets both the id and the age, so
 * the order of the blocks in fill() has to keep step with the Post enum. The pictures are drawn
 * and registered first, and posts refer to them by name alone. Forwards name their origin by id,
 * and each origin is added before its forward.
 */
#include "CommunityFeedSample.h"

#include "AccountRoutes.h"
#include "CommunitySample.h"
#include "CommunityStore.h"
#include "SamplePicture.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace {

// Sizes of the wide pictures; the first is the viewer's usual case.
const QSize kPictureSizes[] = {{1000, 500}, {800, 600}, {600, 900}, {1200, 400}, {500, 500}};
constexpr int kWidePictureCount = 10;
constexpr double kCampusLongitude = 116.3105;
constexpr double kCampusLatitude = 39.9925;

// `number` starts at 1. Sizes repeat after five pictures while the hue moves on by 36 degrees, so
// all ten differ: number 7 is 800 x 600 like number 2, but has hue 252 instead of 72.
QByteArray drawWidePicture(int number) {
  const QSize size = kPictureSizes[(number - 1) % std::size(kPictureSizes)];
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor::fromHsv(number * 36 % 360, 110, 225));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 160), 6));
  // Inset by half of the 6-pixel pen, so that the whole stroke falls inside the picture.
  painter.drawRect(image.rect().adjusted(3, 3, -3, -3));
  painter.setPen(Qt::white);
  QFont font;
  font.setPixelSize(size.height() / 5);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter,
                   QStringLiteral("%1\n%2×%3").arg(number).arg(size.width()).arg(size.height()));
  painter.end();
  return SamplePicture::png(image);
}

// Names only: `count` must not exceed kWidePictureCount, since fill() registers no further
// pictures.
QStringList widePictures(int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names.append(QStringLiteral("wide%1.png").arg(i));
  return names;
}

// A text of exactly `characters` characters: filler, then `tail` at the end.
QString textOfLength(int characters, const QString& tail) {
  // Counted in code points, so an emoji counts once. The filler has no surrogate pairs, so its
  // units equal its characters: 300 with the tail "[smile]😀" gives 292 of filler plus 8, which is
  // 301 UTF-16 units.
  const int tailCharacters = int(tail.toUcs4().size());
  QString text;
  const QString filler = QStringLiteral("校园里的一天从早读开始，");
  while (text.size() < characters - tailCharacters) text += filler;
  return text.left(characters - tailCharacters) + tail;
}

QString feedUid(qint64 userId) { return CommunitySample::uidOfUser(userId); }

// Days ago, so that these posts come after every other sample post.
QString daysAgo(int days, int minutes) {
  return QDateTime::currentDateTime().addDays(-days).addSecs(-60LL * minutes).toString(
      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

CommunityStore::Feed post(int number, qint64 author, const QString& text) {
  CommunityStore::Feed feed;
  feed.id = CommunityFeedSample::feedId(number);
  feed.creator = feedUid(author);
  feed.content = text;
  // A higher number is an older post: 20 is 19 minutes older than 1.
  feed.createTime = daysAgo(30, number);
  return feed;
}

}  // namespace

void CommunityFeedSample::fill(CommunityStore& store) {
  for (int i = 1; i <= kWidePictureCount; ++i) store.addImage(QStringLiteral("wide%1.png").arg(i), drawWidePicture(i));
  const qint64 me = AccountRoutes::kSampleUserId;
  const qint64 jie = AccountRoutes::kSecondUserId;
  const qint64 xi = 1102;

  auto mentions = post(1, me, QStringLiteral("周末和 @阿杰 @林小夕 去爬山，@路人甲 也想来，@阿杰abc 不是他"));
  // The text also holds @路人甲 and @阿杰abc, which get no entry here.
  mentions.mentioned = {feedUid(jie), feedUid(xi)};
  store.addFeed(mentions);

  auto topics = post(2, jie, QStringLiteral("#校园生活# 里最爱的是图书馆；#考研交流# 不是这条的话题 #校园生活#"));
  // Only one of the two topics named in the text is listed, so the other stands as a marked name
  // without a topic behind it.
  topics.topics = {QStringLiteral("t1")};
  store.addFeed(topics);

  store.addFeed(post(3, xi, QStringLiteral("报名入口 http://example.com/signup ，说明在 www.example.com/guide ，"
                                           "备用 HTTPS://EXAMPLE.COM/BACKUP 和 WWW.EXAMPLE.ORG")));
  store.addFeed(post(4, me, QStringLiteral("[smile][cry] 今天心情像过山车[hei]，[foo] 不是表情，[[cry] 和 [smile")));
  store.addFeed(post(5, jie, textOfLength(300, QStringLiteral("[smile]😀"))));
  // 301 characters; the cut at 300 UTF-16 units falls inside the pair of "😀".
  store.addFeed(post(6, xi, textOfLength(299, QStringLiteral("[smile]")) + QStringLiteral("😀哈")));

  auto deleted = post(7, jie, QStringLiteral("这条已经删掉了"));
  deleted.status = 2;
  deleted.images = widePictures(2);
  store.addFeed(deleted);

  auto forwardLive = post(8, me, QStringLiteral("转给大家看看 @林小夕"));
  forwardLive.mentioned = {feedUid(xi)};
  forwardLive.origin = feedId(3);
  store.addFeed(forwardLive);
  auto forwardDeleted = post(9, xi, QStringLiteral("原帖没了"));
  forwardDeleted.origin = feedId(7);
  forwardDeleted.images = widePictures(1);
  store.addFeed(forwardDeleted);

  auto place = post(10, jie, QStringLiteral("在未名湖边散步"));
  // At this latitude 0.002 degrees of longitude is about 170 m and 0.001 of latitude about 111 m,
  // so the place lies some 200 m south-east of the campus point.
  place.place = CommunityStore::Place{kCampusLongitude + 0.002, kCampusLatitude - 0.001, QStringLiteral("未名湖"),
                                      QStringLiteral("北京大学校内")};
  store.addFeed(place);
  store.addFeed(post(11, me, QString()));

  const int pictureCounts[] = {1, 2, 4, 9, 10};
  int number = 12;
  for (int count : pictureCounts) {
    // Runs through posts 12 to 16, even numbers by `xi` and odd ones by `jie`; post 15 has nine
    // pictures and is forwarded below. Another entry in pictureCounts would shift every later
    // number away from the Post enum.
    auto pictures = post(number, number % 2 ? jie : xi, QStringLiteral("%1 张照片").arg(count));
    pictures.images = widePictures(count);
    store.addFeed(pictures);
    ++number;
  }
  auto forwardPictures = post(number++, me, QStringLiteral("转一组照片"));
  forwardPictures.origin = feedId(15);
  store.addFeed(forwardPictures);
  auto placeWithPictures = post(number, jie, QStringLiteral("湖边的两张 @阿杰"));
  // The text has an @ name, but `mentioned` stays empty for this post.
  placeWithPictures.place = place.place;
  placeWithPictures.images = widePictures(2);
  store.addFeed(placeWithPictures);
  // Forwards whose box holds mentions and a topic that are the origin's, not the forwarding post's.
  auto forwardMentions = post(++number, xi, QStringLiteral("转"));
  forwardMentions.origin = feedId(1);
  store.addFeed(forwardMentions);
  auto forwardTopics = post(++number, me, QStringLiteral("转"));
  forwardTopics.origin = feedId(2);
  store.addFeed(forwardTopics);
}

/*
 * Adds two topics and two groups of posts to the store, and separately installs a fixed web page
 * on the server. Each topic gets its drawn header picture first, and the long topic exists before
 * its posts name it. Post times are counted back from the moment of filling, while the places are
 * computed from known distances, so that a distance shown by a list can be checked against
 * kNearDistances. The page does not depend on the store.
 */
#include "CommunityListSample.h"

#include "CommunitySample.h"
#include "CommunityStore.h"
#include "DevServer.h"
#include "DevServerReply.h"

#include <QDateTime>
#include <cmath>

namespace {

// Length of one degree along a meridian on a sphere of radius 6371000 m, about 111195 m.
constexpr double kMetresPerDegreeLatitude = 6371000.0 * M_PI / 180.0;

const char16_t* const kStudyTexts[] = {
    u"今天在自习室坐满八小时，打卡",
    u"早上七点的自习室只有我一个人[smile]",
    u"背完两个单元的单词，继续",
    u"自习室的空调太冷了[cry]",
    u"和室友约好一起来自习，坚持第十天",
    u"晚上十点，自习室灯还亮着",
};

// Indexed by position in kNearDistances without wrapping, so there must be at least one text for
// each distance.
const char16_t* const kNearTexts[] = {
    u"清华南门的银杏黄了",
    u"五道口的奶茶店排长队",
    u"荷塘边散步，风很舒服[smile]",
    u"圆明园晨跑打卡",
};

QString minutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A topic with a header picture of its own, which shows its name.
void addPictureTopic(CommunityStore& store, const QString& id, const QString& name, const QString& description,
                     int hue) {
  const QString image = QStringLiteral("topic-%1.png").arg(id);
  store.addImage(image, CommunitySample::drawPicture(name, hue));
  store.addTopic({id, name, description, image});
}

void addLongTopic(CommunityStore& store) {
  addPictureTopic(store, CommunityListSample::longTopicId(), QStringLiteral("自习室打卡"),
                  QStringLiteral("每天在自习室学了多久"), 20);
  // Six texts are repeated over the 66 posts, so post 7 reads like post 1.
  const int textCount = int(std::size(kStudyTexts));
  for (int k = 0; k < CommunityListSample::kLongTopicPostCount; ++k) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("study%1").arg(k + 1);
    feed.creator = QStringLiteral("u%1").arg(k % 2 == 0 ? 1102 : 1103);
    feed.content = QStringLiteral("%1 #自习室打卡#").arg(QString::fromUtf16(kStudyTexts[k % textCount]));
    feed.topics = {CommunityListSample::longTopicId()};
    // Every fifth post has one picture. As k is a multiple of 5 here, k % 10 is 0 or 5 and only
    // post1.png and post6.png are used.
    if (k % 5 == 0) feed.images = {QStringLiteral("post%1.png").arg(k % 10 + 1)};
    // The service lists the last post added first: the newest, and pinned.
    feed.createTime = minutesAgo(20 + (CommunityListSample::kLongTopicPostCount - k) * 45);
    // The first post is 2990 minutes old (20 + 66 * 45) and this last one 65, so the pinned post
    // is also the newest of the topic.
    feed.isTop = k == CommunityListSample::kLongTopicPostCount - 1;
    store.addFeed(feed);
  }
}

void addSecondCampusPosts(CommunityStore& store) {
  int index = 0;
  for (int metres : CommunityListSample::kNearDistances) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("near%1").arg(index + 1);
    feed.creator = QStringLiteral("u%1").arg(1102 + index % 3);
    feed.content = QString::fromUtf16(kNearTexts[index]);
    feed.topics = {QStringLiteral("t3")};
    // The longitude is the campus's own, so the whole distance lies along the meridian and equals
    // `metres`.
    feed.place = CommunityStore::Place{CommunityListSample::kSecondCampusLongitude,
                                       CommunityListSample::latitudeNorthOfSecondCampus(metres),
                                       QStringLiteral("清华大学"), QStringLiteral("北京市海淀区双清路30号")};
    // The nearest post is also the newest: 60, 90, 120 and 150 minutes old.
    feed.createTime = minutesAgo(60 + index * 30);
    store.addFeed(feed);
    ++index;
  }
}

// The styles are inline and the one link leads back to the page itself; its path is written out
// here and has to match samplePagePath().
QString samplePage() {
  return QStringLiteral(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>自习室开放时间</title>"
      "<style>body{font-family:sans-serif;margin:16px;color:#333}h1{font-size:22px;color:#4A90E2}"
      "li{margin:6px 0}</style></head><body><h1>自习室开放时间</h1>"
      "<p>期末周图书馆和教学楼自习室延长开放，欢迎同学们前来学习。</p>"
      "<ul><li>图书馆三楼：7:00 - 23:00</li><li>第二教学楼：8:00 - 22:30</li>"
      "<li>研究生楼：全天开放</li></ul><p><a href=\"/community/sample-page.html\">刷新本页</a></p>"
      "</body></html>");
}

}  // namespace

// For 900 m this adds about 0.00809 degrees, giving about 40.01169. A negative value goes south.
double CommunityListSample::latitudeNorthOfSecondCampus(double metres) {
  return kSecondCampusLatitude + metres / kMetresPerDegreeLatitude;
}

void CommunityListSample::fill(CommunityStore& store) {
  addLongTopic(store);
  addPictureTopic(store, emptyTopicId(), QStringLiteral("失物招领"), QStringLiteral("还没有人发帖"), 200);
  addSecondCampusPosts(store);
}

void CommunityListSample::installSamplePage(DevServer& server) {
  server.addRoute("GET", samplePagePath(), [](const DevServerRequest&) { return DevServerReply::html(samplePage()); });
}

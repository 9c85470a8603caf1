/*
 * Fills a CommunityStore with a sample community: people, topics, drawn pictures, posts, likes and
 * comments. Nearly everything is derived from loop indexes with modulo arithmetic, so ids, authors
 * and links between records repeat from run to run, while times are counted back from the current
 * moment. The parts refer to each other through fixed ids such as "f3", "t1" and "post4.png", so a
 * changed count or id has to be followed through the other functions. fill sets the order, with
 * people first because posts look them up, and then hands the store to the more specialised
 * samples.
 */
#include "CommunitySample.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunityEditorSample.h"
#include "CommunityDetailSample.h"
#include "CommunityFeedSample.h"
#include "CommunityListSample.h"
#include "CommunityMessageSample.h"
#include "CommunityPeopleSample.h"
#include "CommunitySearchSample.h"
#include "CommunityNoticeSample.h"
#include "CommunityStore.h"
#include "SamplePicture.h"

#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
// Both the number of pictures drawn and the point where pictures() wraps, so every name a post
// uses has a picture behind it.
constexpr int kPostPictureCount = 10;
// Near the sample campus (北京大学).
constexpr double kSampleCampusLongitude = 116.3105;
constexpr double kSampleCampusLatitude = 39.9925;

// Gives local time as text; a larger number is further back. The year-first format makes text
// order equal time order.
QString timeAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct SampleTopic {
  const char16_t* id;
  const char16_t* name;
  const char16_t* description;
};

// topicsNamedIn looks for these names between two # signs in the texts, so a name changed here
// must be changed in kTexts too, or its posts lose the topic.
const SampleTopic kTopics[] = {
    {u"t1", u"校园生活", u"食堂、宿舍和图书馆里的日常"},
    {u"t2", u"考研交流", u"资料、经验和互相打气"},
    {u"t3", u"运动打卡", u"跑步、健身、球场约起来"},
    {u"t4", u"二手市场", u""},
    {u"t5", u"社团招新与活动现场：摄影、吉他、辩论和志愿者协会的每一次聚会", u"社团的消息都在这里"},
    {u"t6", u"美食推荐", u"学校周边好吃的店"},
};

// More than display text: addFeeds takes a post's topics from the #...# parts and its mentions
// from the @ names.
const char16_t* const kTexts[] = {
    u"今天食堂的红烧肉太好吃了[smile] #校园生活# @阿杰 快来",
    u"图书馆三楼靠窗的位置是我的了[hei] #校园生活#",
    u"考研倒计时一百天，一起加油！#考研交流# 资料在 http://example.com/kaoyan",
    u"晨跑五公里打卡[smile] #运动打卡# @跑步的猫",
    u"出一辆自行车，九成新，价格好商量 #二手市场#",
    u"吉他社周五晚上在活动中心演出，欢迎来玩 #社团招新与活动现场：摄影、吉他、辩论和志愿者协会的每一次聚会#",
    u"学校后街新开的米线店味道不错 #美食推荐# www.example.com/mixian",
    u"下雨了没带伞[cry] #校园生活#",
    u"数学真题做完一套，错了好多[cry] #考研交流# @图书馆常客",
    u"篮球场今晚有人约吗 #运动打卡#",
    u"转让考研英语资料 #二手市场# HTTPS://example.com/books",
    u"摄影协会的秋季外拍照片出炉了 #社团招新与活动现场：摄影、吉他、辩论和志愿者协会的每一次聚会#",
    u"食堂二楼的麻辣烫值得一试[smile] #美食推荐#",
    u"宿舍楼下的猫又胖了 #校园生活# @林小夕",
    u"专业课复习笔记分享给大家 #考研交流#",
    u"游泳馆开放时间调整了，大家注意 #运动打卡#",
};

const char16_t* const kComments[] = {
    u"同意！", u"哈哈哈[smile]", u"求资料", u"一起一起", u"好看", u"太真实了[cry]", u"周五见", u"我也想去",
};

// Community members without an application account: one whose name holds "回复" (it shows between the names
// of a reply) and one whose name holds "赞了你" (it ends the message box's like rows).
struct ExtraMember {
  const char16_t* uid;
  const char16_t* name;
  int gender;
};

// These uids have the same form as those uidOfUser makes from account numbers, so they must not
// equal the uid of a sample account.
const ExtraMember kExtraMembers[] = {
    {u"u2001", u"不回复的阿木", 1},
    {u"u2002", u"赞了你的小满", 0},
};

// The busy topic: more posts than one page of the service, with like counts from none to every member.
constexpr int kBusyTopicFirstPost = 41;
// Gives posts f41 to f64, directly after the 40 of addFeeds; a change there must keep the two id
// ranges apart.
constexpr int kBusyTopicPostCount = 24;
const QString kBusyTopic = QStringLiteral("t1");

const char16_t* const kBusyTexts[] = {
    u"食堂新出的糖醋排骨大家吃了吗",
    u"今天图书馆人好多，占座失败[cry]",
    u"宿舍楼下的樱花开了，拍了几张",
    u"晚自习回来路上看到好大的月亮",
    u"有没有人一起周末去爬山",
    u"校园卡丢了，捡到的同学请联系我",
};

const char16_t* const kBusyComments[] = {
    u"排骨真的好吃", u"明天早点去", u"好美[smile]", u"我也看到了", u"算我一个", u"帮你转发",
};

// Numbers wrap after the last picture: pictures(8, 4) gives post9, post10, post1 and post2. A
// count of 0 gives an empty list.
QStringList pictures(int first, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names.append(QStringLiteral("post%1.png").arg((first + i) % kPostPictureCount + 1));
  return names;
}

void addUsers(CommunityStore& store) {
  store.addUser({CommunitySample::uidOfUser(AccountRoutes::kSampleUserId), QStringLiteral("小薇"),
                 QStringLiteral("小薇"), 0, 15, QString::number(AccountRoutes::kSampleUserId)});
  for (const AccountStore::SampleMember& member : AccountStore::sampleMembers()) {
    CommunityStore::User user{CommunitySample::uidOfUser(member.userId), member.name, member.name,
                              member.sex == u"男" ? 1 : 0, 15, QString::number(member.userId)};
    // The right to delete hangs on this one display name, so renaming that sample member takes it
    // away.
    user.hasDeletePermission = member.name == u"社团管理员";
    store.addUser(user);
  }
}

void addExtraMembers(CommunityStore& store) {
  for (const ExtraMember& member : kExtraMembers) {
    const QString name = QString::fromUtf16(member.name);
    // There is no account number to store, so the uid stands in the last field as well.
    store.addUser({QString::fromUtf16(member.uid), name, name, member.gender, 1, QString::fromUtf16(member.uid)});
  }
}

void addTopicsAndPictures(CommunityStore& store) {
  int hue = 0;
  for (const SampleTopic& topic : kTopics) {
    const QString image = QStringLiteral("topic-%1.png").arg(QString::fromUtf16(topic.id));
    // The hue grows before each use: 55 for the first topic, 110 for the second, 330 for the
    // sixth. The title is cut to 12 characters, which matters for the long name of t5.
    store.addImage(image, CommunitySample::drawPicture(QString::fromUtf16(topic.name).left(12), hue += 55));
    store.addTopic({QString::fromUtf16(topic.id), QString::fromUtf16(topic.name),
                    QString::fromUtf16(topic.description), image});
  }
  for (int i = 1; i <= kPostPictureCount; ++i)
    store.addImage(QStringLiteral("post%1.png").arg(i),
                   CommunitySample::drawPicture(QStringLiteral("图 %1").arg(i), i * 33));
}

// The topics a text names ("#校园生活#"): a sample post is filed under them.
QStringList topicsNamedIn(const QString& text) {
  // Both # signs are part of the search, so a topic counts only when its full name is written. The
  // ids come in the order of kTopics, not of the text.
  QStringList ids;
  for (const SampleTopic& topic : kTopics)
    if (text.contains(u'#' + QString::fromUtf16(topic.name) + u'#')) ids.append(QString::fromUtf16(topic.id));
  return ids;
}

// The sample user is always at index 0, which addComments relies on for its likes, and the list is
// never empty, so taking an index modulo its size is valid.
QStringList members() {
  QStringList uids{CommunitySample::uidOfUser(AccountRoutes::kSampleUserId)};
  for (const AccountStore::SampleMember& member : AccountStore::sampleMembers())
    uids.append(CommunitySample::uidOfUser(member.userId));
  return uids;
}

void addFeeds(CommunityStore& store) {
  const QStringList uids = members();
  const int textCount = int(std::size(kTexts));
  constexpr int kFeedCount = 40;
  for (int i = 0; i < kFeedCount; ++i) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("f%1").arg(i + 1);
    feed.creator = uids.at(i % uids.size());
    feed.content = QString::fromUtf16(kTexts[i % textCount]);
    feed.topics = topicsNamedIn(feed.content);
    // The user is dereferenced without a check, so addUsers must have added every member before
    // this runs.
    for (const QString& uid : uids)
      if (feed.content.contains(u'@' + store.user(uid)->name)) feed.mentioned.append(uid);
    // Gives 0 to 10 pictures per post; i = 3 shows post4, post5 and post6.
    feed.images = pictures(i, i % 11);
    // Higher ids are newer: f1 is 3880 minutes old and f40 is 97.
    feed.createTime = timeAgo((kFeedCount - i) * 97);
    // Every fifth post has a place. For i = 12 it lies 0.005 degrees east and 0.002 south of the
    // campus point.
    if (i % 5 == 2)
      feed.place = CommunityStore::Place{kSampleCampusLongitude + 0.001 * (i % 7), kSampleCampusLatitude - 0.001 * (i % 5),
                                         QStringLiteral("北京大学"), QStringLiteral("北京市海淀区颐和园路5号")};
    // Indexes start at 0 and ids at 1, so i == 7 is f8, the post that f21 forwards below.
    if (i == 7) feed.status = 2;                                  // deleted
    if (i == 12) feed.origin = QStringLiteral("f3");              // a forward
    if (i == 20) feed.origin = QStringLiteral("f8");              // a forward of the deleted post
    if (i == kFeedCount - 1) feed.isTop = true;                   // pinned
    // The count stays below the number of members and the index moves on by one each time, so
    // nobody likes a post twice.
    for (int l = 0; l < (i * 3 + 2) % uids.size(); ++l) feed.likes.append({uids.at((i + l + 2) % uids.size()), feed.createTime});
    store.addFeed(feed);
  }
}

QStringList everyMember() {
  QStringList uids = members();
  for (const ExtraMember& member : kExtraMembers) uids.append(QString::fromUtf16(member.uid));
  return uids;
}

// Posts of the busy topic, newer than the rest: nine pictures on the first, four on the second.
void addBusyTopicFeeds(CommunityStore& store) {
  const QStringList uids = everyMember();
  const int textCount = int(std::size(kBusyTexts));
  for (int k = 0; k < kBusyTopicPostCount; ++k) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("f%1").arg(kBusyTopicFirstPost + k);
    feed.creator = uids.at(k % uids.size());
    feed.content = QString::fromUtf16(kBusyTexts[k % textCount]);
    feed.topics = {kBusyTopic};
    // Nine pictures for k = 0, four for k = 1, then k % 4: k = 4 has none and k = 6 has two.
    feed.images = pictures(k, k == 0 ? 9 : k == 1 ? 4 : k % 4);
    feed.createTime = timeAgo(30 + (kBusyTopicPostCount - k) * 13);
    // The extra 1 in the divisor lets the count reach the full number of members, but not exceed
    // it, so likes stay unique.
    const int likes = (k * 7 + 3) % (uids.size() + 1);
    for (int l = 0; l < likes; ++l) feed.likes.append({uids.at((k + l + 1) % uids.size()), feed.createTime});
    store.addFeed(feed);
  }
}

// Comments and replies under the busy topic's posts by several members, the extra ones included; the sample
// user comments on some and receives comments on its own.
void addBusyTopicComments(CommunityStore& store) {
  const QStringList uids = everyMember();
  const int count = int(std::size(kBusyComments));
  // Only every other post, f41, f43 and so on to f63, gets comments, three to five each.
  for (int k = 0; k < kBusyTopicPostCount; k += 2) {
    const QString feedId = QStringLiteral("f%1").arg(kBusyTopicFirstPost + k);
    for (int c = 0; c < 3 + k % 3; ++c) {
      CommunityStore::Comment comment;
      comment.id = QStringLiteral("bc%1-%2").arg(k).arg(c);
      comment.feed = feedId;
      comment.creator = uids.at((k + c * 2 + 1) % uids.size());
      comment.content = QString::fromUtf16(kBusyComments[(k + c) % count]);
      // Odd comments are replies. The author's index and the addressed one differ by 1 for c = 1
      // and c = 3, so nobody answers themselves.
      if (c % 2 == 1) comment.replyUser = uids.at((k + c + 3) % uids.size());
      // 25 to 21 minutes ago, later than the newest busy post at 43 minutes, so no comment is
      // older than its post.
      comment.createTime = timeAgo(25 - c);
      store.addComment(comment);
    }
  }
}

void addComments(CommunityStore& store) {
  const QStringList uids = members();
  const int count = int(std::size(kComments));
  int id = 0;
  // Odd posts only, which leaves out the deleted f8. f5 gets one comment and f9 gets five.
  for (int f = 1; f <= 40; f += 2) {
    for (int c = 0; c < f % 5 + 1; ++c) {
      CommunityStore::Comment comment;
      comment.id = QStringLiteral("sc%1").arg(++id);
      comment.feed = QStringLiteral("f%1").arg(f);
      comment.creator = uids.at((f + c + 2) % uids.size());
      comment.content = QString::fromUtf16(kComments[(f + c) % count]);
      // The second comment answers the author of the first, whose index is f + 2 as well.
      if (c == 1) comment.replyUser = uids.at((f + 2) % uids.size());
      // The post itself is (41 - f) * 97 minutes old, so its comments come after it: f39 dates
      // from 194 minutes ago and its first comment from 180.
      comment.createTime = timeAgo((41 - f) * 90 - c);
      if (c == 2) comment.likedBy.insert(uids.at(0));
      store.addComment(comment);
    }
  }
}

}  // namespace

QString CommunitySample::uidOfUser(qint64 userId) { return QStringLiteral("u%1").arg(userId); }

QByteArray CommunitySample::drawPicture(const QString& title, int hue) {
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, kPictureWidth, kPictureHeight);
  gradient.setColorAt(0, QColor::fromHsv(hue % 360, 120, 230));
  // fromHsv takes hues from 0 to 359, so the sum must wrap: post10 starts at 330 and ends at 10.
  gradient.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 180, 150));
  // A new QImage holds undefined pixels; this fill covers all of them before anything is drawn on
  // top.
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 60));
  painter.drawEllipse(QPointF(kPictureWidth * 0.8, kPictureHeight * 0.3), 90, 90);
  painter.drawEllipse(QPointF(kPictureWidth * 0.15, kPictureHeight * 0.85), 60, 60);
  painter.setPen(Qt::white);
  QFont font;
  font.setPixelSize(44);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, title);
  // Ends the painting before the image is encoded, while the painter still exists in this scope.
  painter.end();
  return SamplePicture::png(image);
}

// People come before posts because addFeeds looks them up in the store. The samples called last
// run on a store that already holds the records above.
void CommunitySample::fill(CommunityStore& store) {
  addUsers(store);
  addExtraMembers(store);
  // Oldest of all, so the lists and notices of the other samples keep their order.
  CommunityDetailSample::fill(store);
  addTopicsAndPictures(store);
  addFeeds(store);
  addComments(store);
  addBusyTopicFeeds(store);
  addBusyTopicComments(store);
  CommunityFeedSample::fill(store);
  CommunityListSample::fill(store);
  CommunityEditorSample::fill(store);
  CommunityPeopleSample::fill(store);
  CommunitySearchSample::fill(store);
  CommunityNoticeSample::fill(store, uidOfUser(AccountRoutes::kSampleUserId));
  CommunityMessageSample::fill(store, uidOfUser(AccountRoutes::kSampleUserId));
}

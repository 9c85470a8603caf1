/*
 * Puts five members and three posts into a store for keyword searches to find. Two constant tables
 * hold the rows as UTF-16 literals; fill() turns them into users first and then posts, whose
 * creators are among those members. Post times are counted back from the moment of the call.
 */
#include "CommunitySearchSample.h"

#include "CommunityStore.h"

#include <QDateTime>
#include <iterator>

namespace {

struct Member {
  const char16_t* uid;
  const char16_t* name;
  int gender;
};

const Member kPhotographers[] = {
    {u"u4001", u"摄影师阿宁", 1}, {u"u4002", u"爱摄影的豆豆", 0}, {u"u4003", u"摄影社社长", 1},
    {u"u4004", u"学摄影的小周", 0}, {u"u4005", u"摄影新手", 1},
};

struct Post {
  const char16_t* id;
  const char16_t* creator;
  const char16_t* text;
  int minutesAgo;
};

// Newest first, as 30, 50 and 70 minutes ago show; fill() walks the table backwards because the
// store puts each added post before the earlier ones.
const Post kPosts[] = {
    {u"search-walk", u"u4001", u"周末去湖边扫街摄影，有一起的吗", 30},
    {u"search-talk", u"u4003", u"摄影社本周五晚上讲构图，欢迎旁听", 50},
    {u"search-club", u"u4002", u"C++ & Qt 读书会：100% 免费，地点 图书馆#3 教室，入场口令 a=b?", 70},
};

QString postedMinutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

void CommunitySearchSample::fill(CommunityStore& store) {
  for (const Member& member : kPhotographers) {
    const QString uid = QString::fromUtf16(member.uid);
    const QString name = QString::fromUtf16(member.name);
    store.addUser({uid, name, name, member.gender, 1, uid});
  }
  // Added oldest first, so that newest-first lists show them in their times' order.
  for (auto it = std::rbegin(kPosts); it != std::rend(kPosts); ++it) {
    const Post& post = *it;
    CommunityStore::Feed feed;
    feed.id = QString::fromUtf16(post.id);
    feed.creator = QString::fromUtf16(post.creator);
    feed.content = QString::fromUtf16(post.text);
    feed.createTime = postedMinutesAgo(post.minutesAgo);
    store.addFeed(feed);
  }
}

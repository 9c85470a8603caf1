/*
 * Gives one user a message history: notices from the administrator, posts that mention the user,
 * favourites and unread counts. Notices and posts are added oldest first, with times counted back
 * from now, so the highest number is the newest and matches the kNewest ids in the header. The
 * user's name is read from the store, and the favourites refer to posts of the other samples, so
 * both have to be there first.
 */
#include "CommunityMessageSample.h"

#include "CommunitySample.h"
#include "CommunityStore.h"

#include <QDateTime>

namespace {

constexpr qint64 kMessageAdminUserId = 1106;
constexpr qint64 kMessageMentionerIds[] = {1101, 1102, 1103, 1104};

// One to five lines on a phone's width; some hold a mention or a link, which do nothing in a notice.
const char16_t* const kAdminNoticeTexts[] = {
    u"社区公约已更新，请大家文明发言。",
    u"本周六上午九点，图书馆三楼报告厅有新生交流会，欢迎参加。",
    u"感谢 @阿杰 整理的期末复习资料，已置顶到学习话题，需要的同学可以去看看。",
    u"系统将于今晚 23:00 至 23:30 维护，期间发帖和评论可能失败，请稍后再试。详情见 http://vorla.example.com/notice",
    u"校园跑活动报名开始了！本次路线经过未名湖、博雅塔和图书馆，全程约五公里。完成打卡的同学可以获得积分奖励，"
    u"积分能在商城兑换运动周边。报名截止到本周五晚上十点，名额有限，先到先得。",
    u"请勿在帖子中发布个人联系方式和广告。",
    u"社团招新季来啦：吉他社、摄影社、跑步社、辩论社都在招人，想加入的同学可以在对应话题下留言，"
    u"@社团管理员 会统一回复。",
    u"新功能上线：帖子可以收藏了，在“发现”里的“我的收藏”查看。",
};

QString messageMinutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Notice 1 is 1385 minutes old (60 * 23 + 5) and notice 24 is 5 minutes old. The eight texts go
// round three times, so notice 24 shows the last of them.
void addAdminNotices(CommunityStore& store, const QString& sampleUid) {
  const int texts = int(std::size(kAdminNoticeTexts));
  // Oldest first, so the newest is listed first.
  for (int n = 1; n <= CommunityMessageSample::kNotices; ++n)
    store.addNotice(sampleUid, {QStringLiteral("an%1").arg(n), CommunitySample::uidOfUser(kMessageAdminUserId),
                                QString::fromUtf16(kAdminNoticeTexts[(n - 1) % texts]),
                                messageMinutesAgo(60 * (CommunityMessageSample::kNotices - n) + 5)});
}

void addMessageMentionPosts(CommunityStore& store, const QString& sampleUid) {
  // For a uid the store does not know, the name is empty and the texts hold a bare "@".
  const QString name = store.user(sampleUid) ? store.user(sampleUid)->name : QString();
  const QString texts[] = {
      QStringLiteral("周末去香山爬山吗 @%1").arg(name),
      QStringLiteral("@%1 你上次推荐的那本书真好看，谢谢！").arg(name),
      QStringLiteral("今天食堂的红烧肉不错，@%1 快来").arg(name),
      QStringLiteral("辩论赛决赛我们赢啦，感谢 @%1 的加油 #校园生活#").arg(name),
  };
  // `texts` and kMessageMentionerIds hold four entries each; raising kMentionPosts means extending
  // both.
  for (int m = 0; m < CommunityMessageSample::kMentionPosts; ++m) {
    CommunityStore::Feed feed{QStringLiteral("mf%1").arg(m + 1), CommunitySample::uidOfUser(kMessageMentionerIds[m]),
                              texts[m]};
    feed.mentioned = {sampleUid};
    // The last names the topic 校园生活 (t1) and is filed under it.
    if (texts[m].contains(u"#校园生活#")) feed.topics = {QStringLiteral("t1")};
    // 90, 70, 50 and 30 minutes ago.
    feed.createTime = messageMinutesAgo(90 - 20 * m);
    store.addFeed(feed);
  }
}

}  // namespace

void CommunityMessageSample::fill(CommunityStore& store, const QString& sampleUid) {
  addAdminNotices(store, sampleUid);
  addMessageMentionPosts(store, sampleUid);
  // Marks f1, f3 and f5.
  for (int f = 0; f < kFavourites; ++f) store.favouriteFeed(sampleUid, QStringLiteral("f%1").arg(2 * f + 1), true, {});
  // Fixed figures, not counted from what was added: 3 unread notices against 24 in the list.
  store.setUnread(sampleUid, {kUnreadNotices, kUnreadMentions, kUnreadComments, kUnreadLikes});
}

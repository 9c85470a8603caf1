/*
 * Builds three posts by the sample user, then comments received on them, then comments the user
 * wrote on posts of another sample. The uids of the sample members are collected once and serve as
 * mentioned user, likers, commenters and reply target. The posts go in before the comments that
 * name them, and times run from older to newer within each group.
 */
#include "CommunityNoticeSample.h"

#include "CommunitySample.h"
#include "CommunityStore.h"

#include "AccountStore.h"

#include <QDateTime>

namespace {

const char16_t* const kNoticeReplies[] = {
    u"说得太对了", u"我也这么觉得[smile]", u"明天一起去看看", u"收藏了，谢谢分享", u"哈哈哈哈", u"求带",
};

QString noticeMinutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The functions below take members at fixed positions up to 2 and wrap with the list's size, so it
// must hold at least three. The first must also be in the store, because its name is read without
// a check.
QStringList noticeMemberUids() {
  QStringList uids;
  for (const AccountStore::SampleMember& member : AccountStore::sampleMembers())
    uids.append(CommunitySample::uidOfUser(member.userId));
  return uids;
}

// 299 units of text, then an emoji of two units: the 300th unit is the first half of the pair.
QString noticeLongText() {
  const QString line = QStringLiteral("图书馆的自习室开放时间延长到晚上十一点，");
  QString text;
  while (text.size() < 299) text += line;
  // Fifteen copies of the 20-unit line make 300; cut to 299 and followed by the pair, the text has
  // kLongPostUnits, 301.
  text.truncate(299);
  return text + QString::fromUtf16(u"\U0001F4DA");
}

void addNoticePosts(CommunityStore& store, const QString& sampleUid, const QStringList& members) {
  CommunityStore::Feed longPost{CommunityNoticeSample::kLongPostId, sampleUid, noticeLongText()};
  longPost.createTime = noticeMinutesAgo(400);
  store.addFeed(longPost);
  CommunityStore::Feed deleted{CommunityNoticeSample::kDeletedPostId, sampleUid, QStringLiteral("这条已经删掉了")};
  deleted.createTime = noticeMinutesAgo(390);
  deleted.status = 2;
  store.addFeed(deleted);
  CommunityStore::Feed liked{CommunityNoticeSample::kLikedPostId, sampleUid,
                             QStringLiteral("期末复习资料整理好了，需要的同学留言 @%1").arg(store.user(members.at(0))->name),
                             {}, {members.at(0)}};
  liked.createTime = noticeMinutesAgo(380);
  // Likes run from 370 to 359 minutes ago, one minute apart. With fewer than twelve members the
  // uids repeat.
  for (int l = 0; l < CommunityNoticeSample::kLikers; ++l)
    liked.likes.append({members.at(l % members.size()), noticeMinutesAgo(370 - l)});
  // A like whose author left the service: lists skip it.
  liked.likes.append({QStringLiteral("u-gone"), noticeMinutesAgo(300)});
  store.addFeed(liked);
}

void addNoticeReceivedComments(CommunityStore& store, const QString& sampleUid, const QStringList& members) {
  const int count = int(std::size(kNoticeReplies));
  for (int c = 0; c < CommunityNoticeSample::kReceivedComments; ++c) {
    CommunityStore::Comment comment;
    // Numbered backwards: the first added is nc26, 200 minutes old, and the last is nc1, 175
    // minutes old. The newest comment is therefore kPushCommentId, and it belongs to kLikedPostId,
    // which is also kPushFeedId.
    comment.id = QStringLiteral("nc%1").arg(CommunityNoticeSample::kReceivedComments - c);
    // nc25 goes to the deleted post and nc24 to the long one; the other 24 share the liked post.
    comment.feed = c == 1 ? CommunityNoticeSample::kDeletedPostId
                          : c == 2 ? CommunityNoticeSample::kLongPostId : CommunityNoticeSample::kLikedPostId;
    comment.creator = members.at((c + 1) % members.size());
    comment.content = QString::fromUtf16(kNoticeReplies[c % count]);
    // Holds for c = 3, 7, 11, 15, 19 and 23, so six of the 26 are replies to the user.
    if (c % 4 == 3) comment.replyUser = sampleUid;
    comment.createTime = noticeMinutesAgo(200 - c);
    store.addComment(comment);
  }
}

void addNoticeSentComments(CommunityStore& store, const QString& sampleUid, const QStringList& members) {
  for (int c = 0; c < 3; ++c) {
    // Sent comments ns1 to ns3 go to posts f2, f4 and f6; the second is a reply to another member.
    CommunityStore::Comment comment{QStringLiteral("ns%1").arg(c + 1), QStringLiteral("f%1").arg(2 * c + 2), sampleUid,
                                    QString::fromUtf16(kNoticeReplies[c])};
    if (c == 1) comment.replyUser = members.at(2);
    comment.createTime = noticeMinutesAgo(150 - c);
    store.addComment(comment);
  }
}

}  // namespace

void CommunityNoticeSample::fill(CommunityStore& store, const QString& sampleUid) {
  const QStringList members = noticeMemberUids();
  addNoticePosts(store, sampleUid, members);
  addNoticeReceivedComments(store, sampleUid, members);
  addNoticeSentComments(store, sampleUid, members);
}

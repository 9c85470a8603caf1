/*
 * Fills the store with two posts and their comments, adding each post before the comments that
 * name its id. Texts and members are picked by index arithmetic, so every run gives the same
 * content, while the times count back from the moment of filling.
 */
#include "CommunityDetailSample.h"

#include "CommunityStore.h"

#include <QDateTime>
#include <iterator>

namespace {

const char16_t* const kCommentTexts[] = {
    u"说得太对了", u"同感[smile]", u"哈哈哈哈", u"周末一起去吗", u"已转给室友", u"学到了",
    u"楼主好厉害", u"求更多照片", u"下次叫上我", u"这个我也想知道",
};

QString detailMinutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString member(int index) { return QStringLiteral("u%1").arg(1101 + index); }

void addForward(CommunityStore& store) {
  CommunityStore::Feed feed;
  feed.id = CommunityDetailSample::forwardId();
  feed.creator = member(1);
  feed.content = QStringLiteral("转给大家看看，周末的活动别错过");
  feed.origin = QStringLiteral("f3");
  feed.createTime = detailMinutesAgo(12);
  // Likers run from u1103 to u1114. Their times go from 11 minutes ago to 2 and then start again
  // at 11, so all fall after the post, made 12 minutes ago.
  for (int l = 0; l < CommunityDetailSample::kForwardLikes; ++l) feed.likes.append({member(l + 2), detailMinutesAgo(11 - l % 10)});
  store.addFeed(feed);
  const int textCount = int(std::size(kCommentTexts));
  for (int c = 0; c < CommunityDetailSample::kForwardComments; ++c) {
    CommunityStore::Comment comment;
    comment.id = CommunityDetailSample::forwardCommentId(c);
    comment.feed = feed.id;
    comment.creator = member(c % 7);
    comment.content = QString::fromUtf16(kCommentTexts[c % textCount]);
    // Every fourth comment is a reply. The shift of 3 within seven members means nobody answers
    // themselves: comment 3 is by u1104 to u1107.
    if (c % 4 == 3) comment.replyUser = member((c + 3) % 7);
    comment.createTime = detailMinutesAgo(10 + (CommunityDetailSample::kForwardComments - c));
    store.addComment(comment);
  }
}

void addOwnPost(CommunityStore& store) {
  CommunityStore::Feed feed;
  feed.id = CommunityDetailSample::ownPostId();
  feed.creator = QStringLiteral("u1001");
  feed.content = QStringLiteral("今天的晚霞特别好看，有人拍到了吗");
  feed.images = {QStringLiteral("post4.png")};
  feed.createTime = detailMinutesAgo(30);
  store.addFeed(feed);
  for (int c = 0; c < CommunityDetailSample::kOwnPostComments; ++c) {
    CommunityStore::Comment comment;
    comment.id = QStringLiteral("dc2-%1").arg(c);
    comment.feed = feed.id;
    comment.creator = member(c + 1);
    comment.content = QString::fromUtf16(kCommentTexts[(c + 3) % int(std::size(kCommentTexts))]);
    // 25 down to 22 minutes ago, so the comments follow the post, made 30 minutes ago, oldest
    // first.
    comment.createTime = detailMinutesAgo(25 - c);
    store.addComment(comment);
  }
}

}  // namespace

void CommunityDetailSample::fill(CommunityStore& store) {
  addForward(store);
  addOwnPost(store);
}

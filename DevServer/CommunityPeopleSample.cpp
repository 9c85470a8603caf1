/*
 * Adds the official account, the classmates and the album member, then album posts for that member
 * and the sample user, and last the relations between people. Relations are kept in a step of
 * their own, so that they can be cleared and rebuilt between test cases without adding users or
 * posts again. The same step also restores the relations of the editor sample, because clearing
 * removes those too.
 */
#include "CommunityPeopleSample.h"

#include "AccountRoutes.h"
#include "CommunityEditorSample.h"
#include "CommunitySample.h"
#include "CommunityStore.h"

#include <QDateTime>

namespace {

constexpr int kSamplePictureCount = 10;
constexpr int kAlbumPictures[] = {2, 0, 3};
// 22 pictures in four entries, so the album passes twenty only with its last entry; the empty one
// adds a post without pictures.
constexpr int kSampleUserAlbumPictures[] = {9, 0, 9, 4};
const int kFollowedTopicIndexes[] = {1, 3, 6};

QString agoText(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Wraps after the tenth picture: first = 6 and count = 9 give post7 to post10, then post1 to
// post5. A count above ten would repeat names within one post.
QStringList picturesFrom(int first, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names.append(QStringLiteral("post%1.png").arg((first + i) % kSamplePictureCount + 1));
  return names;
}

void addAlbumPosts(CommunityStore& store, const QString& uid, const QString& prefix, const int* pictures, int count,
                   int startMinutes) {
  // Added oldest first, so that the newest-first lists show them in the given order.
  for (int i = count - 1; i >= 0; --i) {
    CommunityStore::Feed feed;
    feed.id = prefix + QString::number(i + 1);
    feed.creator = uid;
    feed.content = QStringLiteral("相册里的第%1组照片").arg(i + 1);
    // Each entry starts three pictures further on, so the third starts at post7.png.
    feed.images = picturesFrom(i * 3, pictures[i]);
    feed.createTime = agoText(startMinutes - i * 10);
    store.addFeed(feed);
  }
}

void addClassmates(CommunityStore& store) {
  for (int i = 1; i <= CommunityPeopleSample::kClassmateCount; ++i) {
    const QString uid = CommunityPeopleSample::classmateUid(i);
    // Padded to two digits like the uid: classmate 5 is 同学05 with uid u3005.
    const QString name = QStringLiteral("同学%1").arg(i, 2, 10, QLatin1Char('0'));
    store.addUser({uid, name, name, i % 2, 1, uid});
  }
}

// The sample user follows the official account, the classmates and three topics; the classmates follow back.
void addRelations(CommunityStore& store) {
  // The official account is followed one way, so this adds 46 follows for the sample user but only
  // 45 followers.
  const QString me = CommunitySample::uidOfUser(AccountRoutes::kSampleUserId);
  store.addFollow(me, CommunityPeopleSample::officialUid());
  for (int i = 1; i <= CommunityPeopleSample::kClassmateCount; ++i) {
    store.addFollow(me, CommunityPeopleSample::classmateUid(i));
    store.addFollow(CommunityPeopleSample::classmateUid(i), me);
  }
  for (const int index : kFollowedTopicIndexes) store.addFollowedTopic(me, QStringLiteral("t%1").arg(index));
}

}  // namespace

void CommunityPeopleSample::resetRelations(CommunityStore& store) {
  store.clearRelations();
  CommunityEditorSample::addRelations(store);
  // Resolves to the function above in the unnamed namespace, since the class has no member of that
  // name; a member called addRelations would hide it.
  addRelations(store);
}

void CommunityPeopleSample::fill(CommunityStore& store) {
  const QString me = CommunitySample::uidOfUser(AccountRoutes::kSampleUserId);
  CommunityStore::User official{officialUid(), QStringLiteral("Vorla官方"), QStringLiteral("Vorla官方"), 1, 1,
                                QStringLiteral("official")};
  official.accountType = 3;
  store.addUser(official);
  addClassmates(store);
  store.addUser({albumMemberUid(), QStringLiteral("爱拍照的小林"), QStringLiteral("爱拍照的小林"), 0, 1,
                 albumMemberUid()});
  addAlbumPosts(store, albumMemberUid(), QStringLiteral("album-l"), kAlbumPictures, std::size(kAlbumPictures), 900);
  addAlbumPosts(store, me, QStringLiteral("album-me"), kSampleUserAlbumPictures, std::size(kSampleUserAlbumPictures),
                1200);
  // Last, because the follows name users added above. It also clears whatever relations were in
  // the store before, so a relation survives only if resetRelations() adds it.
  resetRelations(store);
}

#pragma once
// The community's sample content: Chinese topics with drawn 16:9 pictures (one without a description, one with a
// long name), about forty posts by the sample members of the account set (mentions, "#topic#", links, "[smile]",
// "[cry]", "[hei]", one to ten pictures, forwards, a deleted post, a pinned post, posts near a sample campus),
// comments, replies and likes, and unread received comments and likes for the sample user; a busy topic ("校园生活")
// of more than one page of posts with like counts from none to every member, posts of nine and of four
// pictures, and two members without an application account whose names hold "回复" and "赞了你". Draws its pictures:
// call on a thread that may paint text (the main thread).

#include <QByteArray>
#include <QString>

class CommunityStore;

class CommunitySample {
public:
  CommunitySample() = delete;

  static void fill(CommunityStore& store);
  // The community uid of an application user.
  static QString uidOfUser(qint64 userId);
  // A topic's or a post's picture: `title` in white on a gradient of `hue`, as PNG.
  static QByteArray drawPicture(const QString& title, int hue);
};

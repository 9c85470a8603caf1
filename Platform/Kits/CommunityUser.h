#pragma once
// A user of the community service. One object per uid in a process (the kit's identity map), so a change the kit
// stores shows in every screen that holds the user.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class CommunityFeed;

class CommunityUser {
public:
  enum class IconSize : int { Small = 0, Medium = 1, Original = 2 };

  QString uid;
  QString name;
  QString customText;      // the application nickname
  int gender = 0;          // 0 female, any other value male
  QJsonObject icon_url;    // "240", "640" and "origin" URL strings
  int registered = 1;      // 0 for a user the current login created
  bool hasDeletePermission = false;
  // What a profile answer tells; the counts stay absent until an answer carries them.
  std::optional<int> feedCount;
  std::optional<int> followCount;
  std::optional<int> fansCount;
  bool isFollow = false;  // the logged-in user follows this one
  int accountType = 0;    // 3: an official account
  // The first pages last answered of this user's posts, followed users and fans.
  QList<std::shared_ptr<CommunityFeed>> storedFeeds;
  QList<std::shared_ptr<CommunityUser>> storedFollowing;
  QList<std::shared_ptr<CommunityUser>> storedFans;

  // The portrait URL of size type 0, 1 or 2 ("240", "640", "origin"); another type reads as 0.
  QString iconUrlStrWithType(int type) const;
};

using CommunityUserRef = std::shared_ptr<CommunityUser>;

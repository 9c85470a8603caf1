#pragma once
// Sample people of the community: an official account (type 3), classmates who follow and are followed by the
// sample user (more than one page of 40 each way), the sample user's followed topics and album posts (more than
// twenty pictures), and a member whose album entries hold 2, 0 and 3 pictures. Call after the sample users,
// topics and post pictures exist.

#include <QString>

class CommunityStore;

class CommunityPeopleSample {
public:
  CommunityPeopleSample() = delete;

  static constexpr int kClassmateCount = 45;

  static QString officialUid() { return QStringLiteral("u9000"); }
  static QString albumMemberUid() { return QStringLiteral("u3100"); }
  static QString classmateUid(int index) { return QStringLiteral("u30%1").arg(index, 2, 10, QLatin1Char('0')); }

  static void fill(CommunityStore& store);
  // Follows, followed topics, reports and shares back to the sample's (between test cases).
  static void resetRelations(CommunityStore& store);
};

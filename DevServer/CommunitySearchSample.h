#pragma once
// Sample content for the community search: members whose names hold kBothKeyword ("摄影") and posts whose texts
// hold it, a post whose text holds kEncodedKeywords (characters that a query must carry encoded), and
// kNothingKeyword, which no name and no post holds. Call after the sample users exist.

#include <QString>
#include <QStringList>

class CommunityStore;

class CommunitySearchSample {
public:
  CommunitySearchSample() = delete;

  static QString bothKeyword() { return QStringLiteral("摄影"); }
  static QString nothingKeyword() { return QStringLiteral("火星探险"); }
  // Each finds the reading-club post and nobody.
  static QStringList encodedKeywords() {
    return {QStringLiteral("C++ & Qt"), QStringLiteral("100%"), QStringLiteral("#3"), QStringLiteral("a=b?")};
  }
  static QString readingClubFeedId() { return QStringLiteral("search-club"); }
  static int photographerCount() { return 5; }

  static void fill(CommunityStore& store);
};

#pragma once
// Sample content of the community's post lists: a topic ("自习室打卡", "t7") of more than three pages of twenty
// posts, a topic without posts ("t8"), posts around a second sample campus (清华大学) at known distances due north of its gate, and a web page
// that community links open in the application ("/community/sample-page.html").

#include <QString>

class CommunityStore;
class DevServer;

class CommunityListSample {
public:
  CommunityListSample() = delete;

  static constexpr int kLongTopicPostCount = 66;
  static constexpr double kSecondCampusLongitude = 116.3264;
  static constexpr double kSecondCampusLatitude = 40.0036;
  // The distances, in metres north of the second campus's gate, of its sample posts "near1" .. "near4".
  static constexpr int kNearDistances[] = {30, 150, 400, 900};

  static QString longTopicId() { return QStringLiteral("t7"); }
  static QString emptyTopicId() { return QStringLiteral("t8"); }
  static QString samplePagePath() { return QStringLiteral("/community/sample-page.html"); }

  static void fill(CommunityStore& store);
  static void installSamplePage(DevServer& server);
  // The latitude `metres` north of the second campus's gate.
  static double latitudeNorthOfSecondCampus(double metres);
};

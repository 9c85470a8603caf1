#pragma once
// The sample content the community post editor needs, added to the sample users of CommunitySample: the users
// the sample user follows, one member allowed to post announcements (account type 1), places near the sample
// campus with Chinese names and addresses, and a forward chain three deep (A's post, B's forward of it, C's
// forward of B's).

#include <QString>

class CommunityStore;

class CommunityEditorSample {
public:
  // The chain: kChainRoot by 林小夕, kChainMiddle (阿杰's forward of it), kChainTop (跑步的猫's forward of that).
  static inline const QString kChainRoot = QStringLiteral("f901");
  static inline const QString kChainMiddle = QStringLiteral("f902");
  static inline const QString kChainTop = QStringLiteral("f903");
  // The first sample place, a few metres from the campus point of the sample posts.
  static constexpr double kPlacesLongitude = 116.3105;
  static constexpr double kPlacesLatitude = 39.9925;

  CommunityEditorSample() = delete;

  static void fill(CommunityStore& store);
  // Whom the sample user and the announcer follow; the community's follow relations are reset to the samples'
  // between test cases, so they are added apart from the rest.
  static void addRelations(CommunityStore& store);
};

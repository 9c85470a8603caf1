/*
 * Adds to the community store an account that may announce, places around a campus point, and a
 * post forwarded twice. fill needs the members in the store beforehand, since the announcer is an
 * existing user who is changed. Follows are added by addRelations, which fill does not call, so
 * the caller has to run both.
 */
#include "CommunityEditorSample.h"

#include "AccountRoutes.h"
#include "CommunitySample.h"
#include "CommunityStore.h"

namespace {

// Members of the account set by user id: 阿杰, 林小夕, 跑步的猫, 图书馆常客, 社团管理员 and Kevin.
constexpr qint64 kAJie = 1101;
constexpr qint64 kLinXiaoXi = 1102;
constexpr qint64 kRunningCat = 1103;
constexpr qint64 kLibraryRegular = 1104;
constexpr qint64 kClubAdmin = 1106;
constexpr qint64 kKevin = 1111;

// Offsets are metres from the campus point, negative to the west and south.
struct SamplePlace {
  double metresEast;
  double metresNorth;
  const char16_t* name;
  const char16_t* address;
};

// Nearest first from the campus point; a degree of latitude is about 111 km, of longitude here about 85 km.
const SamplePlace kPlaces[] = {
    {5, 3, u"北京大学", u"北京市海淀区颐和园路5号"},
    {120, 80, u"北京大学图书馆", u"北京市海淀区颐和园路5号北京大学校内"},
    {-260, 150, u"未名湖", u"北京市海淀区北京大学校内"},
    {400, -320, u"北大南门", u"北京市海淀区颐和园路与中关村北大街交叉口"},
    {-700, -600, u"海淀公园", u"北京市海淀区新建宫门路2号"},
};

QString uid(qint64 userId) { return CommunitySample::uidOfUser(userId); }


// store.user() hands out an optional holding its own User, so the changes count only once addUser
// writes them back. Without the member nothing is added.
void addAnnouncer(CommunityStore& store) {
  std::optional<CommunityStore::User> admin = store.user(uid(kClubAdmin));
  if (!admin) return;
  admin->accountType = 1;
  admin->mayAnnounce = true;
  store.addUser(*admin);
}

void addPlaces(CommunityStore& store) {
  constexpr double kMetresPerDegreeLatitude = 111000;
  // Valid near this latitude only, as degrees of longitude shrink towards the poles. 400 m east
  // becomes about 0.0047 degrees, 320 m south about -0.0029.
  constexpr double kMetresPerDegreeLongitude = 85000;
  for (const SamplePlace& place : kPlaces)
    store.addPlace({CommunityEditorSample::kPlacesLongitude + place.metresEast / kMetresPerDegreeLongitude,
                    CommunityEditorSample::kPlacesLatitude + place.metresNorth / kMetresPerDegreeLatitude,
                    QString::fromUtf16(place.name), QString::fromUtf16(place.address)});
}

// Each forward's origin names the post directly below it, not the root: top points to middle,
// middle to root. Times rise along the chain and the posts are added in that order, so an origin
// is in the store before its forward.
void addForwardChain(CommunityStore& store) {
  CommunityStore::Feed root;
  root.id = CommunityEditorSample::kChainRoot;
  root.creator = uid(kLinXiaoXi);
  root.content = QStringLiteral("期末周的图书馆，通宵自习室开放啦 #校园生活#");
  root.topics = {QStringLiteral("t1")};
  root.images = {QStringLiteral("post3.png"), QStringLiteral("post4.png")};
  root.createTime = QStringLiteral("2026-03-01 20:10:00");
  CommunityStore::Feed middle;
  middle.id = CommunityEditorSample::kChainMiddle;
  middle.creator = uid(kAJie);
  middle.content = QStringLiteral("终于不用抢座了");
  middle.origin = root.id;
  middle.createTime = QStringLiteral("2026-03-01 21:00:00");
  CommunityStore::Feed top;
  top.id = CommunityEditorSample::kChainTop;
  top.creator = uid(kRunningCat);
  top.content = QStringLiteral("冲鸭 @阿杰");
  // The mention stands twice, as a name in the text and as the uid here; keep the two in step.
  top.mentioned = {uid(kAJie)};
  top.origin = middle.id;
  top.createTime = QStringLiteral("2026-03-01 22:30:00");
  store.addFeed(root);
  store.addFeed(middle);
  store.addFeed(top);
}

}  // namespace

void CommunityEditorSample::addRelations(CommunityStore& store) {
  const QString me = uid(AccountRoutes::kSampleUserId);
  // The club admin is left out here, but follows two of the same members below.
  for (const qint64 followed : {kAJie, kLinXiaoXi, kRunningCat, kLibraryRegular, kKevin}) store.addFollow(me, uid(followed));
  for (const qint64 followed : {kAJie, kLinXiaoXi}) store.addFollow(uid(kClubAdmin), uid(followed));
}

void CommunityEditorSample::fill(CommunityStore& store) {
  addAnnouncer(store);
  addPlaces(store);
  addForwardChain(store);
}

/*
 * Serves the activity hub, check-ins, sharing and the points page as DevServer routes. A handler
 * first settles which user the request may act for, then changes or reads the one shared State,
 * and builds its JSON from the copies that State hands out. Accepted joins, check-ins and card
 * shares are then reported to the PointsLedger, which also supplies the current day. Order matters
 * in the check-in route: the state changes first, the ledger second, and the answering page is
 * built last so that it shows both. Pictures are drawn once during install and only looked up
 * afterwards.
 */
#include "ActivityRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "PointsLedger.h"
#include "SamplePicture.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace {

// One entry of the hub. The id also selects the rules in the code below (12 has a daily cap, 16
// stands for three exercises), baseJoined is a starting figure to which the real joins are added,
// and colour is the base of the drawn picture.
struct SampleActivity {
  qint64 id;
  QString title;
  QString address;
  QString date;
  QString description;
  qint64 baseJoined;
  QColor colour;
};

// The list is built on the first call and lives until the program ends, so references and pointers
// into it stay valid. Its order is the order of the hub, and hubList picks its banners by
// position, so a new entry belongs at the end unless the banners should change.
const QList<SampleActivity>& sampleActivities() {
  static const QList<SampleActivity> activities{
      {11, QStringLiteral("Vorla公益跑"), QStringLiteral("校园操场"), QStringLiteral("每天"),
       QStringLiteral("每天走一走、跑一跑,手机记下你的步数。坚持打卡,每一步都会变成捐给山区孩子的爱心。"), 1268,
       QColor(255, 140, 60)},
      {12, QStringLiteral("校园骑行"), QStringLiteral("不限"), QStringLiteral("每天"),
       QStringLiteral("骑上单车,看看校园外的风景。每天记下骑行的里程,当日总里程不超过80公里。"), 856,
       QColor(58, 134, 255)},
      {16, QStringLiteral("全民健身"), QStringLiteral("宿舍、操场"), QStringLiteral("每天"),
       QStringLiteral("平板支撑、仰卧起坐、俯卧撑,三项练习任你选择,每天打卡,和同学一起变得更强壮。"), 642,
       QColor(46, 170, 110)},
  };
  return activities;
}

// Gives null for an id that is not a hub entry. That includes the exercises 13 to 15, so they
// cannot be joined by themselves, only through 16.
const SampleActivity* findActivity(qint64 id) {
  for (const auto& activity : sampleActivities()) {
    if (activity.id == id) return &activity;
  }
  return nullptr;
}

// The name is both the key under which install stores the picture and the last part of its URL, so
// the two agree as long as both come from here.
QString activityPictureName(qint64 id) { return QStringLiteral("activity-%1.png").arg(id); }

// The cards and the detail page show an activity's picture at 16:9; the hub's carousel shows a banner's in a frame
// of the screen width by half of it, and fills that frame, so a banner has a picture of that shape.
constexpr QSize kCardPictureSize(750, 422);
constexpr QSize kBannerPictureSize(750, 375);

QString bannerPictureName(qint64 id) { return QStringLiteral("activity-banner-%1.png").arg(id); }

// The path must match the "/activity-images/{name}" route registered in install.
QString activityPictureUrl(const QString& rootUrl, const QString& name) {
  return rootUrl + QStringLiteral("/activity-images/") + name;
}

// The circles and the font size are fixed pixels chosen for a width of 750, which both picture
// sizes share; another width would need them scaled. Only the height differs, and the gradient and
// the centred title follow it.
QByteArray drawActivityPicture(const SampleActivity& activity, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, image.width(), image.height());
  ground.setColorAt(0, activity.colour.lighter(120));
  ground.setColorAt(1, activity.colour.darker(150));
  // A new QImage has undefined pixels, so the gradient has to cover the whole rectangle before
  // anything is drawn over it.
  painter.fillRect(image.rect(), ground);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 50));
  painter.drawEllipse(QPointF(620, 110), 150, 150);
  painter.drawEllipse(QPointF(120, 380), 110, 110);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(72);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // Moving both the top and the bottom edge up by 60 keeps the height and lifts the centred title
  // 60 pixels above the middle.
  painter.drawText(image.rect().adjusted(0, -60, 0, -60), Qt::AlignCenter, activity.title);
  // Painting must be finished before the image is encoded.
  painter.end();
  return SamplePicture::png(image);
}

}  // namespace

// Joins and check-in records of all users, guarded by one mutex. Readers get copies, so a caller
// can go on using a result without the lock. The mutex is not recursive: a method that holds it
// must not call another that locks, which is why launch and its siblings look into joined_
// directly instead of calling hasJoined. Two calls in a row are two separate locks, so a change
// may fall between them.
class ActivityRoutes::State {
public:
  bool hasJoined(qint64 userId, qint64 activityId) const {
    std::lock_guard lock(mutex_);
    // value() gives an empty set for a user without joins and adds no entry, so the logged-out
    // user simply reads as not joined.
    return joined_.value(userId).contains(activityId);
  }
  QSet<qint64> joined(qint64 userId) const {
    std::lock_guard lock(mutex_);
    return joined_.value(userId);
  }
  qint64 joinCount(qint64 activityId) const {
    std::lock_guard lock(mutex_);
    qint64 count = 0;
    // A user's set holds an activity at most once, so this counts users, not join requests.
    for (const auto& activities : joined_) count += activities.contains(activityId) ? 1 : 0;
    return count;
  }
  // The logged-out user and unknown activities are refused.
  bool join(qint64 userId, qint64 activityId) {
    if (userId <= 0 || !findActivity(activityId)) return false;
    std::lock_guard lock(mutex_);
    // Joining twice succeeds again but leaves the set, and so the join count, as it was.
    joined_[userId].insert(activityId);
    return true;
  }
  // One user's check-ins in one activity: the days checked in and the amounts per day; the plank's best hold;
  // the group exercises' cycle of four groups today, its group size and the day's repetitions (a day counts as
  // checked in once its fourth group is done).
  struct Record {
    // A day counts as checked in because its key is present, whatever the amount. Streaks,
    // donations and the week's marks all rest on that, so a key must not be added for a day
    // without a finished check-in.
    QMap<QDate, double> amounts;
    qint64 shares = 0;
    double topRecord = 0;
    qint64 progress = 0;
    QDate progressDay;
    qint64 numPerGroup = 20;
    QMap<QDate, double> repetitions;
    // Progress saved on another day reads as 0, so a cycle left unfinished at midnight starts over
    // without anything having to reset it.
    qint64 progressOn(const QDate& day) const { return progressDay == day ? progress : 0; }
  };
  Record record(qint64 userId, qint64 activityId) const {
    std::lock_guard lock(mutex_);
    // A user without check-ins gets a default Record: no days, no shares and a group size of 20.
    return records_.value({userId, activityId});
  }
  // Cycling takes at most 80 km a day; the other activities any positive amount.
  bool launch(qint64 userId, qint64 activityId, double amount, const QDate& day) {
    // Written as !(amount > 0) rather than amount <= 0 so that NaN is refused as well.
    if (userId <= 0 || !(amount > 0)) return false;
    std::lock_guard lock(mutex_);
    // Membership is tested before records_ is indexed, because operator[] would create a record
    // for somebody who never joined.
    if (!joined_.value(userId).contains(joinedActivity(activityId))) return false;
    Record& record = records_[{userId, activityId}];
    const double today = record.amounts.value(day);
    // The cap is on the day's sum and a refused amount is dropped whole: after 50 km, another 30
    // is accepted (exactly 80), while 31 is refused and the day stays at 50.
    if (activityId == 12 && today + amount > 80.0) return false;
    record.amounts[day] = today + amount;
    // The day's amount adds the holds up, but the record keeps the longest single one: holds of 60
    // and 45 make 105 for the day and a best of 60.
    if (activityId == 13) record.topRecord = std::max(record.topRecord, amount);
    return true;
  }
  // Sit-ups and push-ups: the next group of today's cycle (the first of a new one after the fourth), of 20, 30,
  // 40 or 50; a cycle keeps the size of its first group.
  bool launchGroup(qint64 userId, qint64 activityId, qint64 progress, qint64 numPerGroup, const QDate& day) {
    // Only the group size is checked here, not that the activity is 14 or 15; the launch route
    // sends just those two this way.
    if (userId <= 0 || !QList<qint64>{20, 30, 40, 50}.contains(numPerGroup)) return false;
    std::lock_guard lock(mutex_);
    if (!joined_.value(userId).contains(16)) return false;
    Record& record = records_[{userId, activityId}];
    const qint64 done = record.progressOn(day);
    // Exactly one value is acceptable at any moment. With two groups done only 3 passes, so a
    // repeated or skipped group is refused; with none or four done only 1 passes.
    if (progress != (done == 4 ? 1 : done + 1)) return false;
    // The first group is exempt because it sets the size for the cycle that it opens.
    if (progress > 1 && numPerGroup != record.numPerGroup) return false;
    record.progress = progress;
    record.progressDay = day;
    record.numPerGroup = numPerGroup;
    // Repetitions run on through all cycles of the day: a cycle of 20 and then one of 30 make 80 +
    // 120 = 200.
    record.repetitions[day] += double(numPerGroup);
    // The day enters amounts only now, which is what makes it a check-in. A later cycle replaces
    // the figure with the new running total, so in the same example amounts goes from 80 to 200.
    if (progress == 4) record.amounts[day] = record.repetitions.value(day);
    return true;
  }
  // A share of the card of an activity the user joined.
  bool recordShare(qint64 userId, qint64 activityId) {
    if (userId <= 0) return false;
    std::lock_guard lock(mutex_);
    if (!joined_.value(userId).contains(joinedActivity(activityId))) return false;
    ++records_[{userId, activityId}].shares;
    return true;
  }
  // The activity a check-in activity belongs to: the exercises 13 to 15 are public fitness's (16).
  static qint64 joinedActivity(qint64 activityId) {
    // Other ids pass through unchanged. An unknown one then fails the membership test, since join
    // lets only hub entries into joined_.
    return activityId == 13 || activityId == 14 || activityId == 15 ? 16 : activityId;
  }

private:
  mutable std::mutex mutex_;
  // User id to hub activities (11, 12 or 16); the exercises do not appear here.
  QMap<qint64, QSet<qint64>> joined_;
  // Keyed by user and check-in activity, so the exercises 13 to 15 each have a record of their
  // own, although they share one membership.
  QMap<std::pair<qint64, qint64>, Record> records_;
};

namespace {

// The streak: consecutive days with a check-in, ending today or yesterday.
qint64 streakDays(const ActivityRoutes::State::Record& record, const QDate& today) {
  // Starting from yesterday when today is still empty keeps a streak alive until the day is over.
  // Check-ins on Monday to Wednesday give 3 on Thursday, and 0 on Friday if Thursday was missed.
  QDate day = record.amounts.contains(today) ? today : today.addDays(-1);
  qint64 days = 0;
  while (record.amounts.contains(day)) {
    ++days;
    day = day.addDays(-1);
  }
  return days;
}

// The check-in activity whose record a card of the hub shows: public fitness's plank.
qint64 recordedActivity(qint64 activityId) { return activityId == 16 ? 13 : activityId; }

// For a user who has not joined, including -1, the flag and the streak are 0 while the join number
// still counts everybody: a base of 1268 and two joins show 1270. A streak is hidden rather than
// lost, as it is read only when the activity is joined.
QJsonObject activityCard(const SampleActivity& activity, qint64 userId, const ActivityRoutes::State& state,
                         const QString& rootUrl, const QDate& today) {
  const bool joined = state.hasJoined(userId, activity.id);
  const QString picture = activityPictureUrl(rootUrl, activityPictureName(activity.id));
  return {{"activityID", activity.id},
          {"activityTitleImage", picture},
          {"activityTitle", activity.title},
          {"joinNumber", activity.baseJoined + state.joinCount(activity.id)},
          {"hasJoined", joined ? 1 : 0},
          {"activityBanner", picture},
          {"date", activity.date},
          {"address", activity.address},
          {"activityDescription", activity.description},
          {"insistDays", joined ? streakDays(state.record(userId, recordedActivity(activity.id)), today) : 0}};
}

// The run counts steps: the page shows them with the distance and calories they make.
constexpr double kKilometresPerStep = 0.0007;

// Replaces "mileCount" and "todayCount", which checkInPage has filled with plain steps, by
// kilometres, so it must run after them. A total of 10000 steps gives 7 km and 400 calories.
void addRunFigures(QJsonObject& page, double todaySteps, double totalSteps) {
  constexpr double kCaloriesPerStep = 0.04;
  page.insert("currStepNumber", todaySteps);
  page.insert("stepsCount", totalSteps);
  page.insert("mileCount", totalSteps * kKilometresPerStep);
  page.insert("todayCount", todaySteps * kKilometresPerStep);
  page.insert("calorie", totalSteps * kCaloriesPerStep);
}

// What a day's check-in gives to charity: the run and the exercises give; cycling, whose page shows no donation,
// gives nothing.
double donationPerDay(qint64 activityId) { return activityId == 12 ? 0.0 : 0.5; }

// Builds the page for the check-in, launch and share card routes alike. The common figures come
// first and the activity's own then add to them or overwrite them. A user or activity without a
// record gets a page of zeros, not an error.
QJsonObject checkInPage(qint64 userId, qint64 activityId, const ActivityRoutes::State& state,
                        const PointsLedger& points) {
  const auto record = state.record(userId, activityId);
  const QDate today = points.today();
  double total = 0;
  for (double amount : record.amounts) total += amount;
  const double donation = donationPerDay(activityId);
  QJsonObject page{{"days", streakDays(record, today)},
                   {"coin", points.activityPoints(userId, activityId)},
                   {"money", record.amounts.contains(today) ? donation : 0.0},
                   {"moneyCount", donation * double(record.amounts.size())},
                   {"currMileNumber", record.amounts.value(today)},
                   {"mileCount", total},
                   {"todayCount", record.amounts.value(today)}};
  if (activityId == 11) addRunFigures(page, record.amounts.value(today), total);
  if (activityId == 13) page.insert("topRecord", record.topRecord);
  if (activityId == 14 || activityId == 15) {
    page.insert("progress", record.progressOn(today));
    page.insert("numPerGroup", record.numPerGroup);
    // Shows the groups of an unfinished cycle too: after two groups of 20 "todayCount" is 40,
    // while "currMileNumber" is still 0 because the day is not yet checked in.
    page.insert("todayCount", record.repetitions.value(today));
  }
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 1 - 3 = -2 days
  // and a Sunday six. Days of the week still to come have no check-in and read 0.
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const char* names[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  for (int i = 0; i < 7; ++i)
    page.insert(QString::fromLatin1(names[i]), record.amounts.contains(monday.addDays(i)) ? 1 : 0);
  return page;
}

QJsonObject hubList(qint64 userId, const ActivityRoutes::State& state, const QString& rootUrl, const QDate& today) {
  QJsonArray activities;
  for (const auto& activity : sampleActivities())
    activities.append(activityCard(activity, userId, state, rootUrl, today));
  QJsonArray banner;
  // Positions in the list above, not ids: cycling and public fitness. The list must keep at least
  // three entries.
  for (const qsizetype shown : {1, 2}) {
    // toObject() gives a copy, so the banner's picture does not alter the card in the activities
    // list.
    QJsonObject card = activities.at(shown).toObject();
    card.insert("activityTitleImage",
                activityPictureUrl(rootUrl, bannerPictureName(card.value("activityID").toInteger())));
    banner.append(card);
  }
  return {{"banner", banner}, {"activities", activities}};
}

// The user's check-in activities: the run, cycling and public fitness's three exercises, as joined.
QList<std::pair<qint64, QString>> joinedCheckIns(qint64 userId, const ActivityRoutes::State& state) {
  QList<std::pair<qint64, QString>> activities;
  // One copy of the joins serves the whole loop, so a join made meanwhile cannot change the list
  // halfway.
  const QSet<qint64> joined = state.joined(userId);
  for (const auto& activity : sampleActivities()) {
    if (!joined.contains(activity.id)) continue;
    if (activity.id != 16) {
      activities.append({activity.id, activity.title});
      continue;
    }
    const QString exercises[] = {QStringLiteral("平板支撑"), QStringLiteral("仰卧起坐"), QStringLiteral("俯卧撑")};
    // The names must stay in the order of the ids 13, 14 and 15, as the index pairs them. All
    // three are listed once 16 is joined, even without a check-in.
    for (int i = 0; i < 3; ++i) activities.append({13 + i, exercises[i]});
  }
  return activities;
}

// The totals are those of the check-in pages added up: their points ("coin") and donations ("moneyCount").
QJsonObject myActivities(qint64 userId, const ActivityRoutes::State& state, const PointsLedger& points) {
  const QDate today = points.today();
  QJsonArray rows;
  double money = 0;
  for (const auto& [id, name] : joinedCheckIns(userId, state)) {
    const auto record = state.record(userId, id);
    // Uses the same rule as "moneyCount" on the check-in page, so the sum agrees with the pages.
    money += donationPerDay(id) * double(record.amounts.size());
    rows.append(QJsonObject{{"activityId", id},
                            {"activityName", name},
                            {"insistDays", QString::number(streakDays(record, today))},
                            {"hasLaunched", record.amounts.contains(today) ? 1 : 0}});
  }
  return {{"moneyCount", money}, {"coin", points.activityPoints(userId)}, {"activities", rows}};
}

// The points page: the day's tasks and the level of all the points the user earned (PointsLedger).
QJsonObject accumulatedPoints(qint64 userId, const AccountStore& accounts) {
  using Task = PointsLedger::Task;
  const PointsLedger::Standing standing = accounts.points()->standing(userId);
  // The ledger's figures for today are indexed by the task's enum value. They and the total come
  // from the one standing read above, so the page does not mix two moments.
  const auto today = [&](Task task) { return standing.today[size_t(task)]; };
  const PointsLedger::Level level = PointsLedger::levelOf(standing.total);
  return {{"level", level.level},
          {"userCoin", level.points},
          {"levelTopCoin", level.top},
          {"todayCoin", standing.todayTotal},
          {"readArticleCoin", today(Task::Read)},
          {"collectArticleCoin", today(Task::Collect)},
          {"articleCommentCoin", today(Task::Comment)},
          {"shareArticleCoin", today(Task::ShareArticle)},
          {"articlePraiseCoin", today(Task::Praise)},
          {"activityGongyipaoCoin", today(Task::Run)},
          {"activityTopCoin", PointsLedger::kActivityDayTop},
          {"activityLaunchCardCoin", today(Task::CheckIn)},
          {"activityShareCoin", today(Task::ActivityShare)},
          {"completeUserInfo", accounts.profileComplete(userId) ? 1 : 0}};
}

// An accepted check-in earns its points: the activity's first of the day, and the run's kilometres.
void countCheckIn(qint64 userId, qint64 activityId, const ActivityRoutes::State& state, PointsLedger& points) {
  const auto record = state.record(userId, activityId);
  const QDate today = points.today();
  // The first three groups of an exercise are accepted but leave the day without an amount, so
  // they stop here; the fourth lets the points through.
  if (!record.amounts.contains(today)) return;
  points.record(userId, PointsLedger::Task::CheckIn, activityId);
  // Passes the day's whole distance, not the new part: 3000 steps and then 2000 more report 2.1 km
  // and then 3.5 km.
  if (activityId == PointsLedger::kRunActivity) points.ran(userId, record.amounts.value(today) * kKilometresPerStep);
}

}  // namespace

// The handlers share ownership of the state, the pictures and the ledger, so these live as long as
// the routes. The server is held by a plain pointer and must outlive its handlers. Its root URL is
// asked at each request instead of being fixed here.
void ActivityRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  auto drawn = std::make_shared<QMap<QString, QByteArray>>();
  for (const auto& activity : sampleActivities()) {
    drawn->insert(activityPictureName(activity.id), drawActivityPicture(activity, kCardPictureSize));
    drawn->insert(bannerPictureName(activity.id), drawActivityPicture(activity, kBannerPictureSize));
  }
  auto state = std::make_shared<State>();
  const std::shared_ptr<PointsLedger> points = accounts->points();
  const QString base = DevServer::shortBasePath() + "/activity";
  DevServer* host = &server;
  server.addJsonRoute("GET", base + "/main/%ld", [host, state, accounts, points](const DevServerRequest& request) {
    return hubList(AccountRoutes::actingUser(request, *accounts, request.integerArgument(0)), *state, host->rootUrl(),
                   points->today());
  });
  server.addJsonRoute("GET", base + "/activityInfo/%ld", [host, state, points](const DevServerRequest& request) {
    const auto* activity = findActivity(request.integerArgument(0));
    if (!activity) return DevServerReply::error(404);
    // The path names no user, so the card is built for -1 and its "hasJoined" and "insistDays" are
    // 0 for everybody.
    return DevServerReply::json(activityCard(*activity, -1, *state, host->rootUrl(), points->today()));
  });
  server.addJsonRoute("POST", base + "/joinActivity/%ld/%ld", [state, accounts, points](const DevServerRequest& request) {
    const qint64 userId = AccountRoutes::actingUser(request, *accounts, request.integerArgument(0));
    const qint64 activityId = request.integerArgument(1);
    const bool joined = state->join(userId, activityId);
    // A repeated join is also accepted by the state and so reaches the ledger again.
    if (joined) points->record(userId, PointsLedger::Task::Join, recordedActivity(activityId));
    return QJsonObject{{"joinActivityResult", joined ? 1 : 0}};
  });
  server.addJsonRoute("POST", base + "/setBodyInfo", [accounts](const DevServerRequest& request) {
    // Kept with the account, whose logins answer it.
    const QJsonObject body = AccountRoutes::actingBody(request, *accounts, "userId");
    const bool stored =
        accounts->setBody(BoundedInteger::field(body, "userId", 0), BoundedInteger::field(body, "height", 0),
                          BoundedInteger::field(body, "weight", 0));
    return QJsonObject{{"setBodyInfoResult", stored ? 1 : 0}};
  });
  server.addJsonRoute("GET", base + "/myActivity/%ld", [state, accounts, points](const DevServerRequest& request) {
    const qint64 userId = request.integerArgument(0);
    if (!AccountRoutes::mayRead(request, *accounts, userId)) return DevServerReply::error(403);
    return DevServerReply(myActivities(userId, *state, *points));
  });
  server.addJsonRoute("GET", base + "/activityPage/%ld/%ld", [state, accounts, points](const DevServerRequest& request) {
    // The activity comes first in this path and the user second, the reverse of joinActivity; the
    // two share card routes use this order as well.
    const qint64 userId = request.integerArgument(1);
    if (!AccountRoutes::mayRead(request, *accounts, userId)) return DevServerReply::error(403);
    return DevServerReply(checkInPage(userId, request.integerArgument(0), *state, *points));
  });
  server.addJsonRoute("POST", base + "/launch", [state, accounts, points](const DevServerRequest& request) {
    const QJsonObject body = AccountRoutes::actingBody(request, *accounts, "userId");
    const qint64 userId = BoundedInteger::field(body, "userId", 0);
    const qint64 activityId = BoundedInteger::field(body, "activityId", 0);
    const QJsonValue data = body.value("data");
    const QDate today = points->today();
    const bool accepted =
        activityId == 14 || activityId == 15
            ? state->launchGroup(userId, activityId, BoundedInteger::field(data.toObject(), "progress", 0),
                                 BoundedInteger::field(data.toObject(), "numPerGroup", 0), today)
            : state->launch(userId, activityId, data.toDouble(), today);
    if (accepted) countCheckIn(userId, activityId, *state, *points);
    // Built after countCheckIn so that "coin" includes the points just earned. A refused check-in
    // gets the full page too, told apart only by "launchResult" 0.
    QJsonObject reply = checkInPage(userId, activityId, *state, *points);
    reply.insert("launchResult", accepted ? 1 : 0);
    return reply;
  });
  server.addRoute("GET", base + "/shareLauchCardInfo/%ld/%ld", [state, points](const DevServerRequest& request) {
    const auto page = checkInPage(request.integerArgument(1), request.integerArgument(0), *state, *points);
    return DevServerReply::html(QStringLiteral("<html><body><h1>Vorla打卡</h1><p>连续打卡%1天</p></body></html>")
                                    .arg(page.value("days").toInteger()));
  });
  server.addJsonRoute("POST", base + "/recordShareLaunchCardInfo/%ld/%ld",
                      [state, accounts, points](const DevServerRequest& request) {
                        const qint64 userId = AccountRoutes::actingUser(request, *accounts, request.integerArgument(1));
                        const qint64 activityId = request.integerArgument(0);
                        const bool recorded = state->recordShare(userId, activityId);
                        // Filed under the id in the path, so a share of an exercise's card counts
                        // for that exercise and not for 16.
                        if (recorded) points->record(userId, PointsLedger::Task::ActivityShare, activityId);
                        return QJsonObject{{"result", recorded ? 1 : 0}};
                      });
  server.addJsonRoute("GET", DevServer::shortBasePath() + "/user/accumulate/%ld",
                      [accounts](const DevServerRequest& request) {
                        const qint64 userId = request.integerArgument(0);
                        if (!AccountRoutes::mayRead(request, *accounts, userId)) return DevServerReply::error(403);
                        return DevServerReply(accumulatedPoints(userId, *accounts));
                      });
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/share/shareApp/%ld",
                      [accounts](const DevServerRequest& request) {
                        const qint64 userId = AccountRoutes::actingUser(request, *accounts, request.integerArgument(0));
                        accounts->points()->record(userId, PointsLedger::Task::InviteShare);
                        return QJsonObject{{"result", 1}};
                      });
  server.addRoute("GET", "/activity-images/{name}", [drawn](const DevServerRequest& request) {
    // The name is only a key into the pictures drawn at install, so anything else answers 404.
    const auto found = drawn->constFind(request.arguments.value(0));
    if (found == drawn->constEnd()) return DevServerReply::error(404);
    return DevServerReply::data("image/png", *found);
  });
}

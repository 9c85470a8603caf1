#pragma once
// Sample content of the "Vorla+" tab: the activities hub list, an activity's detail, joining (with the body
// data), the check-in page, check-ins (the run's steps, shown with the distance and calories they make; cycling
// at most 80 km a day), the share card and its record, the user's own activities, and the daily points page
// with the app share's report. Activities: 11 the public-welfare run, 12 campus cycling, 13 to 15 the exercises
// of 16, public fitness (the plank's best hold, the sit-ups' and push-ups' cycle of four groups). Joins, check-ins
// and shares live in memory per user, so each changes what the next page shows; the body data is kept with the
// account (AccountStore::setBody), whose logins answer it. The logged-out user (-1) can do none of them. Each is the
// token's user's (AccountRoutes::actingUser): a path or body naming anybody else acts as the logged-out user, the hub
// list shows them nobody's joins, and the user's own pages (check-ins, activities, points) answer 403. The share card,
// a web page, shows any user's streak (of card shares, only those of a joined activity count). Joins, check-ins, card
// shares and the app share earn points (PointsLedger): a check-in page's "coin" is what its activity earned, the user's
// activities' "coin" and "moneyCount" add up the check-in pages', and the points page shows the day's tasks and the
// level. Days are the server's (the ledger's). The activity pictures are drawn when the routes are installed (on the
// main thread); the handlers only read them.

#include <QJsonObject>
#include <QString>
#include <memory>

class AccountStore;
class DevServer;

class ActivityRoutes {
public:
  // In-memory per-user state, shared by the handlers (they run on the server thread).
  class State;

  ActivityRoutes() = delete;

  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);
};

#pragma once
// The users the hub says changed their name or portrait, asked of the application's provider again. Another user
// can rename themselves hundreds of times a second, and a hostile hub can send any number of such events, so an
// event costs a look in a set or two: only a user shown (the kit's test) is taken, and the users taken since the
// last turn are asked for together on a later turn, at most kUsersPerTurn a turn. A user is asked for once at a
// time and at most once every kAskInterval: changes while the answer is out, or after it but within kAskInterval of
// the question, ask once more kAskInterval after the question (the answer may be of before them), however many
// came. So a user is kept from the question until kAskInterval after it, or until its answer when that comes
// later; an answer that never comes (a failed look-up answers nothing) frees its user after kAnswerTimeout. At most
// kMaxWaitingUsers users wait for their turn; an event past that is dropped. Main thread only.

#include "Foundation/Subscription.h"
#include "Foundation/WeakPtrFactory.h"

#include <QSet>
#include <QString>
#include <functional>
#include <unordered_map>

class MessagingUserRefresh {
public:
  static constexpr int kUsersPerTurn = 64;
  static constexpr qsizetype kMaxWaitingUsers = 4096;
  static constexpr double kAskInterval = 1.0;
  static constexpr double kAnswerTimeout = 30.0;

  // Whether the kit shows the user (a change of anyone else is asked for when they are shown).
  using Shown = std::function<bool(const QString& userId)>;
  // Asks the provider for the user; `answered` is to run once the answer has been taken, if one comes.
  using Ask = std::function<void(const QString& userId, std::function<void()> answered)>;

  MessagingUserRefresh(Shown shown, Ask ask) : shown_(std::move(shown)), ask_(std::move(ask)) {}
  MessagingUserRefresh(const MessagingUserRefresh&) = delete;
  MessagingUserRefresh& operator=(const MessagingUserRefresh&) = delete;

  // The hub named `userId` as changed.
  void changed(const QString& userId);
  // Forgets every user waiting or asked for (a logout, another user); answers still out change nothing here.
  void clear();

  qsizetype waitingCount() const { return waiting_.size(); }
  qsizetype askingCount() const { return qsizetype(asking_.size()); }

private:
  // A user asked for: until the answer, and after it until kAskInterval has passed since the question (then asked
  // again when another change came meanwhile).
  struct Asking {
    double since = 0;
    quint64 serial = 0;
    bool again = false;
    Subscription next;  // the end of the interval, once the answer came
    bool timedOut() const;
  };

  void scheduleTurn();
  void takeTurn();
  void ask(const QString& userId);
  void answered(const QString& userId, quint64 serial);
  // The interval since the user's question has passed: asked again, or forgotten.
  void rested(const QString& userId);

  Shown shown_;
  Ask ask_;
  QSet<QString> waiting_;
  std::unordered_map<QString, Asking> asking_;
  quint64 nextSerial_ = 0;
  Subscription turn_;
  bool droppedLogged_ = false;
  WeakPtrFactory<MessagingUserRefresh> weakFactory_{this};
};

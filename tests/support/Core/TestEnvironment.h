#pragma once
// The headless test harness: every test binary starts a Qt application on the offscreen platform with the
// virtual clock, and each test case starts from an empty run loop and notification centre. Support files add
// their own per-case resets with registerPerTestReset (a fresh sandbox, a replaced DevServer...).

#include <QByteArray>
#include <QDateTime>
#include <functional>

namespace TestEnvironment {

// Runs before every test case, in registration order.
void registerPerTestReset(std::function<void()> reset);
// Runs the loop until `predicate` holds or `seconds` pass, with the virtual clock following real time as it does
// while real input is awaited: for what a server, a socket or another thread brings, or a thread's end, which
// no task of the loop announces. Answers whether the predicate held.
bool waitInRealTime(const std::function<bool()>& predicate, double seconds);
// Runs the loop until no real work is out (a request, a socket's answer, a background job) and what the last of it
// queued has run: the answers a case set off have all been handled. The virtual clock follows real time meanwhile.
// Answers whether that came within `seconds`.
bool waitUntilNoWorkIsOut(double seconds = 30.0);
// The process's threads whose name begins with `prefix` (Qt names each network access manager's thread
// "QNetworkAccessManager thread", of which the system keeps 15 characters).
int threadsNamed(const QByteArray& prefix);
// The CPU time the calling thread has used, in seconds: the work it did, without the waits for a core that a busy
// machine adds to real time.
double threadSeconds();
// The wall date at virtual loop time 0 in every case: 2026-03-02 14:05:00 local time, a Monday afternoon.
QDateTime startDate();

}  // namespace TestEnvironment

/*
 * Turns analytics calls into JSON objects, stamps them with the run loop's date and appends them
 * as lines to a file in the caches directory. The calls share one in-process state: settings,
 * begin times of open page views and a queue of encoded lines. record() queues a line and flush()
 * then tries to write the whole queue, so lines left by a failed write go out ahead of the next
 * one. Version and encryption have to be set before the start call to appear in its record.
 */
#include "Kits/AnalyticsKit.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>

namespace {

struct AnalyticsState {
  bool started = false;
  QString appKey;
  AnalyticsReportPolicy policy = AnalyticsReportPolicy::Batch;
  QString channel;
  bool encrypt = false;
  QString version;
  bool log = false;
  // Begin times in run loop seconds per page name, newest last; a name is removed when its last
  // open view ends.
  QHash<QString, QList<double>> openPages;
  QList<QByteArray> pending;
};

AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

QString now() { return RunLoop::main().currentDate().toString(Qt::ISODateWithMs); }

}  // namespace

void AnalyticsKit::startWithAppkey(const QString& appKey, AnalyticsReportPolicy reportPolicy,
                                   const QString& channelId) {
  auto& s = state();
  s.started = true;
  s.appKey = appKey;
  s.policy = reportPolicy;
  s.channel = channelId;
  record({{"kind", "start"},
          {"policy", static_cast<int>(reportPolicy)},
          {"channel", channelId},
          {"appVersion", s.version},
          {"encrypted", s.encrypt}});
}

bool AnalyticsKit::isStarted() { return state().started; }

AnalyticsReportPolicy AnalyticsKit::reportPolicy() { return state().policy; }

QString AnalyticsKit::channelId() { return state().channel; }

void AnalyticsKit::setEncryptEnabled(bool enabled) { state().encrypt = enabled; }

bool AnalyticsKit::encryptEnabled() { return state().encrypt; }

void AnalyticsKit::setAppVersion(const QString& appVersion) { state().version = appVersion; }

QString AnalyticsKit::appVersion() { return state().version; }

void AnalyticsKit::setLogEnabled(bool enabled) { state().log = enabled; }

void AnalyticsKit::event(const QString& eventId) { event(eventId, {}); }

void AnalyticsKit::event(const QString& eventId, const QVariantMap& attributes) {
  QJsonObject r{{"kind", "event"}, {"id", eventId}};
  if (!attributes.isEmpty()) r.insert("attributes", QJsonObject::fromVariantMap(attributes));
  record(r);
}

void AnalyticsKit::beginLogPageView(const QString& pageName) {
  state().openPages[pageName].append(RunLoop::main().now());
  record({{"kind", "pageBegin"}, {"page", pageName}});
}

void AnalyticsKit::endLogPageView(const QString& pageName) {
  auto& pages = state().openPages;
  auto it = pages.find(pageName);
  if (it == pages.end() || it->isEmpty()) return;
  // The newest begin is taken, so views of one page nest: begins at 10 and 12 with ends at 15 and
  // 20 give durations 3 and 8.
  const double began = it->takeLast();
  if (it->isEmpty()) pages.erase(it);
  record({{"kind", "pageEnd"}, {"page", pageName}, {"duration", RunLoop::main().now() - began}});
}

QString AnalyticsKit::logFilePath() {
  return Sandbox::cachesDirectory() + QStringLiteral("/AnalyticsKit/events.jsonl");
}

QList<QJsonObject> AnalyticsKit::loggedRecords() {
  QList<QJsonObject> records;
  QFile file(logFilePath());
  if (!file.open(QIODevice::ReadOnly)) return records;
  // The newline that ends the last record leaves an empty piece here, which does not parse as an
  // object and is passed over.
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const QByteArray& line : lines) {
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (doc.isObject()) records.append(doc.object());
  }
  return records;
}

int AnalyticsKit::pendingRecordCount() { return state().pending.size(); }

// Clears memory only: the file stays, so loggedRecords() still returns what was written earlier.
void AnalyticsKit::reset(TestResetKey) { state() = AnalyticsState{}; }

void AnalyticsKit::record(QJsonObject r) {
  r.insert("time", now());
  auto& s = state();
  // Compact JSON holds no raw line breaks (those inside strings are escaped), so one record is
  // exactly one line.
  s.pending.append(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
  if (s.log && r.value("kind") != QLatin1String("start"))
    NSLog(QStringLiteral("Analytics: %1 %2")
              .arg(r.value("kind").toString(), r.value(r.contains("id") ? "id" : "page").toString()));
  flush();
}

bool AnalyticsKit::flush() {
  auto& s = state();
  const QString path = logFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  QByteArray out;
  for (const QByteArray& line : s.pending) out += line;
  if (file.write(out) != out.size() || !file.flush()) {
    // A partial write leaves a torn last line, which the reader skips; the whole batch is tried again.
    return false;
  }
  // Reached only after the full batch was written and flushed; an earlier return keeps the queue
  // for the next record().
  s.pending.clear();
  return true;
}

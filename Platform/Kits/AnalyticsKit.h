#pragma once
// The usage-analytics kit: started once at launch with the vendor app key, then told named events and page views.
// There is no vendor service to send to, so the kit keeps what it would send as JSON lines in
// Library/Caches/AnalyticsKit/events.jsonl of the sandbox, one record per line:
//   {"kind":"start","time":...,"policy":1,"channel":"App Store","appVersion":"1.3","encrypted":true}
//   {"kind":"event","time":...,"id":"clickArticle","attributes":{...}}
//   {"kind":"pageBegin"|"pageEnd","time":...,"page":"...","duration":seconds (pageEnd)}
// Records before the start are kept too (the kit starts first thing at launch, so only tests see them). A line
// that cannot be written stays queued in memory and goes out before the next one. The app key is not written.

#include "Foundation/TestResetKey.h"
#include "Kits/AnalyticsReportPolicy.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

class AnalyticsKit {
public:
  AnalyticsKit() = delete;

  static void startWithAppkey(const QString& appKey, AnalyticsReportPolicy reportPolicy, const QString& channelId);
  static bool isStarted();
  static AnalyticsReportPolicy reportPolicy();
  static QString channelId();

  // The upload is encrypted when on; the local record stays readable.
  static void setEncryptEnabled(bool enabled);
  static bool encryptEnabled();
  static void setAppVersion(const QString& appVersion);
  static QString appVersion();
  static void setLogEnabled(bool enabled);

  static void event(const QString& eventId);
  static void event(const QString& eventId, const QVariantMap& attributes);
  // A page's view lasts from its begin to its end; an end without a begin records nothing.
  static void beginLogPageView(const QString& pageName);
  static void endLogPageView(const QString& pageName);

  static QString logFilePath();
  // The records written so far, in order; lines that are not JSON objects are skipped.
  static QList<QJsonObject> loggedRecords();
  // Records not yet on disk because writing failed.
  static int pendingRecordCount();

  // Forgets the start, the settings, open page views and queued records (between test cases).
  static void reset(TestResetKey);

private:
  static void record(QJsonObject record);
  static bool flush();
};

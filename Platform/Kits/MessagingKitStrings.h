#pragma once
// The texts of the messaging kit's own screens: entries of the string table "ImkitKit", with the Chinese text
// given at the call when the table has none. Times of messages and rows: "HH:mm" today, the table's "Yesterday"
// for the day before, the date ("yyyy-MM-dd") before that, all in local time.

#include <QDateTime>
#include <QString>

class MessagingKitStrings {
public:
  MessagingKitStrings() = delete;

  static QString text(const QString& key, const QString& fallback);
  // `sentTime` in milliseconds since 1970; `now` the moment the text is shown.
  static QString timeText(qint64 sentTime, const QDateTime& now);
  // A time separator of the message list: today "HH:mm", yesterday "昨天 HH:mm", else "yyyy-MM-dd HH:mm".
  static QString separatorText(qint64 sentTime, const QDateTime& now);
};

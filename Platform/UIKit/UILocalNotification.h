#pragma once
// A local notification: the alert text and the user info handed to the application delegate's
// didReceiveLocalNotification when the user taps it. UIApplication numbers each one it presents.

#include <QString>
#include <QVariantMap>

struct UILocalNotification {
  QString alertBody;
  QVariantMap userInfo;
  qint64 identifier = 0;  // set when presented
};

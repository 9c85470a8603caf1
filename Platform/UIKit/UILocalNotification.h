#pragma once
// A local notification: the alert text and the user info handed to the application delegate's
// didReceiveLocalNotification when the user taps it (a push's payload goes to didReceiveRemoteNotification). UIApplication numbers each one it presents.

#include <QString>
#include <QVariantMap>

struct UILocalNotification {
  QString alertBody;
  QVariantMap userInfo;
  qint64 identifier = 0;  // set when presented
  // A push shown while the application was not active: a tap delivers it as the tapped remote notification.
  bool remote = false;
  // The identifier of a notification this one takes the place of, while that one is still presented (0: none).
  qint64 replaces = 0;
};

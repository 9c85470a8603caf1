#pragma once
// The Chinese relative time of a community time stamp ("yyyy-MM-dd HH:mm:ss") as feeds, comments and notices
// show it: seconds, minutes and hours ago, yesterday, the day before, then the date.

#include <QString>
#include <QVariant>

QString TaviRelativeTimeString(const QVariant& timeStamp);

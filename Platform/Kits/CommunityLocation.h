#pragma once
// Where a post was written: a place name and address, its coordinate and, in nearby lists, its distance from the
// asker in metres (negative when unknown).

#include <QPointF>
#include <QString>

struct CommunityLocation {
  QString name;
  QString address;
  double longitude = 0;
  double latitude = 0;
  double distance = -1;

  bool operator==(const CommunityLocation&) const = default;
};

#pragma once
// One picture of a post or topic in its four sizes (URL strings; a size the service does not give repeats the
// next larger one).

#include <QString>

struct CommunityImage {
  QString thumbnail;  // small, "240"
  QString preview;    // "360"
  QString medium;     // "640"
  QString original;   // large, "origin"

  bool operator==(const CommunityImage&) const = default;
};

#pragma once
// What a share carries to a platform.

#include <QByteArray>
#include <QString>

struct ShareContent {
  QString title;
  QString text;
  QByteArray image;  // encoded image bytes, or empty
  QString imageURL;
  QString url;

  bool isEmpty() const {
    return title.isEmpty() && text.isEmpty() && image.isEmpty() && imageURL.isEmpty() && url.isEmpty();
  }
};

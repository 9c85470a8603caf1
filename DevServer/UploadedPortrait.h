#pragma once
// A portrait a client uploads as base64 text of a picture: the account's ("/user/updateInfo") and the community
// profile's ("/user/update"). It is read only within kMaxBytes and decoded only when its header names at most
// kMaxPixels, since a 5000 x 5000 picture would hold the server's thread for seconds; the screens and the
// community kit send at most 640 x 640. What is kept is a PNG of its own, so that a portrait is served in one
// known form. Every store that keeps portraits keeps one a user, the latest.

#include <QByteArray>
#include <QString>
#include <optional>

class UploadedPortrait {
public:
  UploadedPortrait() = delete;

  static constexpr qint64 kMaxBytes = 1024 * 1024;
  static constexpr qint64 kMaxPixels = 1024 * 1024;

  // The portrait's PNG bytes; nothing for text past the bounds or a picture that does not decode.
  static std::optional<QByteArray> png(const QString& base64);
};

#pragma once
// A portrait a client uploads as base64 text of a picture: the account's ("/user/updateInfo") and the community
// profile's ("/user/update"). It is read only within kMaxBytes and decoded only when its header names at most
// kMaxPixels (PictureReader: a PNG's text chunks are never inflated), since a 5000 x 5000 picture would hold the
// decoding for seconds; the screens and the community kit send at most 640 x 640. What is kept is the picture's
// pixels alone, in sRGB, as a PNG of its own of at most kMaxBytes (made smaller until it fits), so that a portrait
// is served in one known form and carries nothing of what was sent but its picture. Every store that keeps
// portraits keeps one a user, the latest.

#include <QByteArray>
#include <QString>
#include <optional>

class UploadedPortrait {
public:
  UploadedPortrait() = delete;

  static constexpr qint64 kMaxBytes = 1024 * 1024;
  static constexpr qint64 kMaxPixels = 1024 * 1024;
  // The body of a request that carries one: its base64 text, with room for the other fields.
  static constexpr qint64 kMaxBodyBytes = kMaxBytes * 4 / 3 + 4 + 64 * 1024;

  // The portrait's PNG bytes; nothing for text past the bounds or a picture that does not decode.
  static std::optional<QByteArray> png(const QString& base64);
};

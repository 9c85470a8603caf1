#pragma once
// The photo library, kept as a folder of picture files: the setting "photoAlbumFolder" (for instance the user's
// Pictures folder), else "Photos" under the sandbox's root. The picker lists it and saving writes into it.
// Pictures are listed newest first. Thumbnails are drawn once per picture version and kept both in memory and
// under the sandbox's caches, so that a grid of a large album scrolls without decoding whole photos again; a grid
// asks for the thumbnails of the rows around the visible ones ahead of time, and a worker thread loads them into
// memory, so that a scrolling frame finds them there.

#include "UIImage.h"

#include <QString>
#include <QStringList>
#include <memory>

class PhotoAlbum {
public:
  PhotoAlbum() = delete;

  static QString directory();
  // Paths of the pictures in the album, newest first; empty when the folder is missing.
  static QStringList picturePaths();
  // The picture scaled to cover a square of `pixels` and cut to it; nullptr for a file that is not a picture.
  static std::shared_ptr<UIImage> thumbnail(const QString& path, int pixels);
  // Loads the thumbnails of `paths` (nearest to need first) into memory on a worker thread; a later call goes
  // first. Thumbnails already in memory cost a look-up. Main thread.
  static void prefetchThumbnails(const QStringList& paths, int pixels);
  // Forgets what is queued and waits for the thumbnail in hand.
  static void stopPrefetching();
  // Writes the picture as a JPEG into the album, all or nothing: a failure (no folder, no permission, no
  // space) leaves no file behind. Returns an empty string on success, else what went wrong.
  static QString saveImage(const std::shared_ptr<UIImage>& image);
  static void clearThumbnailMemory();

private:
  static QString thumbnailCachePath(const QString& cachesDirectory, const QString& path, int pixels);
  // Memory, else the disk cache, else decoded and stored there. Any thread.
  static std::shared_ptr<UIImage> loadThumbnail(const QString& cachesDirectory, const QString& path, int pixels);
};

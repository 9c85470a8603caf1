#pragma once
// The file operations the application performs on its sandbox: existence, removal, sizes of cache folders,
// and the atomic write behind every writeToFile:atomically:.

#include <QByteArray>
#include <QString>
#include <optional>

class FileManager {
public:
  FileManager() = delete;

  static bool fileExistsAtPath(const QString& path);
  static bool fileExistsAtPath(const QString& path, bool* isDirectory);
  // Files and whole directory trees. Removing what does not exist fails.
  static bool removeItemAtPath(const QString& path);
  // Bytes of a file, or of every file below a directory; 0 for a missing path.
  static qint64 sizeOfItemAtPath(const QString& path);
  // Empties a directory but keeps it.
  static bool removeContentsOfDirectory(const QString& path);
  static bool createDirectory(const QString& path, bool withIntermediateDirectories = true);

  // Atomic: the bytes go to a temporary file in the same directory which then replaces `path`, so a failed
  // write (full disk) leaves the old file as it was.
  static bool writeToFile(const QByteArray& data, const QString& path, bool atomically = true);
  static std::optional<QByteArray> contentsAtPath(const QString& path);
};

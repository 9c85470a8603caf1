#pragma once

#include <thread>

// Fills Qt's font database on a thread of its own while the launch builds its first screen. Reading the system's
// font configuration and listing its fonts is about a tenth of a launch, and the bare work of the main thread up to
// its first text is longer than that. The first font the main thread needs waits on Qt's font-database lock until
// the list is complete, so it sees the same fonts as before. Made once the QGuiApplication exists (Qt reads the
// fonts through its platform integration); waits for the thread when it goes, before the application does.
class FontDatabaseLoader {
public:
  FontDatabaseLoader();
  ~FontDatabaseLoader();
  FontDatabaseLoader(const FontDatabaseLoader&) = delete;
  FontDatabaseLoader& operator=(const FontDatabaseLoader&) = delete;

private:
  std::thread loading_;
};

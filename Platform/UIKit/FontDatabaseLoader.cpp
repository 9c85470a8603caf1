#include "FontDatabaseLoader.h"

#include <QFontDatabase>
#include <QGuiApplication>

// Every public call of QFontDatabase takes the font database's lock and fills the database first.
FontDatabaseLoader::FontDatabaseLoader() {
  if (qGuiApp) loading_ = std::thread([] { QFontDatabase::families(); });
}

FontDatabaseLoader::~FontDatabaseLoader() {
  if (loading_.joinable()) loading_.join();
}

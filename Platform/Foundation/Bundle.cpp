/*
 * Finds the program's resource files and looks up its texts. A resource name is turned into a
 * relative path, refused if it could leave the folder, and tried as a plain file, then in the
 * preferred language's folder, then in Base. Texts take the same two language folders through
 * string tables that are parsed once and kept in a cache guarded by a mutex. The folder and the
 * language are asked from the settings on each call, so no lookup depends on an earlier one.
 */
#include "Foundation/Bundle.h"

#include "Foundation/FileManager.h"
#include "Foundation/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Parses the string-table format: "key" = "value"; with \" \\ \n \t escapes, // and /* */ comments.
class StringsParser {
public:
  explicit StringsParser(const QString& text) : text_(text) {}

  // Stops at the first entry that does not fit: "a" = "b"; "c" "d"; yields only a, because the '='
  // after "c" is missing. A repeated key keeps its last value, since insert replaces.
  QHash<QString, QString> parse() {
    QHash<QString, QString> entries;
    for (;;) {
      skipSpaceAndComments();
      if (atEnd()) break;
      const auto key = quoted();
      skipSpaceAndComments();
      if (!key || !consume(u'=')) break;  // a damaged table keeps the entries before the damage
      skipSpaceAndComments();
      const auto value = quoted();
      skipSpaceAndComments();
      if (!value || !consume(u';')) break;
      entries.insert(*key, *value);
    }
    return entries;
  }

private:
  bool atEnd() const { return pos_ >= text_.size(); }
  // Moves on only when the character matches, so a failed call leaves the position where it was.
  bool consume(QChar c) {
    if (atEnd() || text_.at(pos_) != c) return false;
    ++pos_;
    return true;
  }
  // Loops because spaces and comments may follow one another in any order; on return the position
  // is at a token or at the end.
  void skipSpaceAndComments() {
    while (!atEnd()) {
      if (text_.at(pos_).isSpace()) {
        ++pos_;
      } else if (text_.mid(pos_, 2) == u"//") {
        while (!atEnd() && text_.at(pos_) != u'\n') ++pos_;
      } else if (text_.mid(pos_, 2) == u"/*") {
        const qsizetype end = text_.indexOf(QStringLiteral("*/"), pos_ + 2);
        pos_ = end < 0 ? text_.size() : end + 2;
      } else {
        break;
      }
    }
  }
  // An empty pair of quotes gives an empty string, a valid value; nullopt means that the opening
  // or the closing quote is missing.
  std::optional<QString> quoted() {
    if (!consume(u'"')) return std::nullopt;
    QString out;
    while (!atEnd()) {
      const QChar c = text_.at(pos_++);
      if (c == u'"') return out;
      if (c != u'\\' || atEnd()) {
        out += c;
        continue;
      }
      const QChar e = text_.at(pos_++);
      // An escaped character other than n and t stands for itself, which covers both \" and \\.
      out += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
    }
    return std::nullopt;
  }

  QString text_;
  qsizetype pos_ = 0;
};

// Judges the text alone, without touching the disk. Whole path parts are compared, so "a..b/c"
// passes while "a/../b" is refused even though it would end up inside. Backslashes are refused
// because Windows takes them as separators.
bool isInside(const QString& relativePath) {
  if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath)) return false;
  const QStringList parts = relativePath.split(u'/');
  return !parts.contains(QStringLiteral("..")) && !relativePath.contains(u'\\');
}

}  // namespace

Bundle& Bundle::mainBundle() {
  static Bundle bundle;
  return bundle;
}

// A configured folder is returned without a look at whether it exists. The folder beside the
// program is tried only once the application object exists, since Qt needs it to tell the
// program's directory.
QString Bundle::resourcePath() const {
  const QString configured = Settings::stringValue(QStringLiteral("resourcesPath"));
  if (!configured.isEmpty()) return configured;
  if (QCoreApplication::instance()) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
    if (QFileInfo(beside).isDir()) return beside;
  }
  return QStringLiteral(VORLA_SOURCE_DIR "/Resources");
}

QString Bundle::resolved(const QString& relativePath) const {
  if (!isInside(relativePath)) return {};
  const QDir root(resourcePath());
  const QString direct = root.filePath(relativePath);
  if (QFileInfo(direct).isFile()) return direct;
  for (const QString& folder : {preferredLocalization(), QStringLiteral("Base")}) {
    const QString localized = root.filePath(folder + u".lproj/" + relativePath);
    if (QFileInfo(localized).isFile()) return localized;
  }
  return {};
}

QString Bundle::pathForResource(const QString& name, const QString& type) const {
  if (name.isEmpty()) return {};
  return resolved(type.isEmpty() ? name : name + u'.' + type);
}

// Only computes the path; whether the file exists is for the caller to find out. With resources in
// /r, /r/images/a.png becomes images/a.png.pixels under the pixel root. A file outside /r gets a
// relative path with "..", which isInside refuses.
QString Bundle::storedPixelsPath(const QString& resourceFile) const {
  const QString resources = resourcePath();
  QString root = Settings::stringValue(QStringLiteral("resourcePixelsPath"));
  if (root.isEmpty() && resources == QStringLiteral(VORLA_SOURCE_DIR "/Resources"))
    root = QStringLiteral(VORLA_RESOURCE_PIXELS_DIR);
  if (root.isEmpty()) return {};
  const QString relative = QDir(resources).relativeFilePath(resourceFile);
  if (!isInside(relative)) return {};
  return QDir(root).filePath(relative + u".pixels");
}

std::optional<QByteArray> Bundle::dataForResource(const QString& name, const QString& type) const {
  const QString path = pathForResource(name, type);
  if (path.isEmpty()) return std::nullopt;
  return FileManager::contentsAtPath(path);
}

QString Bundle::bundleIdentifier() const {
  return Settings::stringValue(QStringLiteral("bundleIdentifier"), QStringLiteral("com.vorla.Vorla"));
}

QString Bundle::shortVersionString() const {
  return Settings::stringValue(QStringLiteral("bundleShortVersionString"), QStringLiteral(VORLA_VERSION));
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const {
  if (key == u"CFBundleShortVersionString" || key == u"CFBundleVersion") return shortVersionString();
  if (key == u"CFBundleIdentifier") return bundleIdentifier();
  if (key == u"CFBundleName") return QStringLiteral("Vorla");
  return {};
}

QString Bundle::preferredLocalization() const {
  return Settings::stringValue(QStringLiteral("language"), QStringLiteral("zh-Hans"));
}

// A missing file has the stamp -1 and is cached as an empty table, so it is not tried again until
// it appears and the stamp changes.
QHash<QString, QString> Bundle::stringTable(const QString& path) const {
  const QFileInfo info(path);
  // Size and time together notice an edited table without rereading it on every lookup.
  const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() * 1000003 + info.size() : -1;
  // Held through reading and parsing too, so two threads asking for the same table do not both
  // parse it. The entries are returned by value and stay valid after the lock is gone.
  QMutexLocker lock(&mutex_);
  auto it = tables_.find(path);
  if (it != tables_.end() && it->stamp == stamp) return it->entries;
  CachedTable table;
  table.stamp = stamp;
  if (const auto bytes = FileManager::contentsAtPath(path))
    table.entries = StringsParser(QString::fromUtf8(*bytes)).parse();
  tables_.insert(path, table);
  return table.entries;
}

// The fallback works for each key, not for each table: a key absent from the language's table is
// still found in Base. An entry whose text is empty counts as found and is returned as it is.
QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const {
  const QString name = (table.isEmpty() ? QStringLiteral("Localizable") : table) + u".strings";
  const QDir root(resourcePath());
  if (isInside(name)) {
    for (const QString& folder : {preferredLocalization(), QStringLiteral("Base")}) {
      const auto entries = stringTable(root.filePath(folder + u".lproj/" + name));
      if (auto it = entries.constFind(key); it != entries.constEnd()) return *it;
    }
  }
  return value.isEmpty() ? key : value;
}

QString NSLocalizedString(const QString& key, const QString&) {
  return Bundle::mainBundle().localizedString(key, {}, {});
}

QString NSLocalizedStringFromTable(const QString& key, const QString& table, const QString&) {
  return Bundle::mainBundle().localizedString(key, {}, table);
}

QString NSLocalizedStringWithDefaultValue(const QString& key, const QString& table, const QString& value,
                                          const QString&) {
  return Bundle::mainBundle().localizedString(key, value, table);
}

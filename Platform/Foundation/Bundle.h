#pragma once
// The application's bundle: its resources (the project's Resources/ folder), its version and identity, and
// its string tables. Resources are found through the setting "resourcesPath", else a Resources folder beside
// the program, else the source tree's. Texts are looked up in Resources/<language>.lproj/<table>.strings
// (lines of "key" = "value";), the language being the setting "language"; without an entry the built-in
// default given at the call site is shown, or the key itself.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <optional>

class Bundle {
public:
  static Bundle& mainBundle();

  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  QString resourcePath() const;
  // `name` may carry a folder ("TaviSDKResources.bundle/images/tv_red") and, with an empty `type`, its own
  // extension. Empty when there is no such file; names that would leave the resource folder find nothing.
  QString pathForResource(const QString& name, const QString& type) const;
  std::optional<QByteArray> dataForResource(const QString& name, const QString& type) const;
  // Where the build stored the decoded pixels of the picture at `resourceFile` (a path inside the resource folder),
  // "<relative path>.pixels" under the setting "resourcePixelsPath", else, for the source tree's resources, under
  // the build's ResourcePixels folder. Empty for other resource folders: their pictures are decoded.
  QString storedPixelsPath(const QString& resourceFile) const;

  QString bundleIdentifier() const;
  // "CFBundleShortVersionString", "CFBundleVersion", "CFBundleIdentifier", "CFBundleName"; invalid otherwise.
  QVariant objectForInfoDictionaryKey(const QString& key) const;
  QString shortVersionString() const;

  // The phone's localizedStringForKey:value:table: an empty table means "Localizable".
  QString localizedString(const QString& key, const QString& value, const QString& table = {}) const;
  QString preferredLocalization() const;

private:
  Bundle() = default;
  QString resolved(const QString& relativePath) const;
  QHash<QString, QString> stringTable(const QString& path) const;

  struct CachedTable {
    qint64 stamp = -1;
    QHash<QString, QString> entries;
  };
  mutable QMutex mutex_;
  mutable QHash<QString, CachedTable> tables_;
};

QString NSLocalizedString(const QString& key, const QString& comment = {});
QString NSLocalizedStringFromTable(const QString& key, const QString& table, const QString& comment = {});
QString NSLocalizedStringWithDefaultValue(const QString& key, const QString& table, const QString& value,
                                          const QString& comment = {});

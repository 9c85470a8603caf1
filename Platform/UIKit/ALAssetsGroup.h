#pragma once
// An album of the photo library: the library folder's own files (saved photos) or one subfolder (an album).
// Files are listed in the library's own order, oldest first; `enumerateAssets` walks them either way. A filter
// restricts the group to photos (its count too).

#include "ALAsset.h"

#include <QList>
#include <QString>
#include <functional>

enum class ALAssetsGroupType : unsigned { Album = 2, SavedPhotos = 16, PhotoStream = 32 };
enum class ALAssetsFilter { AllAssets, AllPhotos };

class ALAssetsGroup {
public:
  // Stops the walk when set to true.
  using AssetBlock = std::function<void(const ALAssetRef& asset, qsizetype index, bool& stop)>;

  ALAssetsGroup(ALAssetsGroupType type, QString name, QString folder);

  ALAssetsGroupType type() const { return type_; }
  QString name() const { return name_; }
  const QString& folder() const { return folder_; }
  void setAssetsFilter(ALAssetsFilter filter) { filter_ = filter; }
  ALAssetsFilter assetsFilter() const { return filter_; }
  qsizetype numberOfAssets() const;
  // Oldest first, or newest first with `reverse`.
  void enumerateAssets(bool reverse, const AssetBlock& block) const;
  // The assets the filter lets through, oldest first.
  QList<ALAssetRef> assets() const;

private:
  ALAssetsGroupType type_;
  QString name_;
  QString folder_;
  ALAssetsFilter filter_ = ALAssetsFilter::AllAssets;
};

using ALAssetsGroupRef = std::shared_ptr<ALAssetsGroup>;

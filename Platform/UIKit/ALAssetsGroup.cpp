/*
 * Lists a folder's files as assets, reading the disk on every call: counting and walking both go
 * through the same filtered, sorted list, so each sees the folder as it is at that moment.
 */
#include "ALAssetsGroup.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

ALAssetsGroup::ALAssetsGroup(ALAssetsGroupType type, QString name, QString folder)
    : type_(type), name_(std::move(name)), folder_(std::move(folder)) {}

QList<ALAssetRef> ALAssetsGroup::assets() const {
  QFileInfoList infos = QDir(folder_).entryInfoList(QDir::Files | QDir::Readable);
  std::sort(infos.begin(), infos.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ta = a.lastModified(), tb = b.lastModified();
    // Files changed at the same instant fall back to their names, so the order does not vary
    // between calls.
    return ta != tb ? ta < tb : a.fileName() < b.fileName();
  });
  QList<ALAssetRef> list;
  for (const QFileInfo& info : infos) {
    auto asset = std::make_shared<ALAsset>(info.absoluteFilePath());
    const bool wanted = filter_ == ALAssetsFilter::AllPhotos ? asset->type() == ALAssetType::Photo
                                                             : asset->type() != ALAssetType::Unknown;
    if (wanted) list.append(asset);
  }
  return list;
}

qsizetype ALAssetsGroup::numberOfAssets() const { return assets().size(); }

void ALAssetsGroup::enumerateAssets(bool reverse, const AssetBlock& block) const {
  const QList<ALAssetRef> list = assets();
  bool stop = false;
  for (qsizetype i = 0; i < list.size() && !stop; ++i) {
    // The index handed on is the place in oldest-first order: of three assets, a reverse walk
    // gives 2, 1, 0.
    const qsizetype index = reverse ? list.size() - 1 - i : i;
    block(list[index], index, stop);
  }
}

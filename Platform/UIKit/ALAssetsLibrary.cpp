/*
 * Answers which albums the library folder holds, as one group for the folder itself or one for
 * each readable subfolder. The process-wide status and the folder's readability are tested
 * together first, so a refusal and a missing folder give the same error. The asynchronous call
 * posts this same lookup to the main run loop and turns its answer into calls to the blocks.
 */
#include "ALAssetsLibrary.h"

#include "PhotoAlbum.h"

#include "Foundation/RunLoop.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kErrorDomain = QStringLiteral("ALAssetsLibraryErrorDomain");
constexpr qint64 kAccessDenied = -3311;

ALAuthorizationStatus& authorization() {
  static ALAuthorizationStatus value = ALAuthorizationStatus::Authorized;
  return value;
}

bool readableFolder(const QString& folder) {
  const QFileInfo info(folder);
  // Listing a folder takes the read permission and reaching the files inside takes the execute
  // one, so both are needed.
  return info.isDir() && info.isReadable() && info.isExecutable();
}

}  // namespace

ALAuthorizationStatus ALAssetsLibrary::authorizationStatus() { return authorization(); }

void ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatus value) { authorization() = value; }

void ALAssetsLibrary::reset(TestResetKey) {
  authorization() = ALAuthorizationStatus::Authorized;
  PhotoAlbum::stopPrefetching();  // nothing of the last case's grid lands in the next case's sandbox
}

std::variant<NSError, QList<ALAssetsGroupRef>> ALAssetsLibrary::groupsOfType(ALAssetsGroupType type) {
  const QString root = PhotoAlbum::directory();
  if (authorization() != ALAuthorizationStatus::Authorized || !readableFolder(root))
    return NSError::withDescription(kErrorDomain, kAccessDenied, QStringLiteral("用户拒绝访问"));
  QList<ALAssetsGroupRef> groups;
  if (type == ALAssetsGroupType::SavedPhotos) {
    groups.append(std::make_shared<ALAssetsGroup>(type, QStringLiteral("相机胶卷"), root));
  } else if (type == ALAssetsGroupType::Album) {
    for (const QFileInfo& sub : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      if (readableFolder(sub.absoluteFilePath()))
        groups.append(std::make_shared<ALAssetsGroup>(type, sub.fileName(), sub.absoluteFilePath()));
    }
  }
  return groups;
}

void ALAssetsLibrary::enumerateGroupsWithTypes(ALAssetsGroupType types, GroupBlock block, FailureBlock failure) const {
  // Captures the blocks but not the library object, which may be gone before the task runs.
  RunLoop::main().post([types, block = std::move(block), failure = std::move(failure)] {
    // Looked up when the task runs, so a status set after the call still counts.
    const auto answer = groupsOfType(types);
    if (const auto* error = std::get_if<NSError>(&answer)) {
      if (failure) failure(*error);
      return;
    }
    for (const auto& group : std::get<QList<ALAssetsGroupRef>>(answer))
      if (block) block(group);
    // A kind without groups gets just this null; a failure has returned above and gets none.
    if (block) block(nullptr);
  });
}

#pragma once
// The photo library over the album folder (PhotoAlbum::directory()): saved photos (16) are the folder's own files,
// albums (2) are its subfolders (one each; an unreadable one is left out), and no photo stream (32) exists here,
// so its kind lists nothing. Each kind's groups come on the main run loop, after the call returned, then a null
// group ends the kind. Only an unreadable or missing album folder fails, and then every kind fails, as a library
// the user refused does. The authorisation status is class-level and settable (authorised by default).

#include "ALAssetsGroup.h"

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"

#include <QList>
#include <functional>
#include <variant>

enum class ALAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class ALAssetsLibrary {
public:
  using GroupBlock = std::function<void(const ALAssetsGroupRef& group)>;
  using FailureBlock = std::function<void(const NSError& error)>;

  static ALAuthorizationStatus authorizationStatus();
  static void setAuthorizationStatus(ALAuthorizationStatus status);
  static void reset(TestResetKey);

  void enumerateGroupsWithTypes(ALAssetsGroupType types, GroupBlock block, FailureBlock failure) const;

  // The groups of a kind as they are now; an error when the library cannot be read.
  static std::variant<NSError, QList<ALAssetsGroupRef>> groupsOfType(ALAssetsGroupType type);
};

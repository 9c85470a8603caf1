#pragma once
// The share-and-login kit's answer to a login or a share: the code and, by platform name, what reached each
// platform (a share) or the account (a login).

#include "Kits/ShareLoginResponseCode.h"
#include "Kits/SocialAccount.h"

#include <QVariantMap>
#include <optional>

struct ShareLoginResponse {
  ShareLoginResponseCode responseCode = ShareLoginResponseCode::NetworkError;
  QVariantMap data;
  std::optional<SocialAccount> account;

  bool succeeded() const { return responseCode == ShareLoginResponseCode::Success; }
};

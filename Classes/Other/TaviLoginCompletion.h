#pragma once
// What a community login step hands on: the login's data (a QList<CommunityUserRef> whose first user is now
// logged in), a screen, or nothing; and its error, null on success.

#include "Foundation/NSError.h"

#include <any>
#include <functional>

using TaviLoginCompletion = std::function<void(const std::any& data, const NSError& error)>;

#pragma once
// Outcome codes of the share-and-login kit: 200 is success, every other code a cancel or a failure.
enum class ShareLoginResponseCode : int {
  Success = 200,
  EmptyContent = 5007,
  AccessTokenExpired = 5027,
  NetworkError = 5050,
  Cancel = 5052,
  NotInstalled = 5053,
  UnknownPlatform = 5054,
};

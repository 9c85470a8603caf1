#pragma once
// The community session of the logged-in application user, opened with the token of the application's latest
// login: the server ends a session with the token it was opened with, so every login (the login screen's, the
// launch's automatic one) opens it again with its own. Main thread only.

class VLCommunitySignIn {
public:
  VLCommunitySignIn() = delete;

  // Logs the session's user in to the community as the application's own user.
  static void logInSessionUser();
  // The same after an automatic login, unless the community holds a platform account of its own (a Weibo, QQ or
  // WeChat login of the community), which no application token opened.
  static void renewAfterAutomaticLogin();
};

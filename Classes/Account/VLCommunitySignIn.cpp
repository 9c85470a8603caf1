/*
 * Opens the community session from the application's own session data and stored token.
 * renewAfterAutomaticLogin decides whether that is due and then goes through logInSessionUser.
 */
#include "VLCommunitySignIn.h"

#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"

#include <QString>

void VLCommunitySignIn::logInSessionUser() {
  const auto session = VLLoginSingle::newinstance();
  CommunityAccount account;
  account.platformType = CommunityAccount::selfAccountType;
  account.usid = QString::number(session->userID);
  account.name = session->userName;
  account.gender = VLLoginSingle::communityGenderOf(session->userSex);
  account.token = VLSessionFiles::userToken();
  // The empty callback drops the outcome, so callers get no word of a failed login.
  CommunityActions::login(account, [](const QList<CommunityUserRef>&, const NSError&) {});
}

void VLCommunitySignIn::renewAfterAutomaticLogin() {
  const auto& current = CommunitySession::sharedSession().currentAccount();
  // With no current account the login goes ahead, as it does for an account of the application's
  // own type.
  if (current && current->platformType != CommunityAccount::selfAccountType) return;
  logInSessionUser();
}

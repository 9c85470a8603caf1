#pragma once
// What the community screens say about the community service's answers: an error's code becomes its message
// (texts of the "TvCommunityStrings" table, the Chinese defaults when it has no entry), network failures read
// "网络请求失败", and the fixed success and failure notes. Every message is a bottom toast (TaviiToast); codes
// that only concern developers are logged and show nothing. A request refused because the same one is still
// pending (121212) shows nothing either: the first request's own answer speaks.

#include "Foundation/NSError.h"

#include <QString>

class TaviShowToast {
public:
  TaviShowToast() = delete;

  static constexpr int kCommentMaxLength = 300;

  static void hanelerErrorWithError(const NSError& error);
  // Network errors, then the code table; a null error shows nothing.
  static void showFetchResultTipWithError(const NSError& error);
  static void createFeedSuccess();
  static void notSupportPlatform();
  static void showNotInstall();
  static void showNoMore();
  static void spamSuccess(const NSError& error);
  static void spamComment(const NSError& error);
  static void spamUser(const NSError& error);
  // Shown with the shared settings as they stand: at the centre until the first other community toast.
  static void commentMoreWord();
  // Makes the bottom the place of every later community toast, then shows the text there.
  static void fetchFailWithNoticeMessage(const QString& message);
  static void saveIamgeResultNotice(const NSError& error);
  static void favouriteFeedFail(const NSError& error, bool isFavourite);

  // The message an error code shows; empty for the codes that show nothing.
  static QString messageForCode(qint64 code);
};

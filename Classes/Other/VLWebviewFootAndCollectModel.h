#pragma once
// Writes the article held by the article-to-open record into the local history ("Footer") and the logged-out
// user's collections ("Collection") of Documents/"Footer.sqlite", or deletes it from them. Each call opens its
// own connection. Failures go to the system log and change nothing; the column order is what the history and
// collection screens read by position.

class VLWebviewFootAndCollectModel {
public:
  VLWebviewFootAndCollectModel() = delete;

  static bool insertFootMaskSQL();
  static bool deleteFooter();
  static bool deleteHavecollect();
  static bool insertCollect();
  static bool deleteCollect();
};

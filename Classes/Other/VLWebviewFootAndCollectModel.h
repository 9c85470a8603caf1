#pragma once
// Writes an article (by default the one held by the article-to-open record) into the local history ("Footer") and the
// logged-out user's collections ("Collection") of Documents/"Footer.sqlite", or deletes it from them. Each call opens
// its own connection. Failures go to the system log and change nothing; the column order is what the history and
// collection screens read by position.

#include <memory>

class VLWebviewInfoModel;

class VLWebviewFootAndCollectModel {
public:
  VLWebviewFootAndCollectModel() = delete;

  // Without an article: the shared article-to-open record's.
  static bool insertFootMaskSQL(const std::shared_ptr<const VLWebviewInfoModel>& article = nullptr);
  static bool deleteFooter(const std::shared_ptr<const VLWebviewInfoModel>& article = nullptr);
  static bool deleteHavecollect(const std::shared_ptr<const VLWebviewInfoModel>& article = nullptr);
  static bool insertCollect(const std::shared_ptr<const VLWebviewInfoModel>& article = nullptr);
  static bool deleteCollect(const std::shared_ptr<const VLWebviewInfoModel>& article = nullptr);
};

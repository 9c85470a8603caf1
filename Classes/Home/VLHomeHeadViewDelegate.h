#pragma once
// Told of a tap on a recommend page section header that shows a 16:9 article banner, with its article.

#include <memory>

class VLHomeArticleModel;

class VLHomeHeadViewDelegate {
public:
  virtual ~VLHomeHeadViewDelegate() = default;
  virtual void headViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {}
};

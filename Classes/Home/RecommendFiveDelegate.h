#pragma once
// Told of a tapped tile of the recommend page's five-tile block, with the tile's article.

#include <memory>

class VLHomeArticleModel;

class RecommendFiveDelegate {
public:
  virtual ~RecommendFiveDelegate() = default;
  virtual void fiveViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {}
};

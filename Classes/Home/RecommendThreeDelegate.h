#pragma once
// Told of a tapped tile of the recommend page's three-tile block, with the tile's article.

#include <memory>

class VLHomeArticleModel;

class RecommendThreeDelegate {
public:
  virtual ~RecommendThreeDelegate() = default;
  virtual void artViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {}
};

#pragma once
// The photo browser over a row's or a header's picture views (photo type 1: the pages show the pictures the
// views hold). It keeps the views as they were when it opened, so a refill of the row does not change its pages,
// and saving stores the picture of the page on screen in the album, saying "图片存储成功" or "图片存储失败" on
// the browser (a view still without a picture fails).

#include "TaviImageView.h"

#include "Other/GalPhotoBroswer.h"

#include <QList>
#include <memory>

class VLPictureBrowsing {
public:
  static inline const QString kSaved = QStringLiteral("图片存储成功");
  static inline const QString kNotSaved = QStringLiteral("图片存储失败");

  VLPictureBrowsing() = delete;

  // Shown on the tapped view's page; null when the tapped view is not one of `views`.
  static std::shared_ptr<GalPhotoBroswer> open(const QList<std::shared_ptr<TaviImageView>>& views, const UIView* tapped,
                                               std::weak_ptr<GalPhotoBroswerDelegate> delegate);
  static void saveShownPicture(const std::shared_ptr<GalPhotoBroswer>& browser);
};

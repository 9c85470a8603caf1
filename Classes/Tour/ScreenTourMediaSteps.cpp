// The image picker in the picture tour: two pictures drawn and saved into the album as a screen saves a picture,
// then the album's grid and, for a chosen picture, the square crop page.
#include "ScreenTour.h"
#include "ScreenTourSteps.h"

#include "Shell/rootViewController.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"

#include <QPainter>

namespace {

// Paints a 900 by 600 picture: a lighter disc that spans x 470 to 830 and y 40 to 400, and a white
// label in the middle. The sides differ, so a square crop cannot hold the whole of it.
QImage albumPicture(const QColor& colour, const QString& label) {
  QImage image(900, 600, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour.lighter(140));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(650, 220), 180, 180);
  QFont font;
  font.setPixelSize(VLFontScale::kSampleMediaLetterPixels);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, label);
  return image;
}

// An album that already has two pictures is left alone, so a repeated run adds nothing. With one
// picture in it both samples are still written, which makes three.
bool fillTwoPictureAlbum(ScreenTour& tour) {
  if (PhotoAlbum::picturePaths().size() >= 2) return true;
  int saved = 0;
  for (const auto& [colour, label] : {std::pair{VLPalette::kSampleBlue, QStringLiteral("操场")},
                                      std::pair{VLPalette::kSampleGreen, QStringLiteral("图书馆")}}) {
    UIImageWriteToSavedPhotosAlbum(UIImage::imageWithQImage(albumPicture(colour, label)),
                                   [&saved](const QString& error) { saved += error.isEmpty() ? 1 : 0; });
  }
  // The completions count into a local variable, so they have to run before the comparison below
  // and before this function returns.
  tour.settle();
  return saved == 2 || tour.fail(QStringLiteral("the album cannot be written"));
}

// Editing is switched on before the picker is presented, because the second picture shows the crop
// page that follows a choice.
bool imagePicker(ScreenTour& tour) {
  auto root = ScreenTour::rootScreen();
  if (!root) return tour.fail(QStringLiteral("no root screen"));
  if (!fillTwoPictureAlbum(tour)) return false;
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setAllowsEditing(true);
  root->presentViewController(picker, false);
  tour.settle();
  if (!tour.save(QStringLiteral("image-picker"))) return false;
  // first() needs a non-empty list, which is why the album is filled at the start of the step.
  picker->choosePictureAtPath(PhotoAlbum::picturePaths().first());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("image-picker-crop"));
  picker->cancel();
  tour.settle();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addMediaSteps(ScreenTour& tour) { tour.addStep(QStringLiteral("image-picker"), imagePicker); }

}  // namespace ScreenTourSteps

/*
 * Renders the pages of a PDF held in memory at one width, then paints them one under another into
 * a single image.
 */
#include "PdfPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <vector>

QImage PdfPicture::rasterise(const QByteArray& pdf, int pixelWidth, int maxPixelHeight) {
  if (pdf.isEmpty() || pixelWidth <= 0) return {};
  QByteArray bytes = pdf;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&buffer);
  if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0) return {};

  std::vector<QImage> pages;
  int height = 0;
  for (int i = 0; i < document.pageCount() && height < maxPixelHeight; ++i) {
    const QSizeF points = document.pagePointSize(i);
    if (points.width() <= 0) continue;
    // A page of 612 by 792 points at 1224 pixels wide becomes 1584 high.
    const int pageHeight = std::max(1, qRound(points.height() * pixelWidth / points.width()));
    pages.push_back(document.render(i, QSize(pixelWidth, pageHeight)));
    height += pageHeight;
  }
  if (height == 0) return {};

  // The last page may cross the limit: two pages of 1584 with a limit of 2000 leave 416 rows of
  // the second.
  QImage picture(pixelWidth, std::min(height, maxPixelHeight), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  int top = 0;
  for (const QImage& page : pages) {
    painter.drawImage(0, top, page);
    top += page.height();
  }
  return picture;
}

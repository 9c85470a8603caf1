#pragma once
// Rasterises a PDF made by the engine into one picture: every page at the same width, top to bottom, on white.
// Part of the web engine plugin, the only library that links Qt PDF.

#include <QByteArray>
#include <QImage>

class PdfPicture {
public:
  PdfPicture() = delete;

  // `pixelWidth` wide; a null image for an empty or unreadable PDF. The height stops at `maxPixelHeight`.
  static QImage rasterise(const QByteArray& pdf, int pixelWidth, int maxPixelHeight);
};

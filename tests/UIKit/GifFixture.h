#pragma once
// Small animated GIFs made in memory for the tests: solid-colour frames with their delays (hundredths of a
// second) and, when given, a loop count in the NETSCAPE2.0 block (0 = forever).

#include <QByteArray>
#include <QColor>
#include <gif_lib.h>
#include <optional>
#include <vector>

namespace GifFixture {

inline int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// One frame per colour; `delays` in hundredths of a second, one per frame.
inline QByteArray make(const std::vector<QColor>& colors, const std::vector<int>& delays,
                       std::optional<int> loopCount = 0, int width = 8, int height = 8) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendBytes, &error);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);
  GifColorType palette[4] = {};
  for (size_t i = 0; i < colors.size() && i < 4; ++i)
    palette[i] = {GifByteType(colors[i].red()), GifByteType(colors[i].green()), GifByteType(colors[i].blue())};
  ColorMapObject* map = GifMakeMapObject(4, palette);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  if (loopCount) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    const unsigned char loop[3] = {1, GifByteType(*loopCount & 0xff), GifByteType((*loopCount >> 8) & 0xff)};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
  }
  std::vector<GifPixelType> line(size_t(width), 0);
  for (size_t f = 0; f < colors.size() && f < 4; ++f) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, f < delays.size() ? delays[f] : 0, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::fill(line.begin(), line.end(), GifPixelType(f));
    for (int y = 0; y < height; ++y) EGifPutLine(gif, line.data(), width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace GifFixture

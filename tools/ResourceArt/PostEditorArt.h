#pragma once
// The community post editor's pictures, in the community bundle: the bar's close and send buttons, the preview's
// picture placeholder, the five tool-bar buttons and the topic hint's bubble.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class PostEditorArt {
public:
  PostEditorArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};

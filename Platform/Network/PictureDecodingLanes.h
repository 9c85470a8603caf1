#pragma once
// Threads that decode pictures from outside, in two lanes, so that a slow decoding never holds back the others:
// each picture's bytes are read and its header judged on one of two light threads (PictureHeader), where a light
// picture is decoded too; a heavy one (its decoder's scans go over more than kHeavyBlocks blocks: a large
// progressive photo, a whole picture of tens of megapixels) moves to a lane of its own, one thread, where heavy
// pictures wait for one another. Nine heavy pictures in a post thus keep one thread, while thumbnails and
// portraits keep being decoded beside them. Operations not started when the lanes go are dropped; the lanes wait
// for the running ones. Any thread.

#include "Foundation/Dispatch.h"
#include "Foundation/PictureHeader.h"

#include <QByteArray>
#include <functional>

class PictureDecodingLanes {
public:
  // Half a mebiblock: the scans of a progressive photo of about 5 megapixels, one baseline photo of 24, a whole
  // picture of 32.
  static constexpr qint64 kHeavyBlocks = 512 * 1024;
  static constexpr int kLightThreads = 2;

  static bool isHeavy(const PictureHeader& header) { return header.scanBlocks() > kHeavyBlocks; }

  // `read` gives the picture's bytes, on a light thread; `decode` runs with them and their header on the lane the
  // header calls for.
  void add(std::function<QByteArray()> read, std::function<void(const QByteArray&, const PictureHeader&)> decode);

private:
  // Declared first, it goes last: a light operation still running may hand its picture over to it.
  OperationQueue heavy_{1};
  OperationQueue light_{kLightThreads};
};

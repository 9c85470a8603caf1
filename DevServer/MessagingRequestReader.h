#pragma once
// Reads the requests of a frame sent to the hub straight from its UTF-8 text, for the one every text pays:
// "send". It walks the whole frame (one object, or an array of 1 to MessagingHub::kMaxFrameElements objects) with
// the kit's scanner, so it takes a frame only when Qt's parser reads it the same way: valid JSON, strings of valid
// UTF-8 without escaped surrogates, names without escapes and each once in their object, whole numbers written
// plainly. A send whose arguments have the shapes it knows (an op written plainly, a positive id, a whole type, a
// string target and object name, a content object or none) keeps its content's own JSON text, which the relayed
// message is written around. Any other element is left to Qt's parser by its own text, and a frame this reader is
// not sure of (or an empty array, or one over the bound) is left whole, so every frame gets the outcome it got
// through Qt's parser alone.

#include "MessagingSendRequest.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

class MessagingRequestReader {
public:
  struct Request {
    QByteArrayView text;                       // the element's own JSON text, in the frame's
    qint64 id = 0;                             // a send's, when read here
    std::optional<MessagingSendRequest> send;  // a send read here; otherwise `text` is Qt's parser's to read
  };

  // The frame's requests in their order, or nothing when the frame is left to Qt's parser whole.
  static std::optional<std::vector<Request>> read(QByteArrayView utf8);
};

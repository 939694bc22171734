// SVG pictures drawn from their own bytes alone. Qt's SVG reader loads whatever file an image's
// href names (a path, a file: URL, a name relative to the working folder), so every reference
// that is neither a data: URI nor a fragment of the document is taken out before a reader sees
// the bytes. Every picture reader of the decode road is given bytes that passed through here.
#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace vd {

struct SelfContainedSvg {
    // The document to draw: the bytes given when nothing was taken out, else the document written
    // again without the references; a compressed one always comes inflated.
    QByteArray bytes;
    // The references taken out, in document order.
    QStringList refused;
};

// Whether the picture readers take these bytes, or what the device holds, for SVG, plain or
// compressed. The device is left where it was.
bool isSvgPicture(const QByteArray& bytes);
bool isSvgPicture(QIODevice& device);

// The document without its outside references. Throws ImageDecodeError for a document the XML
// reader cannot read to its end, or a compressed one that inflates past kMaxPictureFileBytes.
SelfContainedSvg selfContainedSvg(const QByteArray& bytes);

// What a picture reader may be given: an SVG made self-contained (what it refused is logged), any
// other picture unchanged. Throws as selfContainedSvg.
QByteArray selfContainedPicture(QByteArray bytes);

}  // namespace vd

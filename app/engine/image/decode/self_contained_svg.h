// SVG pictures drawn from their own bytes alone, at a bounded cost. Qt's SVG reader loads whatever
// file an image's href names (a path, a file: URL, a name relative to the working folder, or an
// SVG inside a data: URI, which names files of its own), so every reference that is neither a
// fragment of the document nor a data: picture of another kind is taken out before a reader sees
// the bytes; and what drawing would cost is counted on the way (svg_drawing_cost.h). Every
// picture reader of the decode road is given bytes that passed through here.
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
// reader cannot read to its end, of more than kMaxSvgBytes (inflated), or whose drawing costs more
// than SvgDrawingCost allows.
SelfContainedSvg selfContainedSvg(const QByteArray& bytes);

// The document's root element alone, which states its size when it has a width and height or a
// view box: a size read without parsing, or drawing, the rest. Throws ImageDecodeError when no
// element can be read or the text is over kMaxSvgBytes.
QByteArray svgRootDocument(const QByteArray& bytes);

// What a picture reader may be given: an SVG made self-contained (what it refused is logged), any
// other picture unchanged. Throws as selfContainedSvg.
QByteArray selfContainedPicture(QByteArray bytes);

}  // namespace vd

// What drawing an SVG document costs, counted while it is read and before Qt's SVG reader sees it,
// as a raster picture's pixels are counted from its header: the elements drawn (a <use> draws its
// target again, and again for every <use> inside that), how deep they nest, and the pixels of the
// pictures the document carries. Qt's reader has no bound of its own on any of them: a few
// kilobytes of nested <use> draw billions of shapes, and deep nesting recurses past the stack.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QXmlStreamReader;

namespace vd {

// The most elements one SVG may draw, its uses expanded: far above an illustration's tens of thousands.
inline constexpr std::int64_t kMaxSvgDrawnElements = 100'000;
// The deepest nesting of elements read; drawing recurses once a level.
inline constexpr int kMaxSvgNesting = 256;
// The most bytes of SVG text read, after inflating: every byte of path data is drawn.
inline constexpr std::int64_t kMaxSvgBytes = std::int64_t{32} << 20;

// Whether an attribute names another element or file: Qt's reader takes the XLink attribute and
// the plain one, under any prefix.
bool svgNamesReference(QStringView qualifiedName);

class SvgDrawingCost {
  public:
    // At each start and end of an element, in document order. Throws ImageDecodeError past the
    // element or nesting cap.
    void open(const QXmlStreamReader& reader);
    void close();
    // A picture of that many pixels carried in the document (a data: URI). Throws
    // ImageDecodeError once the pictures hold more than a decoded picture may.
    void carryPicture(std::int64_t pixels);
    // Once the document is read: throws ImageDecodeError when its uses draw past the element cap
    // or refer to themselves.
    void finish() const;

  private:
    struct Open {
        std::int64_t first = 0;
        QString id{};
    };
    // The elements [first, end) that a use of an id draws again.
    struct Range {
        std::int64_t first = 0;
        std::int64_t end = 0;
    };
    struct Use {
        std::int64_t element = 0;
        QString target{};
    };

    std::int64_t drawnWithin(const std::vector<Range>& ranges) const;

    std::int64_t _elements = 0;
    std::int64_t _picturePixels = 0;
    std::vector<Open> _open{};
    // An id given twice counts as drawing both of its elements.
    std::map<QString, std::vector<Range>> _ids{};
    std::vector<Use> _uses{};  // in document order
};

}  // namespace vd

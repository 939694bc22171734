/*
 * Counts what an SVG would draw while its elements are walked, throwing ImageDecodeError once a
 * cap is passed. Calls to open and close must pair up in document order: open numbers the elements
 * and records what each use refers to, and close turns an id into the range of elements it covers.
 * A use may name an element that comes later, so the uses are expanded only in finish, once those
 * tables are complete.
 */
#include "engine/image/decode/svg_drawing_cost.h"

#include "engine/image/decode/srgb_decode.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <string>

namespace vd {
namespace {

// Stops at one past the cap, so repeated additions cannot overflow yet still fail the cap test:
// 99,990 plus 20 gives 100,001.
std::int64_t plusCapped(std::int64_t drawn, std::int64_t more) {
    return std::min(drawn + more, kMaxSvgDrawnElements + 1);
}

[[noreturn]] void drawsTooMuch() {
    throw ImageDecodeError("the SVG draws more than " + std::to_string(kMaxSvgDrawnElements) + " elements");
}

}  // namespace

bool svgNamesReference(QStringView qualifiedName) {
    return qualifiedName == u"href" || qualifiedName.endsWith(u":href");
}

void SvgDrawingCost::open(const QXmlStreamReader& reader) {
    if (++_elements > kMaxSvgDrawnElements) drawsTooMuch();
    if (_open.size() >= static_cast<std::size_t>(kMaxSvgNesting))
        throw ImageDecodeError("the SVG nests its elements more than " + std::to_string(kMaxSvgNesting) + " deep");
    const QXmlStreamAttributes attributes = reader.attributes();
    // As Qt's reader names a node.
    QString id = attributes.value(QLatin1String("id")).toString();
    if (id.isEmpty()) id = attributes.value(QLatin1String("xml:id")).toString();
    // Elements are numbered from zero, so the one just counted is _elements - 1.
    _open.push_back({_elements - 1, std::move(id)});
    if (reader.name() != u"use") return;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView reference = attribute.value().trimmed();
        if (svgNamesReference(attribute.qualifiedName()) && reference.startsWith(u'#'))
            _uses.push_back({_elements - 1, reference.mid(1).toString()});
    }
}

void SvgDrawingCost::close() {
    if (_open.empty()) return;
    Open closed = std::move(_open.back());
    _open.pop_back();
    // Every element opened since this one lies inside it, so the range covers the whole subtree:
    // element 3 with two descendants closes when _elements is 6 and gives [3, 6).
    if (!closed.id.isEmpty()) _ids[closed.id].push_back({closed.first, _elements});
}

void SvgDrawingCost::carryPicture(std::int64_t pixels) {
    // A negative count adds nothing, so it cannot lower the total that all the pictures share.
    _picturePixels += std::max<std::int64_t>(pixels, 0);
    if (_picturePixels > kMaxDecodePixels)
        throw ImageDecodeError("the SVG carries pictures of more than " + std::to_string(kMaxDecodePixels) +
                               " pixels");
}

void SvgDrawingCost::finish() const {
    // Ten elements, two of them uses of one four-element group, count as 10 + 4 + 4 = 18.
    if (drawnWithin({{0, _elements}}) > kMaxSvgDrawnElements) drawsTooMuch();
}

// Depth first over the ids that uses name, without recursion (a chain of uses may be as long as
// the document): each id's drawing is counted once, and an id met again while it is still being
// counted is a use inside its own target.
std::int64_t SvgDrawingCost::drawnWithin(const std::vector<Range>& ranges) const {
    enum class Counting { underway, done };
    std::map<QString, std::pair<Counting, std::int64_t>> counted;
    struct Frame {
        const QString* id;
        const std::vector<Range>* ranges;
        std::size_t range = 0;
        std::size_t use = 0;
        std::int64_t drawn = 0;
    };
    // The binary search relies on open appending uses in rising element order.
    const auto firstUseFrom = [this](std::int64_t element) {
        return static_cast<std::size_t>(
            std::lower_bound(_uses.begin(), _uses.end(), element,
                             [](const Use& use, std::int64_t at) { return use.element < at; }) -
            _uses.begin());
    };
    const auto frameOf = [&](const QString* id, const std::vector<Range>& of) {
        Frame frame{id, &of};
        for (const Range& range : of) frame.drawn = plusCapped(frame.drawn, range.end - range.first);
        if (!of.empty()) frame.use = firstUseFrom(of.front().first);
        return frame;
    };
    // The frame's next use within its ranges, or null once they are all counted.
    const auto nextUse = [&](Frame& frame) -> const Use* {
        while (frame.range < frame.ranges->size()) {
            // A use at or past the range's end is left unconsumed; the next range searches for its
            // own start, since ranges of a repeated id need not follow on from each other.
            if (frame.use < _uses.size() && _uses[frame.use].element < (*frame.ranges)[frame.range].end)
                return &_uses[frame.use++];
            if (++frame.range < frame.ranges->size()) frame.use = firstUseFrom((*frame.ranges)[frame.range].first);
        }
        return nullptr;
    };

    std::vector<Frame> frames{frameOf(nullptr, ranges)};
    for (;;) {
        Frame& frame = frames.back();
        if (frame.drawn > kMaxSvgDrawnElements) drawsTooMuch();
        const Use* use = nextUse(frame);
        if (!use) {
            // Copied because pop_back destroys the frame that the reference names.
            const Frame finished = frame;
            frames.pop_back();
            if (frames.empty()) return finished.drawn;
            counted[*finished.id] = {Counting::done, finished.drawn};
            frames.back().drawn = plusCapped(frames.back().drawn, finished.drawn);
            continue;
        }
        const auto target = _ids.find(use->target);
        // A use of an unknown id adds nothing beyond its own element, which its range already
        // counted.
        if (target == _ids.end()) continue;
        if (const auto known = counted.find(use->target); known != counted.end()) {
            if (known->second.first == Counting::underway)
                throw ImageDecodeError("the SVG uses an element inside itself");
            frame.drawn = plusCapped(frame.drawn, known->second.second);
            continue;
        }
        counted[use->target] = {Counting::underway, 0};
        // This may reallocate the vector and invalidate frame, so the loop fetches it again. The
        // pointers into _ids stay valid because the map is not changed here.
        frames.push_back(frameOf(&target->first, target->second));
    }
}

}  // namespace vd

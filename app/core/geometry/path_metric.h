// Measuring a path contour by contour: lengths, closedness, the piece between two
// distances and the position and direction at a distance.
#pragma once

#include <QPainterPath>
#include <QPointF>

#include <optional>
#include <vector>

namespace vd {

struct PathTangent {
    QPointF position;
    QPointF vector;  // unit direction of travel
};

class PathMetric {
  public:
    double length() const { return _length; }
    // A contour counts as closed when it ends where it began (Qt's paths keep no separate
    // close mark).
    bool isClosed() const { return _closed; }

    // The piece from `start` to `end` (clamped to the contour) as a new path that begins
    // with a move; empty when start lies past end.
    QPainterPath extractPath(double start, double end) const;

    // The position and unit direction at `distance` (clamped to the contour); none where
    // the contour has no direction.
    std::optional<PathTangent> tangentAt(double distance) const;

    struct Segment {
        bool cubic = false;
        QPointF p0, p1, p2, p3;  // a line uses p0 and p3
    };
    struct Sample {
        double distance;  // from the contour's start to this sample
        size_t segment;
        double t;
    };

  private:
    friend std::vector<PathMetric> computePathMetrics(const QPainterPath& path);

    struct Location {
        size_t segment;
        double t;
    };
    Location locate(double distance) const;
    void appendPiece(QPainterPath& path, size_t segment, double from, double to) const;

    std::vector<Segment> _segments;
    std::vector<Sample> _samples;
    double _length = 0;
    bool _closed = false;
};

// The contours of `path` in order, leaving out those of zero length.
std::vector<PathMetric> computePathMetrics(const QPainterPath& path);

}  // namespace vd

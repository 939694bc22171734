// The faces of a picture and their 68 landmarks, found with dlib's frontal face detector and the
// 68-point shape predictor that Debian ships (libdlib-data). The model is read once, on the
// first request, and one request at a time uses it: dlib's detector keeps state while it scans.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

namespace vd {

struct DetectedFace {
    QRectF box;                   // pixels of the picture, origin top-left
    std::vector<QPointF> points;  // the 68 landmarks, in the model's order
};

class FaceLandmarkModel {
  public:
    static constexpr const char* kModelPath = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";
    // The detector finds faces of about 80 pixels and more: a small picture is searched at twice
    // its size, a large one at this longest side, and the landmarks are placed at full size.
    static constexpr int kUpscaleBelow = 800;
    static constexpr int kSearchLongest = 1600;

    // The faces in a picture (any format; transparency reads as white), strongest first.
    // Throws std::runtime_error when the model cannot be read.
    static std::vector<DetectedFace> detect(const QImage& picture);
    // The scale the detector searches a picture of this size at.
    static double searchScale(QSize size);
};

}  // namespace vd

#include "runner/services/face_landmark_model.h"

#include "framework/threads/mutex.h"

#include <QPainter>

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace vd {
namespace {

struct Models {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor predictor;
};

Mutex g_modelMutex;
std::unique_ptr<Models> g_models GUARDED_BY(g_modelMutex);

Models& loadedModels() REQUIRES(g_modelMutex) {
    if (g_models) return *g_models;
    if (!std::filesystem::is_regular_file(FaceLandmarkModel::kModelPath))
        throw std::runtime_error("The face landmark model is not installed (" +
                                 std::string(FaceLandmarkModel::kModelPath) + ").");
    auto models = std::make_unique<Models>();
    try {
        dlib::deserialize(FaceLandmarkModel::kModelPath) >> models->predictor;
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("The face landmark model could not be read: ") + error.what());
    }
    g_models = std::move(models);
    return *g_models;
}

QImage greyOf(const QImage& picture) {
    QImage grey(picture.size(), QImage::Format_Grayscale8);
    grey.fill(Qt::white);
    QPainter painter(&grey);
    painter.drawImage(0, 0, picture);
    return grey;
}

dlib::array2d<unsigned char> dlibImage(const QImage& grey) {
    dlib::array2d<unsigned char> image(grey.height(), grey.width());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) image[y][x] = row[x];
    }
    return image;
}

}  // namespace

double FaceLandmarkModel::searchScale(QSize size) {
    const int longest = std::max(size.width(), size.height());
    if (longest > kSearchLongest) return double(kSearchLongest) / longest;
    return longest < kUpscaleBelow ? 2.0 : 1.0;
}

std::vector<DetectedFace> FaceLandmarkModel::detect(const QImage& picture) {
    const QImage grey = greyOf(picture);
    const double scale = searchScale(grey.size());
    const QImage searched = scale == 1.0 ? grey
                                         : grey.scaled(std::max(1, int(std::lround(grey.width() * scale))),
                                                       std::max(1, int(std::lround(grey.height() * scale))),
                                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double across = double(grey.width()) / searched.width();
    const double down = double(grey.height()) / searched.height();
    const dlib::array2d<unsigned char> full = dlibImage(grey);
    const dlib::array2d<unsigned char> small = dlibImage(searched);

    MutexLock lock(g_modelMutex);
    Models& models = loadedModels();
    std::vector<DetectedFace> faces;
    for (const dlib::rectangle& found : models.detector(small)) {
        const QRectF box(found.left() * across, found.top() * down, (found.right() + 1 - found.left()) * across,
                         (found.bottom() + 1 - found.top()) * down);
        const dlib::rectangle placed(std::lround(box.left()), std::lround(box.top()), std::lround(box.right()) - 1,
                                     std::lround(box.bottom()) - 1);
        const dlib::full_object_detection shape = models.predictor(full, placed);
        DetectedFace face{box, {}};
        for (unsigned long i = 0; i < shape.num_parts(); ++i)
            face.points.emplace_back(double(shape.part(i).x()), double(shape.part(i).y()));
        faces.push_back(std::move(face));
    }
    return faces;
}

}  // namespace vd

// Each filter that has an OpenCV counterpart against it, on one RGBA 3840 x 2160 photo-like
// picture: our run's core time a pixel (every thread's processor time, which is one thread's
// time when the bands share out evenly) against OpenCV's on one thread, each the middle of its
// runs, ratio X (goal <= 2). The counterparts do the same work, not always the same picture:
// a 3 x 3 filter2D for the sharpen family, the binomial kernels for Blur and Blur More, a line
// kernel for Motion Blur, an ellipse's dilate and erode for the round Maximum and Minimum, remap
// for the distortions and warpPolar for Polar Coordinates. It runs on the program's allocator,
// as the program does.
#include "support/goal_lines.h"
#include "support/photo_like.h"
#include "support/wait_task.h"

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// 3840 * 2160 = 8,294,400 pixels, the divisor behind every figure a pixel.
const QSize kSize(3840, 2160);

// Made on the first call. Both measuring functions fetch the picture ahead of their loops, so
// making it is in no timed run.
const QImage& picture() {
    static const QImage image = vd::photoLike(kSize);
    return image;
}

// Wraps the static picture's pixels without copying them, with the image's own row stride. It may
// only be read, since every benchmark shares those bytes.
cv::Mat pictureMat() {
    const QImage& image = picture();
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   image.bytesPerLine());
}

// This clock adds up the processor time of all threads in the process, so the difference of two
// readings includes the pool's workers, while time a thread spends blocked adds nothing.
double coreSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double pixels() {
    return double(kSize.width()) * kSize.height();
}

// One comparison: the id that finds our filter, its parameters in wire form, and the OpenCV call
// that takes the source and fills the destination. The label names both benchmarks and is the key
// in both result maps, so it must be unique.
struct Pair {
    std::string label;
    const char* filter;
    vd::Json values;
    std::function<void(const cv::Mat&, cv::Mat&)> opencv;
};

// Middle runs, in nanoseconds a pixel, by label.
std::map<std::string, double>& ours() {
    static std::map<std::string, double> times;
    return times;
}
std::map<std::string, double>& theirs() {
    static std::map<std::string, double> times;
    return times;
}

double middle(std::vector<double> cores) {
    std::sort(cores.begin(), cores.end());
    return cores[cores.size() / 2] * 1e9 / pixels();
}

void measureOurs(benchmark::State& state, const Pair& pair) {
    // The lookup result is dereferenced directly, so each Pair must carry the id of a registered
    // filter.
    const vd::FilterSpec& spec = *vd::filterSpecById(pair.filter);
    // Decoding happens once, outside the timed loop. Values the codec doesn't accept end in an
    // exception from std::get, not in a run with other settings.
    const vd::FilterValues values = std::get<vd::WireOk>(vd::valuesFromWire(spec, pair.values)).values;
    vd::FilterInput input;
    input.image = picture();
    input.scale = 1;
    // Source, frame and visible rectangle are all the whole picture at scale 1, so the filter is
    // asked for every pixel that the result is divided by.
    input.sourceRect = QRectF(QPointF(0, 0), QSizeF(kSize));
    input.frame = input.sourceRect;
    input.visibleRect = input.frame;
    input.contentOrigin = QPointF(0, 0);
    std::vector<double> cores;
    for (auto _ : state) {
        const double start = coreSecondsNow();
        benchmark::DoNotOptimize(vd::bench::wait(spec.run(input, values, vd::FilterRunContext::never())).bits());
        // The second reading comes after wait has returned and the temporary result is gone, so
        // the whole run is counted, including letting go of its output.
        cores.push_back(coreSecondsNow() - start);
    }
    ours()[pair.label] = middle(cores);
}

void measureTheirs(benchmark::State& state, const Pair& pair) {
    // With one thread, the process clock measures OpenCV's own single-threaded cost, with no
    // thread overhead in it.
    cv::setNumThreads(1);
    const cv::Mat source = pictureMat();
    // Kept across runs, so only the first run pays for allocating the destination; taking the
    // middle run leaves that cost out.
    cv::Mat out;
    std::vector<double> cores;
    for (auto _ : state) {
        const double start = coreSecondsNow();
        pair.opencv(source, out);
        benchmark::DoNotOptimize(out.data);
        cores.push_back(coreSecondsNow() - start);
    }
    theirs()[pair.label] = middle(cores);
}

// One row of equal weights that add up to 1, so brightness is kept: length 25 gives 0.04 each. A
// single row blurs horizontally only.
cv::Mat lineKernel(int length) {
    return cv::Mat(1, length, CV_32F, cv::Scalar(1.0 / length));
}

// A remap through maps that move every pixel, as a distortion's one pass reads its source.
std::function<void(const cv::Mat&, cv::Mat&)> remapped() {
    return [](const cv::Mat& source, cv::Mat& out) {
        // The maps are built inside the first call and then shared by all the functions returned
        // here, since they come from the same lambda. That first call is a timed one, but the
        // middle of three runs drops it.
        static const auto maps = [] {
            cv::Mat x(kSize.height(), kSize.width(), CV_32F), y(kSize.height(), kSize.width(), CV_32F);
            for (int j = 0; j < x.rows; ++j)
                for (int i = 0; i < x.cols; ++i) {
                    // Each sample lies at most 3 pixels from its own place along each axis, mostly
                    // between pixels, so the bilinear read has real work to do. At (0, 0) it reads
                    // x = 0, y = 3.
                    x.at<float>(j, i) = float(i + 3 * std::sin(j * 0.05));
                    y.at<float>(j, i) = float(j + 3 * std::cos(i * 0.05));
                }
            return std::pair{x, y};
        }();
        // Near the edges the maps point outside the picture; replicating the border gives those
        // reads the nearest edge pixel.
        cv::remap(source, out, maps.first, maps.second, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    };
}

std::vector<Pair> pairs() {
    // The outer weights add up to -12, so 28 in the middle leaves 16, and dividing by 16 makes the
    // sum 1: flat areas keep their value.
    const cv::Mat sharpen = (cv::Mat_<float>(3, 3) << -1, -2, -1, -2, 28, -2, -1, -2, -1) / 16.0;
    // The kernel is captured by value, and the copied matrix header shares ownership of its data,
    // so the kernel stays alive after this function returns. Depth -1 keeps the result at 8 bits a
    // channel, like the source.
    const auto filtered = [sharpen](const cv::Mat& s, cv::Mat& o) { cv::filter2D(s, o, -1, sharpen); };
    // Row i of Pascal's triangle over its sum: the binomial kernel of taps taps.
    const auto binomial = [](int taps) {
        return [taps](const cv::Mat& s, cv::Mat& o) {
            std::vector<float> row(taps, 1.0f);
            // Builds the row in place. The inner loop runs downwards so that row[j - 1] still
            // holds the previous row's value when it is added. Three taps go from 1 1 1 to 1 2 1,
            // and the division by 1 << 2 = 4 makes the sum 1; seven taps give 1 6 15 20 15 6 1
            // over 64.
            for (int i = 1; i < taps; ++i)
                for (int j = i - 1; j > 0; --j) row[j] += row[j - 1];
            for (float& v : row) v /= float(1 << (taps - 1));
            // The second argument makes the matrix copy the vector's values instead of pointing
            // into it. The same kernel then serves for the rows and the columns.
            const cv::Mat k(row, true);
            cv::sepFilter2D(s, o, -1, k, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        };
    };
    const auto motion = [](int length) {
        return [length](const cv::Mat& s, cv::Mat& o) { cv::filter2D(s, o, -1, lineKernel(length)); };
    };
    const auto morph = [](int op, int radius) {
        return [op, radius](const cv::Mat& s, cv::Mat& o) {
            // The element spans the centre plus the radius on each side: radius 5 gives 11 x 11,
            // radius 50 gives 101 x 101.
            const cv::Mat shape = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
            cv::morphologyEx(s, o, op, shape);
        };
    };
    const auto median = [](int radius) {
        // The aperture must be odd, which 2 * radius + 1 always is: radius 2 gives 5, radius 10
        // gives 21.
        return [radius](const cv::Mat& s, cv::Mat& o) { cv::medianBlur(s, o, 2 * radius + 1); };
    };
    const auto gaussian = [](double sigma) {
        return [sigma](const cv::Mat& s, cv::Mat& o) {
            cv::GaussianBlur(s, o, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        };
    };
    return {
        {"Sharpen", "sharpen_basic", vd::Json::object(), filtered},
        {"Sharpen More", "sharpen_more", vd::Json::object(), filtered},
        {"Sharpen Edges", "sharpen_edges", vd::Json::object(), filtered},
        {"Blur", "blur", vd::Json::object(), binomial(3)},
        {"Blur More", "blur_more", vd::Json::object(), binomial(7)},
        {"Motion Blur 24 px", "motion_blur", {{"distance", 24}}, motion(25)},
        {"Motion Blur 200 px", "motion_blur", {{"distance", 200}}, motion(201)},
        {"Maximum r 5", "maximum", {{"radius", 5}}, morph(cv::MORPH_DILATE, 5)},
        {"Maximum r 50", "maximum", {{"radius", 50}}, morph(cv::MORPH_DILATE, 50)},
        {"Minimum r 5", "minimum", {{"radius", 5}}, morph(cv::MORPH_ERODE, 5)},
        {"Minimum r 50", "minimum", {{"radius", 50}}, morph(cv::MORPH_ERODE, 50)},
        {"Median r 2", "median", {{"radius", 2}}, median(2)},
        {"Median r 10", "median", {{"radius", 10}}, median(10)},
        {"Twirl", "twirl", vd::Json::object(), remapped()},
        {"Pinch", "pinch", vd::Json::object(), remapped()},
        {"Spherize", "spherize", vd::Json::object(), remapped()},
        {"ZigZag", "zigzag", vd::Json::object(), remapped()},
        {"Polar Coordinates", "polar_coordinates", vd::Json::object(),
         [](const cv::Mat& s, cv::Mat& o) {
             // The inverse flag makes OpenCV read the source as a polar picture and write the
             // Cartesian one. The centre is (1920, 1080) and the largest radius 1080, half the
             // height.
             cv::warpPolar(s, o, s.size(), cv::Point2f(s.cols / 2.0f, s.rows / 2.0f), s.rows / 2.0,
                           cv::INTER_LINEAR | cv::WARP_POLAR_LINEAR | cv::WARP_INVERSE_MAP);
         }},
        {"Gaussian Blur sigma 2", "gaussian_blur", {{"radius", 2}}, gaussian(2)},
        {"Gaussian Blur sigma 20", "gaussian_blur", {{"radius", 20}}, gaussian(20)},
        {"Box Blur", "box_blur", vd::Json::object(),
         [](const cv::Mat& s, cv::Mat& o) { cv::blur(s, o, cv::Size(21, 21), cv::Point(-1, -1), cv::BORDER_REPLICATE); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    // The runs are bound ahead of the benchmarks because measureOurs calls spec.run directly.
    vd::bindBlurFilterRuns();
    vd::bindDistortFilterRuns();
    vd::bindNoiseFilterRuns();
    vd::bindOtherFilterRuns();
    vd::bindSharpenFilterRuns();
    const std::vector<Pair> all = pairs();
    for (const Pair& pair : all) {
        // Each benchmark gets its own copy of the pair. The fixed count of three iterations gives
        // middle an odd number of samples, and it bounds the time spent on slow filters.
        benchmark::RegisterBenchmark(("ours/" + pair.label).c_str(), measureOurs, pair)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("opencv/" + pair.label).c_str(), measureTheirs, pair)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A pair is printed only when both sides ran, so a command-line filter that selects one side
    // leaves no line with a missing figure. Checking with contains also avoids the empty entry
    // that operator[] would add.
    for (const Pair& pair : all)
        if (ours().contains(pair.label) && theirs().contains(pair.label))
            std::printf("%s: ours %.1f ns a pixel, OpenCV's %.1f, ratio %.2f (goal <= 2)\n", pair.label.c_str(),
                        ours()[pair.label], theirs()[pair.label], ours()[pair.label] / theirs()[pair.label]);
    return 0;
}

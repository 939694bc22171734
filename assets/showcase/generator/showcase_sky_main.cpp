// Writes the equirectangular HDR skies the Showcase environments are baked from, as Radiance
// RGBE files: <out>/<id>.hdr for each id named on the command line.
//   env_daylight: a clear sky with a high sun over a warm grey ground;
//   env_sunset:   a low warm sun, a blue-to-amber sky;
//   env_studio:   a dark room with an overhead soft box and two strip lights.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The direction of pixel (u, v): v = 0 is straight up, u runs round the horizon.
glm::dvec3 directionOf(double u, double v) {
    const double theta = v * kPi, phi = u * 2 * kPi;
    return {std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
}

glm::dvec3 sunDirection(double elevationDeg, double azimuthDeg) {
    const double e = elevationDeg * kPi / 180, a = azimuthDeg * kPi / 180;
    return {std::cos(e) * std::sin(a), std::sin(e), -std::cos(e) * std::cos(a)};
}

// A clear sky: Rayleigh-like blue deepening to the zenith, a bright rim at the horizon, Mie glow
// round the sun, the sun's disc, and a ground lit by the sky.
glm::dvec3 clearSky(const glm::dvec3& d, const glm::dvec3& sun, const glm::dvec3& zenith, const glm::dvec3& horizon,
                    const glm::dvec3& sunColour, double sunRadiance) {
    const double cosSun = glm::dot(d, sun);
    if (d.y < 0) {
        const glm::dvec3 ground{0.30, 0.27, 0.24};
        return ground * (0.35 + 0.65 * std::max(sun.y, 0.0)) * (0.8 + 0.2 * std::exp(d.y * 4));
    }
    const double h = std::pow(1 - d.y, 4.0);
    glm::dvec3 sky = zenith * (1 - h) + horizon * h;
    sky += sunColour * (0.35 * std::pow(std::max(cosSun, 0.0), 16.0) + 0.9 * std::pow(std::max(cosSun, 0.0), 300.0));
    if (cosSun > std::cos(0.27 * kPi / 180 * 2)) sky += sunColour * sunRadiance;
    return sky;
}

glm::dvec3 studio(const glm::dvec3& d) {
    glm::dvec3 c{0.018, 0.018, 0.02};
    if (d.y < 0) c = glm::dvec3(0.05, 0.05, 0.052) * (1 + d.y * 0.5);
    const auto box = [&](const glm::dvec3& centre, const glm::dvec3& a, const glm::dvec3& b, double ha, double hb,
                         double power) {
        const double t = glm::dot(d, centre);
        if (t <= 0) return;
        const glm::dvec3 p = d / t - centre;
        const double x = std::abs(glm::dot(p, a)) / ha, y = std::abs(glm::dot(p, b)) / hb;
        // Soft edges, as a diffuser gives.
        const double edge = std::clamp((1 - std::max(x, y)) / 0.08, 0.0, 1.0);
        c += glm::dvec3(1.0, 0.98, 0.95) * power * edge;
    };
    box(glm::normalize(glm::dvec3(0, 1, 0.2)), {1, 0, 0}, glm::normalize(glm::dvec3(0, -0.2, 1)), 0.55, 0.4, 9.0);
    box(glm::normalize(glm::dvec3(-1, 0.15, 0.35)), glm::normalize(glm::dvec3(0.35, 0, 1)), {0, 1, 0}, 0.18, 0.7, 5.0);
    box(glm::normalize(glm::dvec3(1, 0.1, -0.25)), glm::normalize(glm::dvec3(0.25, 0, 1)), {0, 1, 0}, 0.14, 0.6, 3.5);
    return c;
}

void writeRgbe(const std::string& path, int w, int h, const std::vector<glm::dvec3>& pixels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << h << " +X " << w << "\n";
    for (const glm::dvec3& p : pixels) {
        const double m = std::max({p.r, p.g, p.b});
        uint8_t rgbe[4] = {0, 0, 0, 0};
        if (m > 1e-32) {
            int e;
            const double scale = std::frexp(m, &e) * 256.0 / m;
            rgbe[0] = static_cast<uint8_t>(std::clamp(p.r * scale, 0.0, 255.0));
            rgbe[1] = static_cast<uint8_t>(std::clamp(p.g * scale, 0.0, 255.0));
            rgbe[2] = static_cast<uint8_t>(std::clamp(p.b * scale, 0.0, 255.0));
            rgbe[3] = static_cast<uint8_t>(e + 128);
        }
        out.write(reinterpret_cast<const char*>(rgbe), 4);
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: vd_showcase_sky <output folder> <id>...\n";
        return 2;
    }
    const int w = 1024, h = 512;
    try {
        for (int a = 2; a < argc; ++a) {
            const std::string id = argv[a];
            std::vector<glm::dvec3> pixels(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const glm::dvec3 d = directionOf((x + 0.5) / w, (y + 0.5) / h);
                    glm::dvec3 c;
                    if (id == "env_daylight")
                        c = clearSky(d, sunDirection(48, -35), {0.16, 0.32, 0.75}, {0.75, 0.85, 1.0}, {1.0, 0.96, 0.9},
                                     400);
                    else if (id == "env_sunset")
                        c = clearSky(d, sunDirection(7, 55), {0.10, 0.16, 0.38}, {1.0, 0.58, 0.30}, {1.0, 0.62, 0.32},
                                     250);
                    else if (id == "env_studio")
                        c = studio(d);
                    else
                        throw std::runtime_error("unknown sky " + id);
                    pixels[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = c;
                }
            }
            writeRgbe(std::string(argv[1]) + "/" + id + ".hdr", w, h, pixels);
        }
    } catch (const std::exception& error) {
        std::cerr << "vd_showcase_sky: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// Which meshes are recognised as laying their image one to one over a whole rectangle.
#include "framework/canvas/kernels/one_to_one_cover.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace vd::kernels {
namespace {

struct GridMesh {
    std::vector<std::array<int, 3>> triangles;
    std::vector<QPointF> device, image;
};

// cells² square cells of side step from origin, image points shifted by shift; move places
// vertex (i, j).
GridMesh gridMesh(int cells, QPointF origin, double step, QPointF shift,
                  const std::function<QPointF(int, int, QPointF)>& move = {}) {
    GridMesh mesh;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            QPointF p = origin + QPointF(i * step, j * step);
            if (move) p = move(i, j, p);
            mesh.device.push_back(p);
            mesh.image.push_back(p + shift);
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto at = [&](int di, int dj) { return (j + dj) * (cells + 1) + i + di; };
            mesh.triangles.push_back({at(0, 0), at(1, 0), at(1, 1)});
            mesh.triangles.push_back({at(0, 0), at(1, 1), at(0, 1)});
        }
    return mesh;
}

std::optional<OneToOneCover> coverOf(const GridMesh& mesh) {
    std::vector<std::uint32_t> same(mesh.device.size());
    std::iota(same.begin(), same.end(), 0u);
    return oneToOneCover(mesh.triangles, same, mesh.device, mesh.image);
}

TEST(OneToOneCoverTest, findsTheRectangleAndShiftOfTiledMeshes) {
    const auto found = coverOf(gridMesh(4, {3, 5}, 8, {-2, 7}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rect, QRect(3, 5, 32, 32));
    EXPECT_EQ(found->shiftX, -2);
    EXPECT_EQ(found->shiftY, 7);

    // Inner vertices anywhere, sides split anywhere along them, either winding: still one cover.
    const auto jitter = [](int i, int j, QPointF p) {
        return p + QPointF(i > 0 && i < 4 ? 0.37 * ((i * 3 + j) % 5 - 2) : 0,
                           j > 0 && j < 4 ? 0.29 * ((j * 7 + i) % 5 - 2) : 0);
    };
    EXPECT_EQ(coverOf(gridMesh(4, {0, 0}, 8, {1, 1}, jitter))->rect, QRect(0, 0, 32, 32));
    GridMesh mirrored = gridMesh(3, {0, 0}, 5, {0, 0});
    for (auto& t : mirrored.triangles) std::swap(t[1], t[2]);
    EXPECT_TRUE(coverOf(mirrored));

    // Separate vertices at the same positions, merged by same.
    const GridMesh shared = gridMesh(2, {0, 0}, 4, {0, 0});
    GridMesh soup;
    std::vector<std::uint32_t> same;
    for (const auto& t : shared.triangles) {
        std::array<int, 3> fresh{};
        for (int k = 0; k < 3; ++k) {
            fresh[k] = int(soup.device.size());
            same.push_back(std::uint32_t(t[k]));
            soup.device.push_back(shared.device[t[k]]);
            soup.image.push_back(shared.image[t[k]]);
        }
        soup.triangles.push_back(fresh);
    }
    // same must name a vertex at that position: the first of the soup at each grid point.
    std::vector<int> firstAt(shared.device.size(), -1);
    for (std::size_t i = 0; i < same.size(); ++i) {
        int& first = firstAt[same[i]];
        if (first < 0) first = int(i);
        same[i] = std::uint32_t(first);
    }
    EXPECT_TRUE(oneToOneCover(soup.triangles, same, soup.device, soup.image));
}

TEST(OneToOneCoverTest, refusesMeshesNotProvenToCoverOnceOneToOne) {
    struct Case {
        const char* name;
        std::function<void(GridMesh&)> change;
    };
    const Case cases[] = {
        {"a hole", [](GridMesh& m) { m.triangles.erase(m.triangles.begin() + 10); }},
        {"a triangle twice", [](GridMesh& m) { m.triangles.push_back(m.triangles[5]); }},
        {"a corner cut off", [](GridMesh& m) { m.triangles.erase(m.triangles.begin()); }},
        {"an inner vertex folded over its neighbour",
         [](GridMesh& m) {
             m.device[6] += QPointF(9, 0);
             m.image[6] += QPointF(9, 0);
         }},
        {"one vertex shifted otherwise", [](GridMesh& m) { m.image[6] += QPointF(1, 0); }},
        {"a fractional shift",
         [](GridMesh& m) {
             for (QPointF& p : m.image) p += QPointF(0.5, 0);
         }},
        {"fractional corners",
         [](GridMesh& m) {
             for (QPointF& p : m.device) p += QPointF(0.25, 0);
             for (QPointF& p : m.image) p += QPointF(0.25, 0);
         }},
        {"a flat triangle",
         [](GridMesh& m) {
             m.triangles.push_back({1, 1, 2});
         }},
        {"a loose vertex outside",
         [](GridMesh& m) {
             m.device.push_back({-40, 3});
             m.image.push_back({-40, 3});
         }},
        // The two top-left cells redrawn around one edge from (0, 8) to (16, 8), which the
        // cells below meet in two pieces: edges that do not pair up prove nothing, so a cover
        // with a vertex inside another's edge is drawn the long way.
        {"a T-junction",
         [](GridMesh& m) {
             m.triangles[0] = {0, 1, 5};
             m.triangles[1] = {1, 7, 5};
             m.triangles[2] = {1, 2, 7};
             m.triangles.erase(m.triangles.begin() + 3);
         }},
    };
    for (const Case& c : cases) {
        GridMesh mesh = gridMesh(4, {0, 0}, 8, {2, 3});
        ASSERT_TRUE(coverOf(mesh));
        c.change(mesh);
        EXPECT_FALSE(coverOf(mesh)) << c.name;
    }
}

}  // namespace
}  // namespace vd::kernels

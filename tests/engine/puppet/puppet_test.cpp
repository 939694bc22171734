// The puppet mesh, its caches, the as-rigid-as-possible solve and the renderer.
#include "deform_test_support.h"

#include "engine/puppet/arap/arap_solver.h"
#include "engine/puppet/arap/normal_factor.h"
#include "engine/puppet/arap/sparse_solver.h"
#include "engine/puppet/keyed_lru.h"
#include "engine/puppet/puppet_mesh.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_renderer.h"
#include "engine/puppet/puppet_solution_cache.h"

#include <gtest/gtest.h>

#include "framework/lifetime/subscription.h"
#include "support/settle_task.h"

#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>
#include <tuple>

namespace vd {
namespace {

const std::vector<QPointF> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Contours and pins are given as fractions of the layer's bounds: on a 100 by 100 layer a pin at
// (0.2, 0.2) rests at (20, 20). The one contour covers the whole layer.
PuppetSpec puppet(std::vector<PuppetPin> pins, PuppetMode mode = PuppetMode::rigid,
                  PuppetDensity density = PuppetDensity::normal) {
    PuppetSpec spec;
    spec.pins = std::move(pins);
    spec.mode = mode;
    spec.density = density;
    spec.contours = {kUnitSquare};
    return spec;
}

// A pin whose position equals its rest is not dragged. The depth orders the drawing of the mesh
// parts.
PuppetPin pin(QPointF rest, QPointF position, int depth = 0) {
    PuppetPin p;
    p.rest = rest;
    p.position = position;
    p.depth = depth;
    return p;
}

// A 100-unit square meshed at 16 with vertices at the pins (20, 20) and (80, 70).
std::optional<PuppetMesh> pinnedSquareMesh() {
    return buildPuppetMesh(QRectF(0, 0, 100, 100), {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, {{20, 20}, {80, 70}},
                           16);
}

// Both caches are shared by the whole process, so they are cleared before each test, for exact
// entry counts, and after it, so that no entries reach later tests.
class PuppetCaches : public ::testing::Test {
  protected:
    void SetUp() override {
        PuppetMeshCache::instance().clear();
        PuppetSolutionCache::instance().clear();
    }
    void TearDown() override { SetUp(); }
};

TEST(PuppetMesh, SpacingFollowsDensityWarpAndTheVertexBudget) {
    const QRectF wide(0, 0, 200, 100);
    test::Deformations plain;
    plain.puppet = puppet({}, PuppetMode::normal, PuppetDensity::normal);
    const test::DeformedLayer normal(wide, QImage(), plain);
    EXPECT_EQ(PuppetMeshCache::subdivisionsFor(normal, *normal.puppet()), 32);
    const std::vector<std::vector<QPointF>> box{{{0, 0}, {200, 0}, {200, 100}, {0, 100}}};
    // The longer side is divided by the subdivisions: 200 / 32 is 6.25, and with the 24
    // subdivisions further down it is about 8.33.
    EXPECT_DOUBLE_EQ(*puppetMeshSpacing(wide, box, 0, 32), 6.25);

    test::Deformations warped = plain;
    warped.puppet->density = PuppetDensity::fewer;
    WarpSpec arc;
    arc.style = WarpStyle::arc;
    arc.bend = 0.3;
    warped.warp = arc;
    const test::DeformedLayer fewer(wide, QImage(), warped);
    const int subdivisions = PuppetMeshCache::subdivisionsFor(fewer, *fewer.puppet());
    EXPECT_EQ(subdivisions, 24);
    EXPECT_DOUBLE_EQ(*puppetMeshSpacing(wide, box, 0, subdivisions), 200.0 / 24);

    const QRectF huge(0, 0, 10000, 10000);
    const std::vector<std::vector<QPointF>> big{{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}};
    // 10000 / 256 is 39.0625, which would give too many vertices; the expected spacing is that
    // value times 1.25.
    EXPECT_DOUBLE_EQ(*puppetMeshSpacing(huge, big, 0, 256), 48.828125);
    EXPECT_DOUBLE_EQ(*puppetMeshSpacing(huge, big, 0, 9999), 48.828125);  // clamped to 256
    // Contours far larger than the layer cannot meet the budget in 64 steps; a mesh holds a damaged
    // file's contours within the bounds grown by their size, so it stays small.
    const std::vector<std::vector<QPointF>> vast{{{0, 0}, {1e30, 0}, {1e30, 1e30}, {0, 1e30}}};
    EXPECT_FALSE(puppetMeshSpacing(QRectF(0, 0, 10, 10), vast, 0, 32));
    const auto held = buildPuppetMesh(QRectF(0, 0, 10, 10), vast, {}, 32);
    ASSERT_TRUE(held);
    // The far corners at 1e30 are pulled back to 20, the layer's edge at 10 plus its size of 10.
    // The corner at the origin is already within the limits and stays.
    EXPECT_EQ(held->bounds, QRectF(0, 0, 20, 20));
}

TEST(PuppetMesh, NestedSquaresMakeARingAndBadContoursMakeNothing) {
    const QRectF rect(0, 0, 100, 100);
    const std::vector<QPointF> outer{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Lies wholly inside the outer contour, so it cuts a hole.
    const std::vector<QPointF> inner{{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    const auto ring = buildPuppetMesh(rect, {outer, inner}, {}, 32);
    ASSERT_TRUE(ring);
    EXPECT_GT(ring->triangleCount(), 100u);
    // The centroid stands for the triangle, because corners on the hole's edge are legitimate. One
    // centroid inside the 30 to 70 square would mean that the hole was filled.
    for (std::size_t t = 0; t < ring->indices.size(); t += 3) {
        QPointF centroid;
        for (std::size_t k = 0; k < 3; ++k)
            centroid +=
                QPointF(ring->positions[ring->indices[t + k] * 2], ring->positions[ring->indices[t + k] * 2 + 1]);
        centroid /= 3;
        EXPECT_FALSE(centroid.x() > 30 && centroid.x() < 70 && centroid.y() > 30 && centroid.y() < 70);
    }
    // Each vertex must belong to some triangle; cutting the hole may not leave loose ones behind.
    std::vector<bool> used(ring->vertexCount(), false);
    for (const auto i : ring->indices) used[i] = true;
    EXPECT_TRUE(std::ranges::all_of(used, [](bool u) { return u; }));

    EXPECT_FALSE(buildPuppetMesh(rect, {{{0, 0}, {100, 0}}, outer}, {}, 32));       // first contour too short
    EXPECT_FALSE(buildPuppetMesh(rect, {{{0, 0}, {50, 50}, {100, 100}}}, {}, 32));  // on one line
    EXPECT_TRUE(buildPuppetMesh(rect, {outer, {{0, 0}, {1, 1}}}, {}, 32));          // a short later one is ignored
}

TEST_F(PuppetCaches, MeshesAreSharedPerKeyAndTheSixtyFifthKeyEvictsTheLeastRecent) {
    test::Deformations d;
    d.puppet = puppet({pin({0.5, 0.5}, {0.5, 0.5})});
    std::vector<std::shared_ptr<test::DeformedLayer>> layers;
    // The layers share bounds and puppet, so only their ids make the keys differ.
    for (int i = 0; i < 65; ++i)
        layers.push_back(
            std::make_shared<test::DeformedLayer>(QRectF(0, 0, 40, 40), QImage(), d, "layer" + std::to_string(i)));
    PuppetMeshCache& cache = PuppetMeshCache::instance();
    const PuppetMeshPtr first = cache.meshFor(*layers[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.meshFor(*layers[0]), first);
    for (int i = 1; i < 64; ++i) static_cast<void>(cache.meshFor(*layers[std::size_t(i)]));
    static_cast<void>(cache.meshFor(*layers[0]));  // the first is the most recent now
    // This is the sixty-fifth key. Layer0 was touched just before, so layer1 is now the oldest and
    // has to go.
    static_cast<void>(cache.meshFor(*layers[64]));
    EXPECT_EQ(cache.size(), 64u);
    // Asked for before layer1 is rebuilt, which pushes out another entry; this lookup keeps layer0
    // recent enough to survive that.
    EXPECT_EQ(cache.meshFor(*layers[0]), first);
    EXPECT_NE(cache.meshFor(*layers[1])->serial, 0u);  // rebuilt: layer1 had been evicted
    cache.invalidateLayer("layer1");
    cache.invalidateLayer("layer");  // a prefix of other ids, but not an id: nothing else goes
    // Matching the bare text "layer" as a key prefix would have dropped this mesh as well.
    EXPECT_EQ(cache.meshFor(*layers[0]), first);
}

TEST(Arap, RigidTranslationDistortOnlyStepOneAndAWarmStartOfTheWrongLength) {
    const auto mesh = pinnedSquareMesh();
    ASSERT_TRUE(mesh);
    // The mesh was built with vertices at these two points, so the nearest vertices lie on them
    // and their rest coordinates can be written out below.
    const int a = mesh->nearestVertex({20, 20}), b = mesh->nearestVertex({80, 70});
    const auto system = buildArapSystem(mesh->positions, mesh->indices, {a, b});
    ASSERT_TRUE(system);
    // Without pins nothing holds the mesh in place, and with every vertex pinned nothing is left
    // to solve; neither gives a system.
    EXPECT_FALSE(buildArapSystem(mesh->positions, mesh->indices, {}));
    std::vector<int> all(mesh->vertexCount());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_FALSE(buildArapSystem(mesh->positions, mesh->indices, all));

    // Both pins move by (7, -3), so every vertex must follow by the same amount. The last two
    // constraints name vertices outside the mesh and must be ignored rather than used as indices.
    const std::vector<ArapConstraint> moved{{a, 20 + 7, 20 - 3}, {b, 80 + 7, 70 - 3}, {-5, 0, 0}, {1 << 30, 0, 0}};
    // The system was built from the pinned vertices alone, not from where they are dragged, so it
    // serves all the solves in this test.
    const ArapSolution rigid = solveArap(*system, moved, PuppetMode::rigid);
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        EXPECT_NEAR(rigid.positions[i * 2], mesh->positions[i * 2] + 7, 0.05);
        EXPECT_NEAR(rigid.positions[i * 2 + 1], mesh->positions[i * 2 + 1] - 3, 0.05);
    }

    const std::vector<ArapConstraint> bent{{a, 10, 40}, {b, 90, 50}};
    const ArapSolution distort = solveArap(*system, bent, PuppetMode::distort);
    const ArapSolution normal = solveArap(*system, bent, PuppetMode::normal);
    EXPECT_GT(normal.iterations, distort.iterations);  // the second stage ran only for normal
    // Three values cannot match the mesh. Had they been used, their size of 1e6 would show in the
    // result, which must equal the cold solve exactly.
    const std::vector<float> wrong(3, 1e6f);
    const ArapSolution ignored = solveArap(*system, bent, PuppetMode::distort, &wrong);
    EXPECT_EQ(ignored.positions, distort.positions);
    // Starting from the finished solution may not take more iterations than starting cold.
    const ArapSolution warm = solveArap(*system, bent, PuppetMode::distort, &distort.positions);
    EXPECT_LE(warm.iterations, distort.iterations);
}

// Two systems of one matrix solved side by side take the very steps each takes alone, also when
// one settles long before the other.
TEST(Arap, APairOfSolvesEqualsTwoSingleOnes) {
    const auto mesh = pinnedSquareMesh();
    ASSERT_TRUE(mesh);
    const auto system =
        buildArapSystem(mesh->positions, mesh->indices, {mesh->nearestVertex({20, 20}), mesh->nearestVertex({80, 70})});
    ASSERT_TRUE(system);
    const SparseMatrix& a = system->step2Matrix;
    // The right-hand sides are unlike on purpose, one full of sines and one with a single nonzero
    // entry, and the starts differ too, so the two solves need different numbers of steps.
    std::vector<double> b0(std::size_t(a.rows)), b1(std::size_t(a.rows), 0.0);
    for (std::size_t i = 0; i < b0.size(); ++i) b0[i] = std::sin(double(i)) * 3;
    b1[3] = 1;
    // The solver writes its result over the start vector, so each start is copied before any solve
    // runs.
    std::vector<double> x0(std::size_t(a.cols), 0.0), x1(std::size_t(a.cols), 0.5), single0 = x0, single1 = x1;
    const SolveReport alone0 = solveNormalEquations(a, system->step2Normal, b0, single0);
    const SolveReport alone1 = solveNormalEquations(a, system->step2Normal, b1, single1);
    const auto [paired0, paired1] = solveNormalEquationsPair(a, system->step2Normal, b0, x0, b1, x1);
    // Without this, the case of one system settling before the other would go untested.
    EXPECT_NE(alone0.iterations, alone1.iterations);
    EXPECT_EQ(paired0.iterations, alone0.iterations);
    EXPECT_EQ(paired1.iterations, alone1.iterations);
    // Compared without tolerance: solving in a pair must do the same arithmetic in the same order
    // as solving alone.
    EXPECT_EQ(x0, single0);
    EXPECT_EQ(x1, single1);
}

// The substitution meets the normal equations to rounding, where conjugate gradients stop at a
// relative residual of 1e-4; a system one pin cannot hold fixed gets no factor and still solves.
TEST(Arap, FactoredStagesSolveTheNormalEquationsAndASingularOneIterates) {
    const auto mesh = pinnedSquareMesh();
    ASSERT_TRUE(mesh);
    const int a = mesh->nearestVertex({20, 20}), b = mesh->nearestVertex({80, 70});
    const auto system = buildArapSystem(mesh->positions, mesh->indices, {a, b});
    ASSERT_TRUE(system && system->step1Factor && system->step2Factor);
    EXPECT_GT(system->factorBytes(), 0);
    // Runs the same checks on the matrices and factors of both steps.
    for (const auto& [matrix, normal, factor] :
         {std::tuple{&system->step1Matrix, &system->step1Normal, system->step1Factor.get()},
          std::tuple{&system->step2Matrix, &system->step2Normal, system->step2Factor.get()}}) {
        std::vector<double> rhs(std::size_t(matrix->rows));
        for (std::size_t i = 0; i < rhs.size(); ++i) rhs[i] = std::sin(double(i)) * 3;
        std::vector<double> direct, iterated(std::size_t(matrix->cols), 0.0), g(iterated.size(), 0.0), product;
        ASSERT_TRUE(factor->solve(*matrix, rhs, direct));
        static_cast<void>(solveNormalEquations(*matrix, *normal, rhs, iterated));
        // For a matrix A and right-hand side b, g becomes A transposed times b and product becomes
        // A transposed times A times the direct solution. The two agree when the normal equations
        // hold.
        matrix->multiplyTransposed(rhs, g);
        normal->multiply(direct, product);
        double residual = 0, scale = 0, apart = 0, size = 0;
        for (std::size_t i = 0; i < g.size(); ++i) {
            residual = std::max(residual, std::abs(product[i] - g[i]));
            scale = std::max(scale, std::abs(g[i]));
            apart = std::max(apart, std::abs(direct[i] - iterated[i]));
            size = std::max(size, std::abs(direct[i]));
        }
        // Both bounds are relative to the largest entry, so the scale of the matrix does not
        // matter. The second is much looser because the iterated solution is itself only
        // approximate.
        EXPECT_LT(residual, 1e-10 * scale);
        EXPECT_LT(apart, 1e-2 * size);
    }

    const auto onePin = buildArapSystem(mesh->positions, mesh->indices, {a});
    ASSERT_TRUE(onePin);
    EXPECT_FALSE(onePin->step1Factor);  // rotation and scale about the pin stay free
    const ArapSolution solved = solveArap(*onePin, {{a, 25, 25}}, PuppetMode::rigid);
    EXPECT_GT(solved.iterations, 13);
    EXPECT_TRUE(std::ranges::all_of(solved.positions, [](float v) { return std::isfinite(v); }));
}

TEST(PuppetKeyedLru, TheByteBudgetLetsTheLeastRecentGoButKeepsTheOneAdded) {
    // Each value is its own size in bytes; the limits are 3 entries and 10 bytes.
    KeyedLru<int> lru(3, 10, [](const int& bytes) { return std::int64_t(bytes); });
    lru.insert("a", 4);
    lru.insert("b", 4);
    ASSERT_TRUE(lru.find("a"));  // b is the least recent now
    // Makes 12 bytes with three entries, so it is the byte limit that pushes one out. The lookup
    // of a counted as a use, so b goes and 8 bytes remain.
    lru.insert("c", 4);
    EXPECT_FALSE(lru.find("b"));
    EXPECT_EQ(lru.bytes(), 8);
    // Exceeds the budget by itself. The others are dropped, yet the new entry stays, so a caller
    // can rely on finding what it has just inserted.
    lru.insert("d", 30);
    EXPECT_EQ(lru.size(), 1u);
    EXPECT_TRUE(lru.find("d"));
    lru.eraseKeysStartingWith("d");
    // Erasing must give the bytes back, or the budget would shrink for good.
    EXPECT_EQ(lru.bytes(), 0);
}

TEST_F(PuppetCaches, SolutionsAreReusedPerDragAndModeChangesSolveAgain) {
    test::Deformations d;
    d.puppet = puppet({pin({0.2, 0.2}, {0.1, 0.2}), pin({0.8, 0.8}, {0.8, 0.8})});
    const test::DeformedLayer layer(QRectF(0, 0, 100, 100), QImage(), d);
    const PuppetMeshPtr mesh = PuppetMeshCache::instance().meshFor(layer);
    ASSERT_TRUE(mesh);
    PuppetSolutionCache& cache = PuppetSolutionCache::instance();
    // The count is compared as a difference, so solves from earlier tests do not matter.
    const std::int64_t before = cache.solveCount();
    // Must come before the first read, which would otherwise get rest positions while the system
    // is still being made.
    test::settlePuppetSolve(layer);
    const auto first = deformedMeshPositions(layer, *mesh, layer.bounds());
    EXPECT_EQ(deformedMeshPositions(layer, *mesh, layer.bounds()), first);
    // The wait and both reads together cost one solve: the second read has the same pins and mode
    // and finds the first one's result.
    EXPECT_EQ(cache.solveCount(), before + 1);
    EXPECT_GT(cache.factorBytes(), 0);  // the entry's system is factored, and counted against the budget
    test::Deformations normal = d;
    normal.puppet->mode = PuppetMode::normal;
    const test::DeformedLayer normalLayer(QRectF(0, 0, 100, 100), QImage(), normal);
    test::settlePuppetSolve(normalLayer);  // the same entry: nothing to wait for
    static_cast<void>(deformedMeshPositions(normalLayer, *mesh, layer.bounds()));
    // The mode is not part of what identifies an entry. Changing it keeps the factored system and
    // repeats only the solve.
    EXPECT_EQ(cache.solveCount(), before + 2);
    EXPECT_EQ(cache.size(), 1u);  // the same entry, solved again
}

TEST_F(PuppetCaches, PinsAtRestLeaveTheBodyToTheWarpAndTheEnvelopeIsTheMeshGrownByOne) {
    test::Deformations d;
    d.puppet = puppet({pin({0.5, 0.5}, {0.5, 0.5})});
    const test::DeformedLayer layer(QRectF(10, 20, 100, 200), QImage(), d);
    QImage target = test::blankImage(8, 8);
    Canvas canvas(target);
    // False tells the caller that nothing was drawn here and that it must paint the body the
    // ordinary way.
    EXPECT_FALSE(PuppetRenderer::paintBody(canvas, layer, [](Canvas&) {}));
    const std::optional<QRectF> envelope = puppetDeformedEnvelope(layer);
    ASSERT_TRUE(envelope);
    // The layer spans 10 to 110 across and 20 to 220 down; one unit more on each side gives 9, 19,
    // 111 and 221.
    EXPECT_NEAR(envelope->left(), 9, 1e-4);
    EXPECT_NEAR(envelope->top(), 19, 1e-4);
    EXPECT_NEAR(envelope->right(), 111, 1e-4);
    EXPECT_NEAR(envelope->bottom(), 221, 1e-4);
}

TEST_F(PuppetCaches, ADraggedPinMovesThePaintedBodyAndDepthsDrawInOrder) {
    test::Deformations d;
    // The second pin goes from 10 + 0.8 * 60 = 58 to 10 + 1.1 * 60 = 76, beyond the layer's right
    // edge. The body is stretched after it, which the pixel at 80 shows.
    d.puppet = puppet({pin({0.2, 0.5}, {0.2, 0.5}, 0), pin({0.8, 0.5}, {1.1, 0.5}, 2)});
    const test::DeformedLayer layer(QRectF(10, 10, 60, 40), QImage(), d);
    QImage drawn = test::blankImage(120, 60);
    Canvas canvas(drawn);
    // Without this the body would be painted from rest positions and the pixel past the edge would
    // stay empty.
    test::settlePuppetSolve(layer);
    ASSERT_TRUE(PuppetRenderer::paintBody(canvas, layer, [&](Canvas& c) { layer.paintBody(c); }));
    EXPECT_GT(drawn.pixelColor(20, 30).alpha(), 200);
    EXPECT_GT(drawn.pixelColor(80, 30).alpha(), 200);  // past the bounds' right edge (70)
    const PuppetMeshPtr mesh = PuppetMeshCache::instance().meshFor(layer);
    const auto runs = PuppetRenderer::indexRunsByDepth(*layer.puppet(), *mesh, layer.bounds());
    ASSERT_EQ(runs.size(), 2u);
    // Splitting by depth may neither lose nor repeat indices: the runs together are as long as the
    // mesh's own list.
    EXPECT_EQ(runs[0].size() + runs[1].size(), mesh->indices.size());
    test::Deformations same = d;
    // With equal depths there is nothing to put in order, so one run is enough.
    same.puppet->pins[1].depth = 0;
    EXPECT_EQ(PuppetRenderer::indexRunsByDepth(*same.puppet, *mesh, layer.bounds()).size(), 1u);
}

// Makes the cache's systems wherever the test says: queued until run.
class HeldBuilds {
  public:
    // The executor keeps a pointer to this object, so the object must stay where it is until the
    // destructor removes the executor.
    HeldBuilds() {
        PuppetSolutionCache::instance().setExecutorForTesting(
            [this](std::function<void()> job) { _jobs.push_back(std::move(job)); });
    }
    // Without the reset, the shared cache would later call into a destroyed object.
    ~HeldBuilds() { PuppetSolutionCache::instance().setExecutorForTesting({}); }
    std::size_t queued() const { return _jobs.size(); }
    // Runs the queued jobs on a thread of their own and waits until their systems have landed.
    void runElsewhereAndLand(std::size_t landings) {
        std::size_t landed = 0;
        // Listening starts before the jobs run, so no landing is missed, and the subscription
        // lives until the function returns.
        const Subscription counting = PuppetSolutionCache::instance().addListener([&landed] { ++landed; });
        // Takes the queue and leaves it empty, so jobs added later wait for the next call.
        std::thread worker([jobs = std::exchange(_jobs, {})] {
            for (const auto& job : jobs) job();
        });
        // The work is finished here, but a system lands only when this thread's event loop runs,
        // hence the loop below.
        worker.join();
        QEventLoop loop;
        // The number of turns is bounded, so a landing that never comes fails the check instead of
        // hanging the test.
        for (int turn = 0; turn < 1000 && landed < landings; ++turn) loop.processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(landed, landings);
    }

  private:
    std::vector<std::function<void()>> _jobs;
};

// The solve of the pinned square as it runs on one thread: system, factors and substitution at once.
std::vector<float> solvedInPlace(const PuppetMesh& mesh, const std::vector<ArapConstraint>& pins) {
    std::vector<int> pinned;
    for (const ArapConstraint& c : pins) pinned.push_back(c.vertex);
    const auto system = buildArapSystem(mesh.positions, mesh.indices, pinned);
    // An empty result means that no system could be built, and it cannot equal the positions of a
    // real mesh.
    return system ? solveArap(*system, pins, PuppetMode::rigid).positions : std::vector<float>();
}

// Returns the positions unchanged, so the results below come from the pins alone.
const PuppetSolutionCache::WarpFunction kNoWarp = [](const std::vector<float>& positions) { return positions; };

TEST_F(PuppetCaches, ANewPinLayoutIsFactoredOffTheCallingThreadAndSettlesOnTheSolveInPlace) {
    const auto mesh = pinnedSquareMesh();
    ASSERT_TRUE(mesh);
    const QRectF bounds(0, 0, 100, 100);
    const int a = mesh->nearestVertex({20, 20}), b = mesh->nearestVertex({80, 70});
    PuppetSolutionCache& cache = PuppetSolutionCache::instance();
    // Has to exist before the first request, or the build would go to the cache's usual executor.
    HeldBuilds builds;
    const PuppetSpec onePin = puppet({pin({0.2, 0.2}, {0.1, 0.2})});
    // Nothing solved yet: the rest positions meanwhile, and the system waits for its job.
    EXPECT_EQ(cache.positionsFor(kNoWarp, bounds, "L", *mesh, onePin, nullptr), mesh->positions);
    EXPECT_EQ(builds.queued(), 1u);
    // The job is only queued, so there is no factor to count yet.
    EXPECT_EQ(cache.factorBytes(), 0);
    builds.runElsewhereAndLand(1);
    // The landing only delivers the system; asking again is what solves with it.
    const std::vector<float> shown = cache.positionsFor(kNoWarp, bounds, "L", *mesh, onePin, nullptr);
    EXPECT_NE(shown, mesh->positions);

    // A second pin: what the layer showed stays until the new system lands, then the drag settles
    // on exactly the positions of the solve made in place.
    const PuppetSpec twoPins = puppet({pin({0.2, 0.2}, {0.1, 0.2}), pin({0.8, 0.7}, {0.85, 0.6})});
    const std::int64_t solves = cache.solveCount();
    EXPECT_EQ(cache.positionsFor(kNoWarp, bounds, "L", *mesh, twoPins, nullptr), shown);
    // Showing the old positions costs no solve.
    EXPECT_EQ(cache.solveCount(), solves);
    builds.runElsewhereAndLand(1);
    // The constraints are the pin positions times the 100-unit bounds: (0.1, 0.2) gives (10, 20)
    // and (0.85, 0.6) gives (85, 60). The comparison is exact, so nothing of the earlier one-pin
    // result may remain.
    EXPECT_EQ(cache.positionsFor(kNoWarp, bounds, "L", *mesh, twoPins, nullptr),
              solvedInPlace(*mesh, {{a, 10, 20}, {b, 85, 60}}));
    // Checked with two pins, because a one-pin system gets no factor for its first step.
    EXPECT_GT(cache.factorBytes(), 0);
}

TEST_F(PuppetCaches, ASystemForALayoutLeftBeforeItLandsIsDroppedUnlessAFlattenAwaitsIt) {
    const auto mesh = pinnedSquareMesh();
    ASSERT_TRUE(mesh);
    const QRectF bounds(0, 0, 100, 100);
    PuppetSolutionCache& cache = PuppetSolutionCache::instance();
    HeldBuilds builds;
    const PuppetSpec first = puppet({pin({0.2, 0.2}, {0.1, 0.2}), pin({0.8, 0.7}, {0.8, 0.7})});
    const PuppetSpec second =
        puppet({pin({0.2, 0.2}, {0.1, 0.2}), pin({0.8, 0.7}, {0.8, 0.7}), pin({0.5, 0.5}, {0.5, 0.5})});
    static_cast<void>(cache.positionsFor(kNoWarp, bounds, "L", *mesh, first, nullptr));
    // The same layer asks for another layout while the first is still being built, and that
    // abandons the first.
    static_cast<void>(cache.positionsFor(kNoWarp, bounds, "L", *mesh, second, nullptr));
    EXPECT_EQ(cache.size(), 1u);  // the first layout's entry went with its build
    // The job of the abandoned layout is still in the queue and is run as well, but only one
    // system may land.
    builds.runElsewhereAndLand(1);
    const std::int64_t secondBytes = cache.factorBytes();
    EXPECT_GT(secondBytes, 0);

    // A flatten awaiting a layout keeps its build through the layer's next layout.
    const PuppetSpec third = puppet({pin({0.2, 0.2}, {0.3, 0.2}), pin({0.5, 0.5}, {0.5, 0.5})});
    bool solvable = false;
    // The coroutine takes what it needs as parameters, not captures: the lambda object is gone
    // after this statement, while parameters live in the coroutine's frame. The flag is held by
    // reference and so must outlive the task.
    Task<void> awaiting = [](Task<void> wait, bool& done) -> Task<void> {
        co_await std::move(wait);
        done = true;
    }(cache.whenSolvable(kNoWarp, bounds, "L", *mesh, first, nullptr), solvable);
    static_cast<void>(cache.positionsFor(kNoWarp, bounds, "L", *mesh, third, nullptr));
    // One build is for the awaited first layout and one for the third, which did not displace it.
    EXPECT_EQ(builds.queued(), 2u);
    builds.runElsewhereAndLand(2);
    test::settle(awaiting);
    EXPECT_TRUE(solvable);
    // The second layout had already landed, so its entry stays beside the first and third. Moving
    // on drops only a layout that is still being built and that nobody awaits.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_GT(cache.factorBytes(), secondBytes);
    cache.invalidateLayer("L");
    // Invalidating by layer id removes all three layouts, and their factors leave the byte count
    // with them.
    EXPECT_EQ(cache.factorBytes(), 0);
}

}  // namespace
}  // namespace vd

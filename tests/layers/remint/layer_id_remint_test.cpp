// Layer id remint over raw project JSON: which maps are layers, which strings are references,
// and the role tables keyed by layer.
#include "layers/remint/layer_id_remint.h"
#include "core/json/layer_read_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The count lives behind a shared pointer because std::function may be copied, and copies must go
// on with one sequence instead of repeating ids.
std::function<std::string()> counter() {
    auto next = std::make_shared<int>(0);
    return [next] { return "new" + std::to_string(++*next); };
}

TEST(LayerIdRemint, RemintsNodesAndEffectsKeepsElementRefsAndFollowsReferences) {
    // The id "a" stands on two layers and also inside an element, and "g" also appears as plain
    // text, so the result shows which places are told apart.
    Json layers = Json::parse(R"([
      {"type":"group","id":"g","children":[
        {"type":"image","id":"a","element":{"id":"a","rev":3},
         "effects":[{"type":"dropShadow","id":"fx1"}]}],
       "spatial":{"planes":[{"layerId":"a"},{"layerId":"ghost"}]}},
      {"type":"text","id":"a","sourceId":"g","note":"g"}
    ])");
    Json studio = Json::parse(R"({"roles":{"a":"logo","x":"title"}})");
    Json templ = Json::parse(R"({"roles":["a"]})");
    const RemintMap map = remintLayerIds(layers, &studio, &templ, counter());
    // Numbers follow the walk: the group, its child, then that child's effect. The second "a"
    // reuses new2 rather than taking a new4.
    EXPECT_EQ(map, (RemintMap{{"g", "new1"}, {"a", "new2"}, {"fx1", "new3"}}));
    // The element keeps its id, "ghost" names no layer here, and "note" is no reference although
    // its text equals an id.
    const Json expected = Json::parse(R"([
      {"type":"group","id":"new1","children":[
        {"type":"image","id":"new2","element":{"id":"a","rev":3},
         "effects":[{"type":"dropShadow","id":"new3"}]}],
       "spatial":{"planes":[{"layerId":"new2"},{"layerId":"ghost"}]}},
      {"type":"text","id":"new2","sourceId":"new1","note":"g"}
    ])");
    EXPECT_EQ(layers, expected);
    // Keys that match a reminted layer are renamed with their value kept; "x" is unknown and
    // stays.
    EXPECT_EQ(studio.dump(), R"({"roles":{"new2":"logo","x":"title"}})");
    // A roles list is not a table keyed by layer, so its "a" is left alone.
    EXPECT_EQ(templ.dump(), R"({"roles":["a"]})");
}

TEST(LayerIdRemint, EmptyListsChangeNothingAndRunawayNestingIsRefused) {
    Json empty = Json::array();
    EXPECT_TRUE(remintLayerIds(empty, nullptr, nullptr, counter()).empty());
    EXPECT_EQ(empty, Json::array());
    // Real generator: identifiers are fresh and distinct.
    Json two = Json::parse(R"([{"type":"image","id":"x"},{"type":"image","id":"y"}])");
    const RemintMap map = remintLayerIds(two);
    EXPECT_NE(map.at("x"), map.at("y"));
    EXPECT_NE(map.at("x"), "x");

    Json deep = Json::array();
    // The pointer steps into the array just added. It stays valid because the parent is not
    // changed again.
    Json* at = &deep;
    for (int i = 0; i < kMaxLayerJsonDepth + 10; ++i) {
        at->push_back(Json::array());
        at = &(*at)[0];
    }
    // Ten levels past the limit must end in an error, not in ever deeper recursion.
    EXPECT_THROW(remintLayerIds(deep, nullptr, nullptr, counter()), LayerStateError);
}

}  // namespace
}  // namespace vd

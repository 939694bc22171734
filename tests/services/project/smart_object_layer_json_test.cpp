// The smart object layer's JSON: its content, smart filter entries, maps, displacement and mesh.
#include "services/project/smart_object_layer_json.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "services/project/layer_codec.h"
#include "services/project/smart_filter_maps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// sha1("map-picture")
constexpr const char* kMapDigest = "95ba93f3d1211e49c8711b9f6aaa56214a789bc2";

// The map is moved into the closure, so the loader owns its assets and can outlive the caller's
// copy. A reference that is not in the map gives nullopt, the same answer as a missing archive
// entry.
AssetLoader loaderOf(LayerAssets assets) {
    return [assets = std::move(assets)](const std::string& reference) -> std::optional<QByteArray> {
        const auto it = assets.find(reference);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    };
}

// The argument is raw JSON text spliced in before the closing brace, so it must be empty or begin
// with a comma; anything else makes the parse throw.
Json smartObject(const std::string& own) {
    return Json::parse(R"({"id":"S1","name":"Smart","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],)"
                       R"("bounds":[0,0,120,80],"type":"smartObject")" +
                       own + "}");
}

// Unchecked cast, valid only when the JSON type was "smartObject". The reference lives as long as
// the layer, so the tests keep the LayerPtr in a variable while they use the fields.
const SmartObjectFields& fieldsOf(const LayerPtr& layer) {
    return static_cast<const SmartObjectLayer&>(*layer).fields();
}

TEST(SmartObjectLayerJson, WrittenFormReadsBackIdenticalWithItsEntries) {
    // The text is already in the exact form the writer produces. Of the filter entries, f1 carries
    // "enabled":false while f2 has no such member and must come back without one, so the enabled
    // state is not spelled out. The third entry has a kind the reader does not know, with nested
    // and null members that must survive unchanged.
    const std::string text =
        R"({"id":"S1","name":"Smart","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
        R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
        R"("bounds":[0.0,0.0,120.0,80.0],"pivotX":0.5,"pivotY":0.5,"type":"smartObject","sourceId":"src",)"
        R"("contentW":240.0,"contentH":160.0,"contentVersion":3,"fit":"contain","linkedPageId":"p2",)"
        R"("smartFilters":[{"id":"f1","kind":"adjust","enabled":false,"adjustmentKind":"exposure",)"
        R"("adjustments":{"exposure":0.5}},{"id":"f2","kind":"autoTone","mode":"color"},)"
        R"({"id":"f3","kind":"future","zeta":[1,{"b":2}],"alpha":null,"values":{"map":")" +
        std::string(kMapDigest) +
        R"("}}],"originFileName":"card.png","placedId":"pl",)"
        R"("content":[{"id":"C1","name":"Dim","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
        R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
        R"("bounds":[0.0,0.0,10.0,10.0],"pivotX":0.5,"pivotY":0.5,"type":"spotlight","shapeType":"ellipse",)"
        R"("darkness":0.6,"feather":24.0,"overlayColor":4278190080}],)"
        R"("displacement":{"assetRef":"assets/S1_displace.png","rect":[0.0,0.0,120.0,80.0],"strength":6.0},)"
        R"("surfaceMesh":{"cols":1,"rows":1,"points":[0.0,0.0,120.0,0.0,0.0,80.0,120.0,80.0]}})";
    // The archive holds one picture for the displacement and one for the filter map. The map's
    // file name is built from the digest that f3 mentions in its values, which is how the entry
    // and its picture are tied together.
    const LayerAssets archive{{"assets/S1_displace.png", QByteArray("disp")},
                              {"assets/filtermap_" + std::string(kMapDigest) + ".png", QByteArray("map-picture")}};
    const LayerPtr layer = layerFromJson(Json::parse(text), loaderOf(archive));
    const SmartObjectFields& f = fieldsOf(layer);
    ASSERT_EQ(f.smartFilters.size(), 3u);
    EXPECT_EQ(f.smartFilters[0].kind, SmartFilterKind::adjust);
    EXPECT_FALSE(f.smartFilters[0].enabled);
    // An unrecognized kind is not an error and does not drop the entry; it is marked unknown and
    // its JSON is carried along for writing.
    EXPECT_EQ(f.smartFilters[2].kind, SmartFilterKind::unknown);
    const LayerJson written = layerToJson(*layer);
    EXPECT_EQ(written.json.dump(), Json::parse(text).dump());
    // The unknown entry's map picture is written back although no map store holds it.
    EXPECT_EQ(written.assets.size(), 2u);
    EXPECT_EQ(written.assets.at("assets/filtermap_" + std::string(kMapDigest) + ".png"), QByteArray("map-picture"));
    // Loads from the written assets instead of the original archive, so the output has to be
    // complete on its own: a picture left out by the writer would be missing here.
    EXPECT_TRUE(layerFromJson(written.json, loaderOf(written.assets))->equals(*layer));
}

TEST(SmartObjectLayerJson, DefaultsAndThePlacementsAMeshReplaces) {
    // Each member is absent or unusable in its own way. No sourceId falls back to the layer id
    // "S1", no content size falls back to the 120 by 80 bounds, the unknown fit "tile" becomes
    // cover, the empty page id counts as unset, and an object where the filter array belongs gives
    // an empty list.
    const LayerPtr plain = layerFromJson(
        smartObject(
            R"(,"linkedPageId":"","fit":"tile","smartFilters":{"id":"x"},"distortQuad":[0,0,130,0,120,80,0,80])"),
        loaderOf({}));
    const SmartObjectFields& f = fieldsOf(plain);
    EXPECT_EQ(f.sourceId, "S1");
    EXPECT_EQ(f.source.size, QSizeF(120, 80));
    EXPECT_EQ(f.fit, SmartObjectFit::cover);
    EXPECT_FALSE(f.linkedPageId);
    EXPECT_TRUE(f.smartFilters.empty());
    EXPECT_TRUE(f.distortQuad);
    // Has the same distortQuad as the layer above plus a mesh. The two are exclusive after
    // reading: the mesh stays and the quad is dropped.
    const LayerPtr meshed =
        layerFromJson(smartObject(R"(,"distortQuad":[0,0,130,0,120,80,0,80],"surfaceMesh":{"cols":1,"rows":1,)"
                                  R"("points":[0,0,1,0,0,1,1,1]})"),
                      loaderOf({}));
    EXPECT_TRUE(fieldsOf(meshed).surfaceMesh);
    // A displacement map named outside the archive's assets folder is not looked up.
    const LayerPtr outside =
        layerFromJson(smartObject(R"(,"displacement":{"assetRef":"../d.png","rect":[0,0,1,1],"strength":1})"),
                      [](const std::string&) { return std::optional<QByteArray>(QByteArray("d")); });
    // The loader above answers every reference with bytes, so an absent displacement can only come
    // from the reference being refused, not from a failed lookup.
    EXPECT_FALSE(fieldsOf(outside).displacement);
    EXPECT_FALSE(fieldsOf(meshed).distortQuad);
}

// The checker start-up installs: the filter engine's declarations and wire reader.
std::optional<Json> checkWithFilterEngine(const std::string& specId, const Json& values,
                                          const std::function<bool(std::string_view)>& mapHeld) {
    // An id the registry does not declare rejects the entry, which the reader then keeps as
    // unknown.
    const FilterSpec* spec = filterSpecById(specId);
    if (spec == nullptr) return std::nullopt;
    const WireResult result = valuesFromWire(*spec, values, mapHeld);
    // Accepted values are converted back to their wire form, so the caller receives the values as
    // the engine understood them and not the raw input. Any other result means rejection.
    if (const auto* ok = std::get_if<WireOk>(&result)) return valuesToWire(*spec, ok->values);
    return std::nullopt;
}

TEST(SmartObjectLayerJson, DeeplyNestedContentIsWrittenOnceWithEveryEntry) {
    // Smart objects and groups nested in turn, each smart object with a displacement picture: a
    // write that walks a level twice doubles its work per level and never ends at this depth.
    constexpr int kLevels = 30;
    // Starts empty, so the innermost smart object gets an empty content array.
    Json nested = Json::array();
    LayerAssets archive;
    // Builds from the inside out: the pass for level 30 makes the innermost pair, and each later
    // pass wraps the result in a smart object and then in a group, ending with G1 outside. That
    // gives 60 layers and 30 pictures. Walking each of the 30 levels twice would mean about 2^30,
    // or a billion, visits to the innermost one.
    for (int level = kLevels; level > 0; --level) {
        Json layer = smartObject("");
        const std::string id = "S" + std::to_string(level);
        layer["id"] = id;
        // The move leaves nested without a usable value until the end of this pass, where it is
        // assigned again; it must not be read in between.
        layer["content"] = std::move(nested);
        layer["displacement"] =
            Json::parse(R"({"assetRef":"assets/)" + id + R"(_displace.png","rect":[0,0,120,80],"strength":2})");
        archive["assets/" + id + "_displace.png"] = QByteArray::fromStdString(id);
        // Reuses the smart object base for its common members and overrides the type and id, so
        // the group has the same bounds and transform.
        Json group = smartObject("");
        group["type"] = "group";
        group["id"] = "G" + std::to_string(level);
        group["children"] = Json::array();
        group["children"].push_back(std::move(layer));
        nested = Json::array({std::move(group)});
    }
    const LayerPtr outer = layerFromJson(nested[0], loaderOf(archive));
    const LayerJson written = layerToJson(*outer);
    // Compares the whole maps, so a picture that is lost, renamed or added at any depth fails the
    // test.
    EXPECT_EQ(written.assets, archive);
    // The input is a short form without the default members, so the first write cannot be compared
    // with it. Writing, reading and writing again must give the same text instead.
    EXPECT_EQ(written.json.dump(), layerToJson(*layerFromJson(written.json, loaderOf(written.assets))).json.dump());
}

TEST(SmartObjectLayerJson, FilterEntriesCheckTheirValuesAndKeepWhatDoesNot) {
    const AssetLoader none = loaderOf({});
    // Uses the first declared filter, so the registry must not be empty. The id itself is valid;
    // the entry is kept as unknown just because no checker is set.
    const Json declared =
        Json::parse(R"({"id":"f","kind":"filter","specId":")" + filterSpecs().front().id + R"(","values":{}})");
    // Without a checker no filter entry can be trusted: it is kept as read.
    setSmartFilterValuesChecker(nullptr);
    EXPECT_EQ(smartFilterEntryFromJson(declared, none)->kind, SmartFilterKind::unknown);
    // The checker is shared state behind a free function, so it stays in force for the rest of the
    // test until it is cleared at the end.
    setSmartFilterValuesChecker(checkWithFilterEngine);
    // Entries without a usable id are dropped; "enabled" other than false means enabled.
    const std::vector<SmartFilterEntry> entries = smartFiltersFromJson(
        Json::parse(R"([{"kind":"autoTone","mode":"tone"},{"id":"","kind":"autoTone"},7,)"
                    R"({"id":"a","kind":"autoTone","mode":"tone","enabled":0},)"
                    R"({"id":"b","kind":"autoTone","mode":"sepia"},{"id":"c","kind":"adjust","adjustmentKind":"x",)"
                    R"("adjustments":{}}])"),
        none);
    // Six items go in and three come out: the entry without an id, the one with an empty id and
    // the bare 7 are gone. Entry b has an unknown mode and entry c an unknown adjustment kind;
    // both have an id, so they stay as unknown entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, SmartFilterKind::autoTone);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].kind, SmartFilterKind::unknown);
    EXPECT_EQ(entries[2].kind, SmartFilterKind::unknown);

    // A declared filter reads with its values checked; an undeclared parameter keeps it unknown.
    const FilterSpec* checked = nullptr;
    // Looks for the first declared filter that accepts an empty values object, so the test does
    // not depend on a particular filter id.
    for (const FilterSpec& spec : filterSpecs()) {
        const auto entry = smartFilterEntryFromJson(
            Json::object({{"id", "f"}, {"kind", "filter"}, {"specId", spec.id}, {"values", Json::object()}}), none);
        if (entry && entry->kind == SmartFilterKind::filter) {
            checked = &spec;
            // The entry's own JSON must read back as an equal entry, so checking values a second
            // time changes nothing.
            EXPECT_EQ(*smartFilterEntryFromJson(entry->toJson(), none), *entry);
            break;
        }
    }
    // Stops here if no filter accepted empty values, because the pointer is dereferenced below.
    ASSERT_NE(checked, nullptr);
    // Uses an id that was just accepted, so the undeclared "noSuchKnob" is the only reason for the
    // checker to refuse.
    const Json undeclared = Json::object(
        {{"id", "g"}, {"kind", "filter"}, {"specId", checked->id}, {"values", Json::object({{"noSuchKnob", 1}})}});
    const auto kept = smartFilterEntryFromJson(undeclared, none);
    EXPECT_EQ(kept->kind, SmartFilterKind::unknown);
    // The refused entry is written exactly as it was read, with the undeclared value still in it.
    EXPECT_EQ(kept->toJson().dump(), undeclared.dump());
    // Clears the shared checker so that it does not carry over into tests that run later in the
    // same process.
    setSmartFilterValuesChecker(nullptr);
}

}  // namespace
}  // namespace vd

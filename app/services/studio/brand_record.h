// The brand identity worked out for a document, its per-option pictures, and the entries of the
// brand archive: "brand.json" and "brand/options/<id>.png".
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // Json members need the complete type
#include "engine/project_archive/project_archive.h"
#include "services/studio/brand_value_records.h"
#include "services/studio/style_font_role.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct BrandRevision {
    int revision = 0;
    int64_t savedAt = 0;
    Json snapshot = Json::object();
    bool operator==(const BrandRevision& other) const = default;
};

struct BrandRecord {
    std::string id;
    int revision = 0;
    std::string name;
    BrandBriefFacts brief{};
    std::vector<BrandLogoOption> options{};
    std::optional<std::string> selectedOptionId{};
    std::optional<BrandVectorMark> vectorMark{};
    std::optional<BrandLogoSystem> logoSystem{};
    std::vector<BrandColorGroup> colors{};
    std::optional<StyleFontRole> heading{};
    std::optional<Json> voice{};
    std::vector<BrandRevision> revisions{};

    bool operator==(const BrandRecord& other) const = default;

    // The record without its revisions, "schemaVersion" 1 first.
    Json snapshotJson() const;
    // The snapshot with "revisions" appended.
    Json toJson() const;
};

struct BrandRecordState {
    std::optional<BrandRecord> record{};
    std::map<std::string, std::string> optionPictures{};  // logo option id → PNG bytes

    bool operator==(const BrandRecordState& other) const = default;
    static const BrandRecordState& empty();
};

// Nothing without a record; otherwise "brand.json" and one picture entry per option of the record
// that has a picture, in the record's order.
std::optional<std::vector<ArchiveEntry>> encodeBrandArchive(const BrandRecordState& state);

}  // namespace vd

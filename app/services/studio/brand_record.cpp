/*
 * Writes a brand record as JSON and packs it with its option pictures into archive entries.
 * snapshotJson gives the record without its history, toJson adds the revisions to that, and
 * encodeBrandArchive stores the result as brand.json. Keeping revisions out of the snapshot lets
 * it serve as one revision's content without nesting older history inside it.
 */
#include "services/studio/brand_record.h"

#include "services/studio/plain_entry_name.h"

#include <nlohmann/json.hpp>

namespace vd {

Json BrandRecord::snapshotJson() const {
    Json json = Json::object();
    json["schemaVersion"] = 1;
    json["id"] = id;
    json["revision"] = revision;
    json["name"] = name;
    json["brief"] = brief.toJson();
    Json optionList = Json::array();
    for (const BrandLogoOption& option : options) optionList.push_back(option.toJson());
    json["options"] = std::move(optionList);
    if (selectedOptionId) json["selectedOptionId"] = *selectedOptionId;
    if (vectorMark) json["vectorMark"] = vectorMark->toJson();
    if (logoSystem) json["logoSystem"] = logoSystem->toJson();
    Json colorList = Json::array();
    for (const BrandColorGroup& group : colors) colorList.push_back(group.toJson());
    json["colors"] = std::move(colorList);
    if (heading) json["heading"] = heading->toJson();
    // Written as null when unset, whereas the other optional members lose their key.
    json["voice"] = voice ? *voice : Json(nullptr);
    return json;
}

Json BrandRecord::toJson() const {
    Json json = snapshotJson();
    Json list = Json::array();
    for (const BrandRevision& saved : revisions) {
        Json entry = Json::object();
        entry["revision"] = saved.revision;
        entry["savedAt"] = saved.savedAt;
        entry["snapshot"] = saved.snapshot;
        list.push_back(std::move(entry));
    }
    json["revisions"] = std::move(list);
    return json;
}

const BrandRecordState& BrandRecordState::empty() {
    // One shared constant that lives until the program ends, so the returned reference can be
    // kept.
    static const BrandRecordState kEmpty;
    return kEmpty;
}

std::optional<std::vector<ArchiveEntry>> encodeBrandArchive(const BrandRecordState& state) {
    if (!state.record) return std::nullopt;
    std::vector<ArchiveEntry> entries;
    // With the replace handler, invalid UTF-8 in a text becomes the replacement character; the
    // default handler would throw and no archive would be made.
    entries.push_back({"brand.json", state.record->toJson().dump(-1, ' ', false, Json::error_handler_t::replace),
                       ArchiveCompression::byContent});
    for (const BrandLogoOption& option : state.record->options) {
        auto picture = state.optionPictures.find(option.id);
        // The id becomes part of the entry's path, so one that isPlainEntryName rejects gets no
        // picture entry. Such an option, like one without a picture, is still listed in
        // brand.json. An id of "a1" gives "brand/options/a1.png".
        if (picture == state.optionPictures.end() || !isPlainEntryName(option.id)) continue;
        entries.push_back({"brand/options/" + option.id + ".png", picture->second, ArchiveCompression::byContent});
    }
    return entries;
}

}  // namespace vd

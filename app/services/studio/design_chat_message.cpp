/*
 * Turns a chat message into JSON, with its role and status as names and its time as ISO 8601 text.
 * The message's toJson calls the name functions, the time's formatter and the toJson of its
 * choices. Members at their default are mostly left out, which keeps the stored conversation
 * short.
 */
#include "services/studio/design_chat_message.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <ctime>

namespace vd {

std::string_view designChatRoleName(DesignChatRole role) {
    // In the order of DesignChatRole, whose value is the unchecked index; the status table below
    // depends on its enum in the same way.
    static constexpr std::array<std::string_view, 3> kNames = {"user", "assistant", "system"};
    return kNames[static_cast<size_t>(role)];
}

std::string_view designChatStatusName(DesignChatStatus status) {
    static constexpr std::array<std::string_view, 5> kNames = {"done", "pending", "streaming", "failed", "cancelled"};
    return kNames[static_cast<size_t>(status)];
}

std::string DesignChatTime::toIso8601() const {
    using namespace std::chrono;
    // Floor, not truncation, keeps the fraction from going negative before 1970: -0.5 s becomes
    // second -1 plus 500000 microseconds.
    const auto seconds = floor<std::chrono::seconds>(instant);
    const auto micros = static_cast<long>((instant - seconds).count());
    const std::time_t whole = system_clock::to_time_t(time_point_cast<system_clock::duration>(seconds));
    std::tm parts{};
    // The _r variants fill the local `parts` instead of a shared static buffer, so calls on
    // several threads do not overwrite each other's result.
    if (utc)
        gmtime_r(&whole, &parts);
    else
        localtime_r(&whole, &parts);
    char text[64];
    // tm counts years from 1900 and months from 0, hence the two additions.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900,
                                     parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    std::string result(text, static_cast<size_t>(length));
    char fraction[32];
    // Whole milliseconds get three digits, anything finer six: 120000 gives ".120", 120456 gives
    // ".120456" and 7 gives ".000007".
    if (micros % 1000 == 0)
        std::snprintf(fraction, sizeof fraction, ".%03ld", micros / 1000);
    else
        std::snprintf(fraction, sizeof fraction, ".%06ld", micros);
    result.append(fraction);
    if (utc) result.push_back('Z');
    return result;
}

Json DesignChatChoice::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["label"] = label;
    if (brandOption) json["brandOption"] = true;
    return json;
}

Json DesignChatMessage::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["role"] = std::string(designChatRoleName(role));
    if (!text.empty()) json["text"] = text;
    json["at"] = at.toIso8601();
    // The test is on the optional, not the value: a member that is set to JSON null is still
    // written as null.
    if (run) json["run"] = *run;
    if (page) json["page"] = *page;
    if (!pages.empty()) json["pages"] = pages;
    // A message without "status" therefore has to be taken as done.
    if (status != DesignChatStatus::done) json["status"] = std::string(designChatStatusName(status));
    if (!thumbs.empty()) json["thumbs"] = thumbs;
    if (!choices.empty()) {
        Json list = Json::array();
        for (const DesignChatChoice& choice : choices) list.push_back(choice.toJson());
        json["choices"] = std::move(list);
    }
    if (ans) json["ans"] = *ans;
    return json;
}

}  // namespace vd

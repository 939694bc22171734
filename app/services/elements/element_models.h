// An element the backend serves by id, as it describes it: its kind, its verified file and the
// file's format, size and animation data. Readers of backend replies never throw: a malformed
// description reads as none.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

enum class ElementKind { image, compound, vector, generator, animated, badge };

std::string_view elementKindName(ElementKind kind);
std::optional<ElementKind> parseElementKind(std::string_view name);

struct ElementBlob {
    std::string url{};
    std::string sha256{};  // 64 lower-case hex digits
    std::int64_t bytes = 0;  // above 0

    bool operator==(const ElementBlob&) const = default;
    Json toJson() const;
    static std::optional<ElementBlob> fromJson(const Json& json);
};

struct ElementAssetInfo {
    std::string id{};
    std::int64_t rev = 1;
    ElementKind kind = ElementKind::image;
    std::string name{};
    ElementBlob asset{};
    std::string format{};  // png, jpeg, tessaryn, json or webp
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool hasAlpha = false;
    std::optional<std::int64_t> frames{};
    std::optional<std::int64_t> durationMs{};

    bool operator==(const ElementAssetInfo&) const = default;
    // "png", "jpg", "tessaryn", "json" or "webp".
    std::string extension() const;
    Json toJson() const;
    static std::optional<ElementAssetInfo> fromJson(const Json& json);
};

class ElementInsertException : public std::runtime_error {
  public:
    // offline, not_found, unsupported_kind or asset_unavailable.
    explicit ElementInsertException(std::string code)
        : std::runtime_error("ElementInsertException(" + code + ")"), _code(std::move(code)) {}
    const std::string& code() const { return _code; }

  private:
    std::string _code;
};

}  // namespace vd

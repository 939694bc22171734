// The link a design keeps to the template it was made from: the template's id, its tokens, which
// layer plays which role and which document colours stand for which colour slot. A project
// archive stores it under "template".
#pragma once

#include "layers/document/document_seams.h"
#include "services/templates/template_tokens.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vd {

enum class ColorSlot { accent, background, contrast, keep };
enum class ColorUsage { surface, ink };
enum class TemplateRole {
    headline,
    subhead,
    body,
    decorPrimary,
    decorSecondary,
    background,
    surface,
    photoPlaceholder,
    logo,
    styledText,
    styledAccent
};

using ColorSlotKey = std::pair<uint32_t, ColorUsage>;
using ColorSlotMap = std::map<ColorSlotKey, ColorSlot>;
using TemplateRoleMap = std::map<std::string, TemplateRole>;

class DesignTemplateMeta : public DocumentTemplateMeta {
  public:
    std::optional<std::string> templateId{};
    TemplateTokens tokens{};
    TemplateRoleMap roles{};
    ColorSlotMap colorSlots{};

    bool equals(const DocumentTemplateMeta& other) const override;
    size_t hash() const override;
    Json toJson() const override;
    // Members of the wrong JSON type throw std::invalid_argument; unknown roles and unreadable
    // colour-slot members are skipped.
    static DesignTemplateMeta fromJson(const Json& json);
};

Json templateRoleMapToJson(const TemplateRoleMap& roles);
TemplateRoleMap templateRoleMapFromJson(const Json& json);
// Keys "#aarrggbb:usage", always eight digits. Reading takes the digits as written, so a key of
// six digits has alpha 0.
Json colorSlotMapToJson(const ColorSlotMap& slots);
ColorSlotMap colorSlotMapFromJson(const Json& json);

}  // namespace vd

// The named top-level groups of an AppIcon design that the studio manages; every other top-level
// layer is a free layer of the design.
#pragma once

#include "layers/document/editor_document_state.h"

#include <array>
#include <memory>
#include <string_view>

namespace vd {

class GroupLayer;

inline constexpr std::array<std::string_view, 8> kAppIconManagedGroupNames{
    "Background", "Foreground", "Background · Dark", "Foreground · Dark", "Monochrome", "Tile", "Border", "Badge"};

bool isAppIconManagedGroup(const EditorLayer& layer);

// The first top-level group layer with exactly this name, or none.
std::shared_ptr<const GroupLayer> findAppIconGroup(const EditorDocumentState& document, std::string_view name);

}  // namespace vd

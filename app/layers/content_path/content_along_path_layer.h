// A layer that repeats one image, its template, along a vector path, optionally stroking the
// path beneath: the template's own body drawn once per copy, the path's stroke beneath them all.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/content_path/content_along_path_layout.h"
#include "core/fill/fill_style.h"

#include <memory>
#include <optional>

namespace vd {

struct ContentAlongPathFields {
    VectorPath path;
    LayerPtr itemTemplate;  // an image layer; its bounds give the item's size
    ContentPathParams params{};
    LayerPtr source{};      // carried and stored only
    LayerPtr sourcePath{};  // a path layer; carried and stored only
    bool showPath = false;
    FillStyle pathStroke = FillStyle(SolidFill{0x66808080u});
    double pathStrokeWidth = 2;

    // Throws std::invalid_argument without a template or for a non-finite number.
    ContentAlongPathFields checked() const;
    bool operator==(const ContentAlongPathFields& other) const;
    size_t hash() const;
};

class ContentAlongPathLayer : public EditorLayerKind<ContentAlongPathLayer> {
  public:
    static constexpr std::string_view kind = "contentAlongPath";
    // The kind the template must be.
    static constexpr std::string_view templateKind = "image";

    // The stored bounds are replaced by the bounds measured from the path and template.
    ContentAlongPathLayer(LayerCommon common, ContentAlongPathFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const ContentAlongPathFields& fields() const { return _fields; }
    // Computed once per value, on first use.
    const ContentPathLayout& layout() const;

    std::shared_ptr<const ContentAlongPathLayer> copyWith(std::optional<ContentAlongPathFields> fields) const;

  private:
    struct Memo;

    // The bounds stay those measured from the path and template, whatever the copy asks.
    LayerPtr withCommon(LayerCommon common) const override;
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    ContentAlongPathFields _fields;
    std::shared_ptr<Memo> _memo;
};

}  // namespace vd

// A studio backdrop resolved against the theme colour, the checkerboard preset and the decoded
// picture: a plain value that paints itself into any rectangle.
#pragma once

#include "framework/async/task.h"
#include "framework/canvas/canvas.h"
#include "core/fill/fill_style.h"
#include "services/studio/appicon_backdrop.h"
#include "services/studio/appicon_enums.h"

#include <QImage>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vd {

struct ResolvedAppIconBackdrop {
    AppIconBackdropKind kind = AppIconBackdropKind::theme;
    FillStyle fill = SolidFill{0xFFFFFFFFu};
    std::optional<QImage> image{};  // none while not decoded, or when decoding failed
    uint32_t themeColor = 0xFF000000u;
    uint32_t checkerLight = 0xFF1A1A21u;
    uint32_t checkerDark = 0xFF121217u;

    // Paints over `rect`; nothing for a rectangle without area.
    void paint(Canvas& canvas, const QRectF& rect) const;
    // Paints as the backdrop would lie on a surface of width / height `aspect` covering `rect`,
    // cut to `rect`. A non-finite or non-positive aspect paints as paint().
    void paintFramedAs(Canvas& canvas, const QRectF& rect, double aspect) const;
    // The paint that fills `rect` for a fill backdrop; the theme colour for the other kinds.
    Paint paintFor(const QRectF& rect) const;

    // Pictures compare by identity (the same decoded image), everything else by value.
    bool operator==(const ResolvedAppIconBackdrop& other) const;
    size_t hash() const;
};

// The surface of `aspect` that covers `rect`, centred on it.
QRectF appIconBackdropFrame(const QRectF& rect, double aspect);
// The centred part of a w x h picture that covers a rectangle of aspect `aspect`; the whole
// picture when either has no area.
QRectF appIconCoverCrop(QSizeF picture, double aspect);

// Where decoded backdrop pictures come from (the process's backdrop picture cache).
class AppIconBackdropImageSource {
  public:
    virtual ~AppIconBackdropImageSource() = default;
    virtual std::optional<QImage> picture(const std::string& path) const = 0;
    virtual bool hasFailed(const std::string& path) const = 0;
    // Decodes in the background and tells its listeners; once at a time per path.
    virtual void requestLoad(const std::string& path) = 0;
    // As requestLoad, but completes once that decode (or the one in flight) is done; at once when
    // there is nothing to decode. By default it only asks and completes at once.
    virtual Task<void> load(std::string path);
};

// Resolves a backdrop choice: the checkerboard preset by id (the dark one for an unknown id),
// and for a picture the decoded image, asking `images` to decode it when it has neither the
// picture nor a failure for the path. Without a source a picture backdrop has no image.
ResolvedAppIconBackdrop resolveAppIconBackdrop(const AppIconBackdrop& backdrop, std::string_view checkerPresetId,
                                               uint32_t themeColor, AppIconBackdropImageSource* images);

}  // namespace vd

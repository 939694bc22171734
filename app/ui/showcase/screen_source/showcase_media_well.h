// The large drop-and-click area holding the picture or screen recording of a device screen (or a
// backdrop photo). Empty it invites a drop or a click; filled it previews the file, names it and
// offers Replace and Remove while the pointer is over it.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/media/showcase_video_poster_cache.h"
#include "ui/showcase/screen_source/showcase_file_drop_well.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vd {

class FittedLabel;
class ProviderContainer;

enum class ShowcaseMediaKind { picture, video };

struct ShowcaseMediaWellOptions {
    ShowcaseMediaKind kind = ShowcaseMediaKind::picture;
    std::optional<std::string> path{};
    std::set<std::string> extensions{};
    std::function<void()> onChoose{};
    std::function<void(const std::string&)> onFile{};
    std::function<void()> onRefused{};
    std::function<void()> onRemove{};
    double aspectRatio = 1.6;
    // The line under an empty well's title, saying what a click does; the kind's own ("or click to
    // choose a file") when none.
    std::optional<QString> clickHint{};
};

class ShowcaseMediaWell : public QWidget {
    Q_OBJECT
  public:
    ShowcaseMediaWell(ProviderContainer& providers, ShowcaseMediaWellOptions options, QWidget* parent = nullptr);

    ShowcaseFileDropWell* dropWell() const { return _drop; }
    QWidget* face() const { return _face; }
    bool hovering() const { return _hovering; }
    // The picture, or the video's first frame, once read; null while it loads or when it cannot be.
    const QImage& preview() const { return _preview; }
    std::optional<int64_t> clipLengthMs() const { return _durationMs; }
    // The chips' boxes in face coordinates (empty when they are not shown).
    QRectF replaceChip() const;
    QRectF removeChip() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class ShowcaseMediaWellFace;
    void paintFace(QPainter& painter);
    void loadPreview();

    ProviderContainer& _providers;
    ShowcaseMediaWellOptions _options;
    TessarynPalette _palette;
    ShowcaseFileDropWell* _drop = nullptr;
    QWidget* _face = nullptr;
    FittedLabel* _name = nullptr;
    bool _hovering = false;
    bool _dragging = false;
    QImage _preview;
    std::optional<int64_t> _durationMs;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd

// The row where the user gives the home screen a picture of their own app icon: the icon as a
// small app tile (drop or click to set it, a cross to remove it) beside the app name field.
#pragma once

#include "core/theme/tessaryn_palette.h"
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

struct ShowcaseIconWellOptions {
    std::optional<std::string> path{};
    std::set<std::string> extensions{};
    std::function<void()> onChoose{};
    std::function<void(const std::string&)> onFile{};
    std::function<void()> onRefused{};
    std::function<void()> onRemove{};
    QWidget* nameField = nullptr;  // taken over by the well
};

class ShowcaseIconWell : public QWidget {
    Q_OBJECT
  public:
    ShowcaseIconWell(ProviderContainer& providers, ShowcaseIconWellOptions options, QWidget* parent = nullptr);

    ShowcaseFileDropWell* dropWell() const { return _drop; }
    QWidget* iconBox() const { return _box; }
    FittedLabel* caption() const { return _caption; }
    bool hovering() const { return _hovering; }
    bool dragging() const { return _dragging; }
    // In icon box coordinates: the face and, while it is shown, the remove dot.
    static QRectF faceRect() { return QRectF(0, 6, 64, 64); }
    QRectF removeDotRect() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class ShowcaseIconWellBox;
    void paintBox(QPainter& painter);

    ShowcaseIconWellOptions _options;
    TessarynPalette _palette;
    ShowcaseFileDropWell* _drop = nullptr;
    QWidget* _box = nullptr;
    FittedLabel* _caption = nullptr;
    QImage _picture;
    bool _hovering = false;
    bool _dragging = false;
};

}  // namespace vd

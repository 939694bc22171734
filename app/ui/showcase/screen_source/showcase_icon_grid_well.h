// The "Your apps" grid: pictures of the user's other apps that the home screen places around the
// Showcase's own icon. Tiles are added by the add tile or by dropping files, reordered by dragging
// one onto another, removed with a cross and named by clicking the text beneath them. The grid keeps
// no Showcase data: every change goes back to its owner.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/timeline/showcase_decoy_names.h"
#include "ui/showcase/screen_source/showcase_file_drop_well.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLineEdit;

namespace vd {

class ProviderContainer;

struct ShowcaseIconGridWellOptions {
    std::vector<std::string> icons{};
    std::map<std::string, std::string> names{};
    std::function<void(const std::string& path, const std::string& name)> onRename{};
    std::set<std::string> extensions{};
    std::function<void()> onAdd{};
    std::function<void(const std::vector<std::string>&)> onChanged{};
    std::function<void()> onRefused{};
};

class ShowcaseIconGridWell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxNameLength = 24;

    ShowcaseIconGridWell(ProviderContainer& providers, ShowcaseIconGridWellOptions options, QWidget* parent = nullptr);

    // A copy of list with the element at from moved to to (clamped into the list after removal).
    static std::vector<std::string> moved(const std::vector<std::string>& list, int from, int to);
    // list followed by each element of more that list does not hold, in the order of more.
    static std::vector<std::string> added(const std::vector<std::string>& list, const std::vector<std::string>& more);
    // floor((width - 30) / 4 - 8), clamped to 36..60.
    static int tileSize(double width);
    static QString tileKey(int index) { return QStringLiteral("showcase-icon-grid-tile-%1").arg(index); }
    static QString nameKey(int index) { return QStringLiteral("showcase-icon-grid-name-%1").arg(index); }
    static QString removeKey(int index) { return QStringLiteral("showcase-icon-grid-remove-%1").arg(index); }

    ShowcaseFileDropWell* dropWell() const { return _drop; }
    std::optional<int> hoveredIndex() const { return _hovered; }
    std::optional<int> dragOverIndex() const { return _dragOver; }
    std::optional<std::string> editingPath() const { return _editing; }
    QLineEdit* nameField() const { return _field; }

    // What the tiles and labels call; public for the drag-and-drop and tests.
    void startEditing(const std::string& path);
    void commitName();
    void dropTile(int from, int onto);
    void removeAt(int index);
    void setHovered(std::optional<int> index);
    void setDragOver(std::optional<int> index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class ShowcaseIconGridTile;
    friend class ShowcaseIconGridAddTile;
    friend class ShowcaseIconGridLabel;
    friend class ShowcaseIconGridRemove;
    void layoutItems();
    std::string shownName(const std::string& path, bool* given) const;

    ProviderContainer& _providers;
    ShowcaseIconGridWellOptions _options;
    TessarynPalette _palette;
    ShowcaseFileDropWell* _drop = nullptr;
    QWidget* _content = nullptr;
    std::vector<QWidget*> _tiles;
    std::vector<QWidget*> _labels;
    std::vector<QImage> _pictures;
    QWidget* _add = nullptr;
    QLineEdit* _field = nullptr;
    bool _fileHover = false;
    std::optional<int> _hovered;
    std::optional<int> _dragOver;
    std::optional<int> _dragging;
    std::optional<std::string> _editing;
};

}  // namespace vd

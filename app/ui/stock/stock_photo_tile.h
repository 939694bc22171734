// One stock photo in the browser: its thumbnail cropped into a rounded square (a spinner while it
// loads, a broken-picture mark when it cannot), a credit strip naming the author and the library,
// a hover border, and a click that picks the photo. The author and library names open their
// pages, but only web addresses. Every text from the backend is drawn as plain text.
#pragma once

#include "services/stock/stock_photo.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace vd {

class BusySpinner;

class StockPhotoTile : public QWidget {
    Q_OBJECT
  public:
    StockPhotoTile(StockPhoto photo, QColor accent, std::function<void(const StockPhoto&)> onPick,
                   QWidget* parent = nullptr);
    ~StockPhotoTile() override;

    const StockPhoto& photo() const { return _photo; }
    bool thumbnailFailed() const { return _failed; }
    bool hasThumbnail() const { return !_thumbnail.isNull(); }
    // "Photo by <author> on <library>", or empty without an author.
    QString creditText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Credit;
    void loadThumbnail();
    Credit layoutCredit() const;

    StockPhoto _photo;
    QColor _accent;
    std::function<void(const StockPhoto&)> _onPick;
    QImage _thumbnail;
    bool _failed = false;
    bool _hovered = false;
    BusySpinner* _spinner = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Whether a link from the backend may be opened: http or https with a host.
bool isWebLink(const std::string& url);

}  // namespace vd

/*
 * Draws one window twice: first into an ordinary picture, then into a paint device whose engine
 * ignores shapes and images and turns text items into records. During the second pass an
 * application-wide event filter follows paint events, so the engine can tell which widget a text
 * belongs to. Filter, device and engine are tied by references and live just for that pass, and
 * the engine appends straight to the result's list of texts.
 */
#include "vireldeck_app/end_to_end/look_sweep/drawn_text_fixture.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>

#include <memory>

namespace vd::test {
namespace {

// Which widget of the window paints now: widgets paint one after another, each in its own paint
// event, so the last paint event seen names the painter of every text until the next.
class PaintingWidget : public QObject {
  public:
    explicit PaintingWidget(QWidget& root) : _root(root) { qApp->installEventFilter(this); }
    ~PaintingWidget() override { qApp->removeEventFilter(this); }
    QWidget* current() const { return _current; }

  protected:
    // Returning false lets the event go on to its receiver, so painting is watched but not
    // changed. Widgets outside the root's own window are ignored and leave the current painter as
    // it was.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && (widget == &_root || _root.isAncestorOf(widget)))
                _current = widget;
        return false;
    }

  private:
    QWidget& _root;
    QPointer<QWidget> _current;
};

// Multiplies the effects from the widget upwards: 0.5 inside a parent at 0.5 gives 0.25. It reads
// an effect's value and not its enabled state, because lookOf has switched effects off by the time
// texts arrive. Null gives 1.
double inheritedOpacity(const QWidget* widget) {
    double opacity = 1.0;
    for (; widget; widget = widget->parentWidget())
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())) opacity *= effect->opacity();
    return opacity;
}

bool enabledAlongTheWay(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (!widget->isEnabled()) return false;
    return true;
}

// Keeps text items and draws nothing else: the pixels come from a plain render.
class TextKeepingEngine : public QPaintEngine {
  public:
    // Claiming every feature keeps QPainter from emulating any, so text arrives in the painter's
    // own coordinates and drawTextItem has to map it.
    TextKeepingEngine(const PaintingWidget& painting, std::vector<DrawnText>& texts)
        : QPaintEngine(QPaintEngine::AllFeatures), _painting(painting), _texts(texts) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        QPainter* painter = this->painter();
        const QString text = item.text();
        if (!painter || text.trimmed().isEmpty()) return;
        const QTransform device = painter->deviceTransform();
        // The point is the left end of the baseline, so the box starts one ascent higher: baseline
        // 20, ascent 12 and descent 3 give a box from 8 to 23.
        QRectF rect = device.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        // The painter's clip is in logical coordinates and needs the same mapping as the text; the
        // system clip below is already in device coordinates, and an empty one means none is set.
        if (painter->hasClipping()) rect &= device.mapRect(painter->clipBoundingRect());
        if (!systemClip().isEmpty()) rect &= QRectF(systemClip().boundingRect());
        // Text clipped to less than a pixel either way, such as a row scrolled out of view, is not
        // recorded.
        if (rect.width() < 1 || rect.height() < 1) return;
        QWidget* widget = _painting.current();
        const QBrush ink = painter->pen().brush();
        DrawnText drawn;
        drawn.text = text;
        drawn.font = item.font();
        drawn.flatInk = ink.style() == Qt::SolidPattern;
        drawn.ink = ink.color();
        // A pen alpha of 0.8, a painter at 0.5 and one effect at 0.5 leave 0.2.
        drawn.ink.setAlphaF(drawn.ink.alphaF() * painter->opacity() * inheritedOpacity(widget));
        drawn.rect = rect;
        drawn.widget = widget;
        drawn.widgetPath = widgetPath(widget);
        drawn.enabled = enabledAlongTheWay(widget);
        _texts.push_back(std::move(drawn));
    }

  private:
    const PaintingWidget& _painting;
    std::vector<DrawnText>& _texts;
};

// Reports the window's size and resolution as its own, so fonts measure as they do on the window.
class TextKeepingDevice : public QPaintDevice {
  public:
    TextKeepingDevice(const QWidget& like, const PaintingWidget& painting, std::vector<DrawnText>& texts)
        : _like(like), _engine(std::make_unique<TextKeepingEngine>(painting, texts)) {}
    ~TextKeepingDevice() override = default;
    QPaintEngine* paintEngine() const override { return _engine.get(); }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return _like.width();
            case PdmHeight: return _like.height();
            case PdmWidthMM: return _like.widthMM();
            case PdmHeightMM: return _like.heightMM();
            case PdmNumColors: return 0;
            case PdmDepth: return 32;
            case PdmDpiX: return _like.logicalDpiX();
            case PdmDpiY: return _like.logicalDpiY();
            case PdmPhysicalDpiX: return _like.physicalDpiX();
            case PdmPhysicalDpiY: return _like.physicalDpiY();
            // A ratio of 1 keeps recorded boxes in the window's logical units, whatever the
            // screen's scale.
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    const QWidget& _like;
    std::unique_ptr<TextKeepingEngine> _engine;
};

}  // namespace

// Stops at the first window it meets, so a dialog's path begins at the dialog and not at its
// owner. Null gives an empty path.
QString widgetPath(const QWidget* widget) {
    QStringList parts;
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        QString part = QString::fromLatin1(widget->metaObject()->className());
        if (!widget->objectName().isEmpty()) part += '#' + widget->objectName();
        parts.prepend(part);
    }
    return parts.join(QStringLiteral(" > "));
}

WindowLook lookOf(QWidget& window) {
    WindowLook look;
    // Grabbed before any effect is paused, so the picture still shows them.
    look.pixels = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Effects paint their widget into a picture of their own, out of the recorder's sight: the
    // texts are kept without them, their opacity applied by hand.
    std::vector<QPointer<QGraphicsEffect>> paused;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (QGraphicsEffect* effect = widget->graphicsEffect(); effect && effect->isEnabled()) {
            effect->setEnabled(false);
            // Only effects that were enabled are remembered, so one already off stays off
            // afterwards.
            paused.emplace_back(effect);
        }
    {
        // Declared before the device, whose engine refers to it, and so destroyed after it; the
        // block's end also removes the event filter.
        PaintingWidget painting(window);
        TextKeepingDevice device(window, painting, look.texts);
        window.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // An effect deleted in the meantime reads as null here and is skipped.
    for (const QPointer<QGraphicsEffect>& effect : paused)
        if (effect) effect->setEnabled(true);
    return look;
}

}  // namespace vd::test

/*
 * Lets a widget fade and shift with the cascade that sits on its nearest enclosing ancestor.
 * joinModeCascade hangs a helper object on the widget; the helper finds the cascade, listens to
 * its changed signal and asks it for the widget's presentation each time. A new presentation goes
 * first to the caller's callback, then into a graphics effect that exists only while the widget is
 * not at rest. The base cascade answers every widget with rest, so motion needs a subclass that
 * overrides presentationOf and emits changed.
 */
#include "ui/widgets/mode_cascade.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>

namespace vd {

namespace {

// Draws its widget faded and shifted down; only installed while the cascade plays, so a member
// at rest has no offscreen layer at all.
class CascadeEffect : public QGraphicsEffect {
  public:
    explicit CascadeEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void setPresentation(const ModeCascade::Presentation& presentation) {
        if (presentation == _presentation) return;
        _presentation = presentation;
        updateBoundingRect();
        update();
    }
    // Covers the resting and the shifted place together: a box 40 high with dy 10 reports 50.
    // Without the union, what is drawn below the box would be clipped.
    QRectF boundingRectFor(const QRectF& rect) const override {
        return rect.united(rect.translated(0, _presentation.dy));
    }

  protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * std::clamp(_presentation.opacity, 0.0, 1.0));
        painter->drawPixmap(QPointF(offset) + QPointF(0, _presentation.dy), pixmap);
        painter->restore();
    }

  private:
    ModeCascade::Presentation _presentation;
};

// The item is its QObject parent, so the member dies with the item and needs no other owner.
class CascadeMember : public QObject {
  public:
    CascadeMember(QWidget* item, std::function<void(const ModeCascade::Presentation&)> onPresentation)
        : QObject(item), _item(item), _onPresentation(std::move(onPresentation)) {
        item->installEventFilter(this);
        rejoin();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Moving an ancestor sends the item no ParentChange, so the cascade is looked up again on
        // Show too.
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) rejoin();
        return false;
    }

  private:
    void rejoin() {
        ModeCascade* cascade = ModeCascade::of(_item);
        if (cascade == _cascade) return;
        if (_cascade) disconnect(_cascade, nullptr, this, nullptr);
        _cascade = cascade;
        if (_cascade) connect(_cascade, &ModeCascade::changed, this, [this] { apply(); });
        apply();
    }

    void apply() {
        const ModeCascade::Presentation presentation =
            _cascade ? _cascade->presentationOf(_item) : ModeCascade::Presentation{};
        // _shown starts at rest, so joining at rest does not call back.
        if (_onPresentation && !(presentation == _shown)) _onPresentation(presentation);
        _shown = presentation;
        if (presentation.atRest()) {
            if (_effect) _item->setGraphicsEffect(nullptr);  // deletes it
            _effect = nullptr;
            return;
        }
        if (!_effect) {
            _effect = new CascadeEffect(_item);
            _item->setGraphicsEffect(_effect);
        }
        _effect->setPresentation(presentation);
    }

    QWidget* _item;
    std::function<void(const ModeCascade::Presentation&)> _onPresentation;
    ModeCascade::Presentation _shown;
    QPointer<ModeCascade> _cascade;
    QPointer<CascadeEffect> _effect;
};

}  // namespace

ModeCascade::ModeCascade(QWidget* anchor) : QObject(anchor), _anchor(anchor) {}

// The search starts at the parent, so a cascade placed on item itself is not found.
ModeCascade* ModeCascade::of(const QWidget* item) {
    for (const QWidget* w = item ? item->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* cascade = w->findChild<ModeCascade*>(QString(), Qt::FindDirectChildrenOnly)) return cascade;
    return nullptr;
}

double ModeCascade::placeOf(const QWidget* item) const {
    if (!_anchor || !item || _anchor->height() <= 0) return 0.0;
    // mapTo needs item to lie inside the anchor. A top at 150 in an anchor 600 high gives 0.25;
    // items scrolled out above or below are held at 0 or 1.
    const double top = item->mapTo(_anchor.data(), QPoint(0, 0)).y();
    return std::clamp(top / double(_anchor->height()), 0.0, 1.0);
}

ModeCascade::Presentation ModeCascade::presentationOf(const QWidget*) const {
    return {};
}

void joinModeCascade(QWidget* item, std::function<void(const ModeCascade::Presentation&)> onPresentation) {
    if (item) new CascadeMember(item, std::move(onPresentation));
}

}  // namespace vd

#include "ui/widgets/tessaryn_notice_host.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_notice_card.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace vd {

namespace {

constexpr int kCardGap = 8;
constexpr int kNoticeShadowMargin = 48;
const BoxShadow kCardShadow{0x40000000u, QPointF(0, 8), 24, 0};

// The column: as tall as its slots; the pointer over it holds the countdown.
class NoticeColumn : public QWidget {
  public:
    NoticeColumn(TessarynNoticeController& controller, QWidget* shadows) : _controller(controller), _shadows(shadows) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void enterEvent(QEnterEvent*) override { _controller.pause(); }
    void leaveEvent(QEvent*) override { _controller.resume(); }
    void moveEvent(QMoveEvent*) override { _shadows->update(); }
    void resizeEvent(QResizeEvent*) override { _shadows->update(); }

  private:
    TessarynNoticeController& _controller;
    QWidget* _shadows;
};

// The cards' shadows, under the column and outside it, never in the pointer's way.
class NoticeShadows : public QWidget {
  public:
    explicit NoticeShadows(std::function<std::vector<std::pair<QRectF, double>>()> cards) : _cards(std::move(cards)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (BackdropBlur::isGrabbing()) return;
        QPainter painter(this);
        for (const auto& [rect, opacity] : _cards()) {
            painter.setOpacity(opacity);
            paintBoxShadows(painter, rect.translated(kNoticeShadowMargin, 0), TessarynNoticeCard::radius, {kCardShadow});
        }
    }

  private:
    std::function<std::vector<std::pair<QRectF, double>>()> _cards;
};

}  // namespace

NoticeColumnPlacement noticeColumnPlacement(double windowWidth, double topInset) {
    const double w = std::min(std::max(0.0, windowWidth - 32), std::clamp(windowWidth, 392.0, 512.0) - 32);
    return {windowWidth / 2 - w / 2, std::max(0.0, topInset) + 12, w};
}

// ---- slot

NoticeSlot::NoticeSlot(TessarynNoticeCard* card, std::function<void()> onGone, std::function<void()> onChanged,
                       QWidget* parent)
    : QWidget(parent), _card(card), _onGone(std::move(onGone)), _onChanged(std::move(onChanged)) {
    setAttribute(Qt::WA_NoSystemBackground);
    card->setParent(this);
    auto* fade = new QGraphicsOpacityEffect(card);
    card->setGraphicsEffect(fade);
    connect(&_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyValue(v.toDouble()); });
    connect(&_anim, &QVariantAnimation::finished, this, [this] {
        if (_leaving && _value <= 0.0) {
            // After the current event: the host may delete this slot.
            QTimer::singleShot(0, this, [this] {
                if (_onGone) _onGone();
            });
        }
    });
    _anim.setDuration(280);
    _anim.setEasingCurve(QEasingCurve::OutCubic);
    _anim.setStartValue(0.0);
    _anim.setEndValue(1.0);
    applyValue(0.0);
    _anim.start();
}

void NoticeSlot::setLeaving() {
    if (_leaving) return;
    _leaving = true;
    _card->setAttribute(Qt::WA_TransparentForMouseEvents);  // a leaving card ignores the pointer
    const double from = _value;
    _anim.stop();
    _anim.setDuration(200);
    _anim.setEasingCurve(QEasingCurve::InCubic);
    // The reverse run of the same curve: from the current value down to 0.
    _anim.setStartValue(from);
    _anim.setEndValue(0.0);
    if (from <= 0.0) {
        applyValue(0.0);
        QTimer::singleShot(0, this, [this] {
            if (_onGone) _onGone();
        });
        return;
    }
    _anim.start();
}

void NoticeSlot::applyValue(double value) {
    _value = std::clamp(value, 0.0, 1.0);
    if (auto* fade = static_cast<QGraphicsOpacityEffect*>(_card->graphicsEffect())) {
        fade->setOpacity(_value);
        fade->setEnabled(_value < 1.0);
    }
    if (_onChanged) _onChanged();
}

int NoticeSlot::slotHeight(int width) const {
    const int card = _card->hasHeightForWidth() ? _card->heightForWidth(width) : _card->sizeHint().height();
    return int(std::ceil(double(card + kCardGap) * std::max(0.0, _value)));
}

void NoticeSlot::layOut(int width) {
    const int card = _card->hasHeightForWidth() ? _card->heightForWidth(width) : _card->sizeHint().height();
    _card->setGeometry(0, int(std::round(-16.0 * (1.0 - _value))), width, card);
}

// ---- host

TessarynNoticeHost::TessarynNoticeHost(OverlayHost& overlay, ProviderContainer& container,
                                       TessarynNoticeController& controller)
    : QObject(&overlay), _overlay(overlay), _container(container), _controller(controller) {
    auto* shadows = new NoticeShadows([this] {
        std::vector<std::pair<QRectF, double>> cards;
        if (!_column) return cards;
        for (const auto& slot : _shown) {
            if (!slot || slot->value() <= 0) continue;
            const QRect card(slot->card()->mapTo(_column, QPoint(0, 0)), slot->card()->size());
            cards.emplace_back(QRectF(card), slot->value());
        }
        return cards;
    });
    _shadows = shadows;
    auto* column = new NoticeColumn(controller, shadows);
    _column = column;
    overlay.insert(shadows, OverlayLayer::notices);
    overlay.insert(column, OverlayLayer::notices);
    watchProvider(*column, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        for (const auto& slot : _shown)
            if (slot) slot->card()->setPalette(palette);
    });
    connect(&overlay, &OverlayHost::resized, this, [this] { place(); });
    _listening = controller.addListener([this] { sync(); });
    controller.attachHost();
    sync();
}

TessarynNoticeHost::~TessarynNoticeHost() {
    _listening.close();
    _controller.detachHost();
    delete _column.data();
    delete _shadows.data();
}

TessarynNoticeCard* TessarynNoticeHost::card(int id) const {
    for (const auto& slot : _shown)
        if (slot && slot->card()->notice().id == id) return slot->card();
    return nullptr;
}

std::vector<int> TessarynNoticeHost::shownIds() const {
    std::vector<int> ids;
    for (const auto& slot : _shown)
        if (slot) ids.push_back(slot->card()->notice().id);
    return ids;
}

void TessarynNoticeHost::sync() {
    if (!_column) return;
    const std::vector<TessarynNotice> listed = _controller.notices();
    std::map<int, std::size_t> position;
    for (std::size_t i = 0; i < listed.size(); ++i) position[listed[i].id] = i;
    std::erase_if(_shown, [](const QPointer<NoticeSlot>& slot) { return !slot; });
    for (const auto& slot : _shown) {
        const int id = slot->card()->notice().id;
        if (const auto found = position.find(id); found != position.end())
            slot->card()->setNotice(listed[found->second]);
        else
            slot->setLeaving();
    }
    std::vector<QPointer<NoticeSlot>> fresh;
    for (const TessarynNotice& notice : listed) {
        const bool known = std::any_of(_shown.begin(), _shown.end(), [&](const QPointer<NoticeSlot>& slot) {
            return slot->card()->notice().id == notice.id;
        });
        if (known) continue;
        auto* card = new TessarynNoticeCard(_container, _controller, notice, nullptr);
        card->setPalette(_palette);
        const int id = notice.id;
        auto* slot = new NoticeSlot(
            card, [this, id] { gone(id); }, [this] { place(); }, _column);
        slot->show();
        fresh.emplace_back(slot);
    }
    _shown.insert(_shown.begin(), fresh.begin(), fresh.end());
    // Stable insertion sort by position in the list; a leaving entry compares equal to every
    // other, so it keeps its place and the listed ones order around it.
    const auto less = [&](const QPointer<NoticeSlot>& a, const QPointer<NoticeSlot>& b) {
        const auto pa = position.find(a->card()->notice().id);
        const auto pb = position.find(b->card()->notice().id);
        if (pa == position.end() || pb == position.end()) return false;
        return pa->second < pb->second;
    };
    for (std::size_t i = 1; i < _shown.size(); ++i)
        for (std::size_t j = i; j > 0 && less(_shown[j], _shown[j - 1]); --j) std::swap(_shown[j], _shown[j - 1]);
    place();
}

void TessarynNoticeHost::gone(int id) {
    std::erase_if(_shown, [id](const QPointer<NoticeSlot>& slot) {
        if (!slot) return true;
        if (slot->card()->notice().id != id || !slot->isLeaving()) return false;
        slot->deleteLater();
        return true;
    });
    // The column may vanish from under a pointer that never left it.
    if (_shown.empty()) _controller.resume();
    place();
}

void TessarynNoticeHost::place() {
    if (!_column) return;
    const QSize window = _overlay.target()->size();
    const NoticeColumnPlacement placement = noticeColumnPlacement(window.width());
    const int width = int(std::round(placement.width));
    int y = 0;
    for (const auto& slot : _shown) {
        if (!slot) continue;
        const int h = slot->slotHeight(width);
        slot->setGeometry(0, y, width, h);
        slot->layOut(width);
        y += h;
    }
    _column->setGeometry(int(std::round(placement.left)), int(std::round(placement.top)), width, y);
    _column->setVisible(y > 0 && width > 0);
    _shadows->setGeometry(_column->x() - kNoticeShadowMargin, _column->y(), width + 2 * kNoticeShadowMargin, y + kNoticeShadowMargin);
    _shadows->update();
}

}  // namespace vd

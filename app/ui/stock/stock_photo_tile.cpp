/*
 * Draws a single photo tile and turns a click on it into a pick or a web link. The constructor
 * starts a thumbnail load that nobody waits for; it fills in either the picture or the failure
 * flag and then asks for a repaint. Painting and click handling both work out the credit layout
 * anew from the current size, so the link areas match the drawn text. A shared flag, cleared by
 * the destructor, tells a late load that its tile is gone.
 */
#include "ui/stock/stock_photo_tile.h"

#include "core/l10n/localized.h"
#include "services/backend/http_exchange.h"
#include "engine/image/decode/srgb_decode.h"
#include "services/shell/shell_service.h"
#include "ui/widgets/busy_spinner.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace vd {

namespace {

constexpr qint64 kMaxThumbnailBytes = 16LL * 1024 * 1024;
constexpr std::chrono::seconds kThumbnailTimeout{30};
constexpr int kCorner = 8;
constexpr int kStripPadding = 6;

// One manager is shared by the tiles. Being local to the function, it is created on the first call
// and not at program load, when there is no application object yet.
QNetworkAccessManager& thumbnailNetwork() {
    static QNetworkAccessManager network;
    return network;
}

// Throws unless the answer is a 200 with a body; loadThumbnail catches that and marks the tile as
// failed. The URL is taken by value so the coroutine owns it across its waits.
Task<ImagePtr> fetchThumbnail(std::string url) {
    Task<HttpResponse> exchange = httpExchange(thumbnailNetwork(), QNetworkRequest(QUrl(QString::fromStdString(url))),
                                               "GET", {}, kThumbnailTimeout, kMaxThumbnailBytes);
    const HttpResponse response = co_await exchange;
    if (response.status != 200 || response.body.isEmpty()) throw std::runtime_error("no thumbnail");
    Task<ImagePtr> decoding = decodeImageSrgb(response.body);
    co_return co_await decoding;
}

// The picture cropped to fill size, centred.
QRectF coverSource(const QSize& picture, const QSize& target) {
    // The larger ratio is the one that leaves no gap. A 300 by 200 picture on a 100 by 100 tile
    // gives max(0.33, 0.5) = 0.5, so a 200 by 200 area is used, starting at x 50, y 0. The
    // picture's sides are divisors and must not be zero; paintEvent rules out a null image first.
    const double scale = std::max(double(target.width()) / picture.width(), double(target.height()) / picture.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return {(picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2, shown.width(),
            shown.height()};
}

}  // namespace

// Where the credit's pieces fall: "Photo by ", the name, " on ", the label.
struct StockPhotoTile::Credit {
    QFont plain;
    QFont bold;
    QRectF strip;
    // The name and label boxes serve twice: their edges place the text, and mouseReleaseEvent
    // tests clicks against them.
    QRectF name;
    QRectF label;
    double baseline = 0;
    double x = 0;
};

bool isWebLink(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && (parsed.scheme() == QLatin1String("https") || parsed.scheme() == QLatin1String("http")) &&
           !parsed.host().isEmpty();
}

StockPhotoTile::StockPhotoTile(StockPhoto photo, QColor accent, std::function<void(const StockPhoto&)> onPick,
                               QWidget* parent)
    : QWidget(parent), _photo(std::move(photo)), _accent(accent), _onPick(std::move(onPick)) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setToolTip({});
    // Without an address there is neither spinner nor load, and _failed stays false, so the tile
    // keeps its plain background. The spinner must be made before the load starts, because the
    // load hides it without a null check.
    if (!_photo.thumbUrl.empty()) {
        _spinner = new BusySpinner(16, _accent, this);
        loadThumbnail();
    }
}

// The waiting coroutine holds its own share of the flag, so it can still read it after the tile is
// destroyed.
StockPhotoTile::~StockPhotoTile() {
    *_alive = false;
}

QString StockPhotoTile::creditText() const {
    if (_photo.authorName.empty()) return {};
    return localized(QStringLiteral("Photo by ")) + QString::fromStdString(_photo.authorName) +
           localized(QStringLiteral(" on ")) + stockProviderLabel(_photo.provider);
}

void StockPhotoTile::loadThumbnail() {
    // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
    // parameters in its frame, while captures would die with this temporary lambda.
    static_cast<void>([](StockPhotoTile* tile, std::shared_ptr<bool> alive, std::string url) -> Task<void> {
        ImagePtr picture;
        try {
            Task<ImagePtr> fetching = fetchThumbnail(std::move(url));
            picture = co_await fetching;
        } catch (const std::exception&) {
        }
        // The tile may have been deleted during the wait, so none of its members may be touched
        // before this check.
        if (!*alive) co_return;
        if (picture && !picture->isNull())
            tile->_thumbnail = *picture;
        else
            tile->_failed = true;
        tile->_spinner->hide();
        tile->update();
    }(this, _alive, _photo.thumbUrl));
}

StockPhotoTile::Credit StockPhotoTile::layoutCredit() const {
    Credit credit;
    const QString by = localized(QStringLiteral("Photo by "));
    const QString on = localized(QStringLiteral(" on "));
    const QString name = QString::fromStdString(_photo.authorName);
    const QString label = stockProviderLabel(_photo.provider);
    const double room = width() - 2 * kStripPadding;
    // The text shrinks until the whole line fits the tile.
    for (double size = 11; size >= 5; size -= 0.5) {
        credit.plain = font();
        credit.plain.setPointSizeF(size);
        credit.bold = credit.plain;
        credit.bold.setBold(true);
        credit.bold.setUnderline(true);
        const QFontMetricsF plain(credit.plain), bold(credit.bold);
        const double total = plain.horizontalAdvance(by) + bold.horizontalAdvance(name) + plain.horizontalAdvance(on) +
                             bold.horizontalAdvance(label);
        // Size 5 is accepted even when the line is still too long, so the loop always ends with a
        // filled credit. A tile 150 wide leaves 138 for the text.
        if (total <= room || size <= 5) {
            const double lineHeight = plain.height();
            // The extra 8 gives the shade room to fade out above the text: a line height of 14
            // makes the strip 34 high.
            credit.strip = QRectF(0, height() - lineHeight - 2 * kStripPadding - 8, width(), lineHeight + 2 * kStripPadding + 8);
            credit.baseline = height() - kStripPadding - plain.descent();
            credit.x = kStripPadding;
            const double nameX = credit.x + plain.horizontalAdvance(by);
            const double top = credit.baseline - plain.ascent();
            credit.name = QRectF(nameX, top, bold.horizontalAdvance(name), lineHeight);
            credit.label = QRectF(credit.name.right() + plain.horizontalAdvance(on), top, bold.horizontalAdvance(label),
                                  lineHeight);
            break;
        }
    }
    return credit;
}

void StockPhotoTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    // The picture, the failure mark and the credit strip are all cut to the rounded shape until
    // clipping is switched off below.
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor(0x2A, 0x2C, 0x33));
    if (!_thumbnail.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), _thumbnail, coverSource(_thumbnail.size(), size()));
    } else if (_failed) {
        // A broken-picture mark: a frame with a jagged tear.
        painter.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
        const QRectF mark(width() / 2.0 - 10, height() / 2.0 - 8, 20, 16);
        painter.drawRoundedRect(mark, 2, 2);
        painter.drawPolyline(QPolygonF({mark.bottomLeft() + QPointF(3, -3), mark.center() + QPointF(-2, 1),
                                        mark.center() + QPointF(2, -2), mark.bottomRight() + QPointF(-3, -3)}));
    }
    if (!_photo.authorName.empty()) {
        const Credit credit = layoutCredit();
        QLinearGradient shade(credit.strip.bottomLeft(), credit.strip.topLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 199));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(credit.strip, shade);
        painter.setPen(Qt::white);
        const QFontMetricsF plain(credit.plain);
        painter.setFont(credit.plain);
        painter.drawText(QPointF(credit.x, credit.baseline), localized(QStringLiteral("Photo by ")));
        painter.setFont(credit.bold);
        painter.drawText(QPointF(credit.name.left(), credit.baseline), QString::fromStdString(_photo.authorName));
        painter.setFont(credit.plain);
        painter.drawText(QPointF(credit.name.right(), credit.baseline), localized(QStringLiteral(" on ")));
        painter.setFont(credit.bold);
        painter.drawText(QPointF(credit.label.left(), credit.baseline), stockProviderLabel(_photo.provider));
    }
    // The hover border is drawn unclipped so that its outer edge stays whole. Inset by 1, the pen
    // of width 2 covers the outermost 2 pixels, and radius 7 along its middle gives the tile's
    // radius of 8 outside.
    painter.setClipping(false);
    if (_hovered) {
        painter.setPen(QPen(_accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCorner - 1, kCorner - 1);
    }
}

void StockPhotoTile::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void StockPhotoTile::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void StockPhotoTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (!_photo.authorName.empty()) {
        const Credit credit = layoutCredit();
        const std::string* link = credit.name.contains(event->position())    ? &_photo.authorUrl
                                  : credit.label.contains(event->position()) ? &_photo.providerUrl
                                                                             : nullptr;
        // A click on a name or label ends here even when its link is refused, so it does not pick
        // the photo by surprise.
        if (link) {
            if (isWebLink(*link)) ShellService::openUrl(*link);
            return;
        }
    }
    if (_onPick) _onPick(_photo);
}

void StockPhotoTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The spinner is in no layout, so it has to be centred again by hand at each new size.
    if (_spinner) _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
}

}  // namespace vd

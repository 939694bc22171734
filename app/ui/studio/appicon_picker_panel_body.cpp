/*
 * Builds the body of a picker with a page of fills and a page of photos above a shared footer, and
 * reports each choice through the host's callbacks in _inputs. Swatches call onFill, topic chips
 * call submitSearch, and the file button starts a coroutine that ends in onImage. From its first
 * showing, the panel also listens to the studio and the active document session, and asks the host
 * to close it when the studio stops or the session moves elsewhere. The callbacks are tested
 * before use, so a host may leave them empty.
 */
#include "ui/studio/appicon_picker_panel_body.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "engine/image/extensions/image_service.h"
#include "framework/async/task.h"
#include "framework/widgets_binding/widget_binding.h"
#include "framework/widgets_binding/widget_subscriptions.h"
#include "services/storage/file_dialog_directory.h"
#include "services/studio_paint/appicon_backdrop_topics.h"
#include "state/documents/session_seams/active_session_seams.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/segment_tabs.h"
#include "ui/file_panels/panel_start_folder.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/studio/preset_swatch_grid.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/tessaryn_horizontal_scroll.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vd {
namespace {

// Shared by the quick fills and the preset grid, so both sets of swatches come out the same size.
constexpr int kSwatchSize = 42;

// The label is kept as plain source text and goes through localized() when the swatch is built.
struct QuickFill {
    const char* label;
    uint32_t color;
};
constexpr QuickFill kQuickFills[] = {{"White", 0xFFFFFFFFu},
                                     {"Light grey", 0xFFE6E6E6u},
                                     {"Mid grey", 0xFF808080u},
                                     {"Charcoal", 0xFF2B2B2Bu},
                                     {"Black", 0xFF000000u}};

// A chip does not select itself when clicked: it only calls onTap, and chooseTopic then sets the
// state of the whole row.
class TopicChip : public QWidget {
  public:
    TopicChip(QString label, const TessarynPalette& palette, std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), _label(std::move(label)), _palette(palette), _onTap(std::move(onTap)) {
        // Measured at weight 600, the one used when selected, so the chip keeps its size and its
        // neighbours stay put when the selection changes. A text 40.3 wide rounds up to 41 and
        // gives a chip 65 wide.
        const QFontMetricsF metrics(controlFont(11, 600));
        setFixedSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(_label))) + 24, 32);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(_label);
    }
    void setSelected(bool selected) {
        _selected = selected;
        update();
    }
    bool isSelected() const { return _selected; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const uint32_t fill = _selected ? TessarynDesignTokens::selectedBackgroundOf(_palette)
                                        : TessarynDesignTokens::inputBackgroundOf(_palette);
        const uint32_t border = _selected ? TessarynDesignTokens::selectedBorderOf(_palette) : _palette.border;
        painter.setBrush(QColor::fromRgba(fill));
        painter.setPen(QPen(QColor::fromRgba(border), 1));
        // The half-pixel inset puts the middle of the 1 wide pen on pixel centres, which keeps the
        // straight edges sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setFont(controlFont(11, _selected ? 600 : 400));
        painter.setPen(QColor::fromRgba(_selected ? _palette.textPrimary : _palette.textMuted));
        painter.drawText(rect(), Qt::AlignCenter, _label);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acting on release lets the user cancel a click by sliding off the chip before letting
        // go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
    }

  private:
    QString _label;
    TessarynPalette _palette;
    std::function<void()> _onTap;
    bool _selected = false;
};

// A dark veil with a turning arc while the host downloads a picked photo.
class BusyCover : public QWidget {
  public:
    explicit BusyCover(QWidget* parent) : QWidget(parent) {
        _turn.setInterval(16);
        connect(&_turn, &QTimer::timeout, this, [this] {
            // Each tick of 16 ms turns the arc by 6 degrees, so a full turn takes 60 ticks, or
            // about a second.
            _angle = (_angle + 6) % 360;
            update();
        });
    }

  protected:
    // The timer runs only between show and hide, so a hidden cover costs no repaints.
    void showEvent(QShowEvent*) override { _turn.start(); }
    void hideEvent(QHideEvent*) override { _turn.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor::fromRgba(0x99000000u));
        QPen pen(Qt::white, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF spinner(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes
        // the arc turn clockwise. It spans three quarters of the circle.
        painter.drawArc(spinner, -_angle * 16, 270 * 16);
    }

  private:
    QTimer _turn;
    int _angle = 0;
};

// The Photos tab keeps its busy cover over the whole of itself.
class PhotosTab : public QWidget {
  public:
    using QWidget::QWidget;
    // Null until buildPhotosTab sets it, hence the check on resize. The cover is in no layout, so
    // this class alone gives it its size, also while it is hidden.
    QWidget* cover = nullptr;

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (cover) cover->setGeometry(rect());
    }
};

class FileButton : public QWidget {
  public:
    FileButton(const TessarynPalette& palette, std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), _palette(palette), _onTap(std::move(onTap)), _text(localized("Use an image file\u2026")) {
        setFixedHeight(32);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(_text);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(_palette)));
        painter.setPen(QPen(QColor::fromRgba(_palette.border), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QColor muted = QColor::fromRgba(_palette.textMuted);
        const QFont font = controlFont(11);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(_text);
        // The icon (14), the gap (7) and the text are centred as one block. In a button 300 wide,
        // a text 100 wide puts the icon at 89.5 and the text 21 further on, at 110.5.
        const double left = (width() - (14 + 7 + textWidth)) / 2;
        // A picture glyph: a frame with a hill and a sun.
        const QRectF icon(left, (height() - 14) / 2.0, 14, 14);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(muted, 1.3));
        painter.drawRoundedRect(icon.adjusted(0.65, 1.65, -0.65, -1.65), 2, 2);
        QPainterPath hill;
        hill.moveTo(icon.left() + 2.5, icon.bottom() - 3.5);
        hill.lineTo(icon.left() + 6, icon.top() + 7);
        hill.lineTo(icon.left() + 8.5, icon.bottom() - 5.5);
        hill.lineTo(icon.right() - 2.5, icon.bottom() - 3.5);
        painter.drawPath(hill);
        painter.setBrush(muted);
        painter.drawEllipse(QPointF(icon.right() - 4, icon.top() + 5), 1.2, 1.2);
        painter.setFont(font);
        painter.setPen(muted);
        // The 2 of extra width keeps rounding from cutting off the last letter.
        painter.drawText(QRectF(left + 21, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, _text);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
    }

  private:
    TessarynPalette _palette;
    std::function<void()> _onTap;
    QString _text;
};

// Asks for an image file, starting from the last used folder, and hands its path to onImage. The
// panel can be deleted while the dialog is open, so it is held by a QPointer, and onImage is a
// copy of its own. preferences may be null, which skips reading and storing the folder; otherwise
// it must outlive the task, as it is used again after the dialog.
Task<void> runImagePick(QPointer<AppIconPickerPanelBody> panel, PreferenceStore* preferences,
                        std::function<void(const std::string&)> onImage) {
    std::optional<std::string> remembered;
    if (preferences) {
        Task<std::optional<std::string>> last = FileDialogDirectory::last(*preferences, FileDialogPurpose::importImage);
        remembered = co_await std::move(last);
    }
    Task<std::optional<std::vector<PickedFile>>> picking =
        SandboxedFilePicker::pickAndBookmark(PickFileType::image, false, ImageService::supportedExtensions(),
                                             panelStartFolder(remembered, PanelFolderKind::pictures));
    const std::optional<std::vector<PickedFile>> picked = co_await std::move(picking);
    // A cancelled dialog or an empty list ends here, leaving the remembered folder as it was.
    if (!picked || picked->empty()) co_return;
    const std::string path = picked->front().path;
    if (preferences) {
        Task<void> remembering = FileDialogDirectory::rememberFile(*preferences, FileDialogPurpose::importImage, path);
        co_await std::move(remembering);
    }
    // A file chosen after the panel went away is remembered but not applied.
    if (panel && panel->isVisible() && onImage) onImage(path);
}

}  // namespace

// The palette is read before the pages are built, because the builders hand it on to their
// children.
AppIconPickerPanelBody::AppIconPickerPanelBody(ProviderContainer& container, AppIconPickerPanelInputs inputs,
                                               QWidget* parent)
    : QWidget(parent),
      _container(container),
      _inputs(std::move(inputs)),
      _palette(container.read(tessarynPaletteProvider)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SegmentTabsStyle style;
    style.height = 36;
    _tabs =
        new SegmentTabs(container, {QStringLiteral("Theme"), QStringLiteral("Photos")}, 0, style,
                        [this](int index) { setTab(index == 0 ? AppIconPickerTab::theme : AppIconPickerTab::photos); });
    column->addWidget(_tabs);
    column->addSpacing(14);
    _stack = new QStackedWidget;
    _stack->addWidget(buildThemeTab());
    _stack->addWidget(buildPhotosTab());
    column->addWidget(_stack, 1);
    column->addSpacing(12);
    column->addWidget(buildFooter());
}

// The swatches are also gathered in _swatches, quick fills first and presets after them, as they
// stand on the page.
QWidget* AppIconPickerPanelBody::buildThemeTab() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PresetSectionLabel(localized("Contrast check"), _palette));
    column->addSpacing(6);
    auto* quick = new SwatchWrap(8, 8, _inputs.wrapWidth);
    for (const QuickFill& entry : kQuickFills) {
        const FillStyle fill = SolidFill{entry.color};
        // The selected mark is worked out once, while building, by comparing with the current
        // fill; with no current fill none of the quick swatches is marked. The lambda keeps its
        // own copy of fill, since the loop's variable is gone by the time of a click.
        auto* swatch =
            new FillSwatch(_container, fill, _inputs.current && *_inputs.current == fill, kSwatchSize, 8, [this, fill] {
                if (_inputs.onFill) _inputs.onFill(fill);
            });
        swatch->setToolTip(localized(entry.label));
        swatch->setAccessibleName(swatch->toolTip());
        quick->add(swatch);
        _swatches.push_back(swatch);
    }
    column->addWidget(quick);
    column->addSpacing(12);
    auto* presets = new PresetSwatchGrid(
        _container,
        [this](const FillStyle& fill) {
            if (_inputs.onFill) _inputs.onFill(fill);
        },
        _inputs.current, kSwatchSize, _inputs.wrapWidth);
    _swatches.insert(_swatches.end(), presets->swatches().begin(), presets->swatches().end());
    column->addWidget(presets);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    followThinScrollBar(*scroll->verticalScrollBar(), _container);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which turns the content's background filling on; done earlier,
    // it would be undone and the page would hide the panel's own background.
    content->setAutoFillBackground(false);
    return scroll;
}

// Stacks the topic chips over the stock browser and lays the busy cover on top of both.
QWidget* AppIconPickerPanelBody::buildPhotosTab() {
    auto* tab = new PhotosTab;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto& topics = appIconBackdropTopics();
    for (size_t i = 0; i < topics.size(); ++i) {
        // Chips are added in topic order, so a chip's place in _chips is also its topic's index.
        // The index is captured by value for chooseTopic.
        auto* chip =
            new TopicChip(localized(QString::fromStdString(topics[i].label)), _palette, [this, i] { chooseTopic(i); });
        row->addWidget(chip);
        _chips.push_back(chip);
    }
    auto* scroller = new TessarynHorizontalScroll(_container, strip);
    // The same height as a chip, which is fixed at 32.
    scroller->setFixedHeight(32);
    column->addWidget(scroller);
    column->addSpacing(10);
    QWidget* browser = _inputs.makeStockBrowser ? _inputs.makeStockBrowser(tab) : nullptr;
    // When the host gives no browser, an empty widget takes the stretch, so the chips stay at the
    // top.
    column->addWidget(browser ? browser : new QWidget, 1);
    // Made after the other children, so it lies above them, and kept out of the column so that it
    // takes no space there.
    _busyCover = new BusyCover(tab);
    tab->cover = _busyCover;
    // Without an explicit hide, the cover would appear together with the tab.
    _busyCover->hide();
    return tab;
}

// Stands below the page stack, so it stays in view on both tabs. The file button exists only if
// the host takes images.
QWidget* AppIconPickerPanelBody::buildFooter() {
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_inputs.onImage) {
        _fileButton = new FileButton(_palette, [this] { pickImageFile(); });
        column->addWidget(_fileButton);
        column->addSpacing(8);
    }
    auto* note = new QLabel(_inputs.note);
    note->setWordWrap(true);
    note->setFont(controlFont(10));
    QPalette colours = note->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(_palette.textMuted));
    note->setPalette(colours);
    column->addWidget(note);
    return footer;
}

void AppIconPickerPanelBody::setTab(AppIconPickerTab tab) {
    _tab = tab;
    _tabs->setSelected(tab == AppIconPickerTab::theme ? 0 : 1);
    _stack->setCurrentIndex(tab == AppIconPickerTab::theme ? 0 : 1);
}

// An index out of range changes nothing. Choosing the selected topic again runs its search again,
// which brings its results back after the user has searched for something else.
void AppIconPickerPanelBody::chooseTopic(size_t index) {
    const auto& topics = appIconBackdropTopics();
    if (index >= topics.size()) return;
    _topic = index;
    // The cast holds because buildPhotosTab puts nothing but TopicChip objects into _chips.
    for (size_t i = 0; i < _chips.size(); ++i) static_cast<TopicChip*>(_chips[i])->setSelected(i == index);
    if (_inputs.submitSearch) _inputs.submitSearch(topics[index].query);
}

// The cover belongs to the Photos tab. If this is called while the Theme tab is in front, nothing
// is seen and the arc does not turn until the user switches over.
void AppIconPickerPanelBody::setBusy(bool busy) {
    _busy = busy;
    _busyCover->setVisible(busy);
    if (busy) _busyCover->raise();
}

void AppIconPickerPanelBody::pickImageFile() {
    (void)runImagePick(QPointer<AppIconPickerPanelBody>(this), _inputs.preferences, _inputs.onImage);
}

void AppIconPickerPanelBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A panel can be hidden and shown many times; the flag keeps it from subscribing twice.
    // Changes before the first showing are not heard.
    if (!_listening) startListening();
}

void AppIconPickerPanelBody::startListening() {
    _listening = true;
    auto& subscriptions = WidgetSubscriptions::of(*this);
    subscriptions.keep(_container.listen(appIconStudioProvider,
                                         [this](const AppIconStudioState& previous, const AppIconStudioState& next) {
                                             // Reacts to the step from active to inactive, so
                                             // updates while the studio stays active, or was never
                                             // active, do not close the panel.
                                             if (previous.active && !next.active) close();
                                         }));
    subscriptions.keep(
        _container.listen(activeDocumentSessionIdProvider,
                          [this](const std::optional<std::string>& previous, const std::optional<std::string>& next) {
                              if (previous == next) return;
                              const AppIconStudioState& studio = _container.read(appIconStudioProvider);
                              // The test for no session comes first, as next may not be
                              // dereferenced when empty. Going from a document the studio is
                              // active on to one where it is not closes the panel, and so does
                              // losing the active session.
                              if (!next || !studio.isActiveOn(*next)) close();
                          }));
}

// Only asks the host; the widget neither hides nor deletes itself here. No earlier call is
// remembered, so onClose can run more than once.
void AppIconPickerPanelBody::close() {
    if (_inputs.onClose) _inputs.onClose();
}

}  // namespace vd

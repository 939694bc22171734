// The inspector card that decides what one device screen shows: the home screen with the user's
// icon, a picture or a screen recording; for the home screen also the own icon, its sides, the
// neighbouring apps and the user's other apps; for a video where it starts and how it ends. Every
// change is one undoable Showcase edit.
#pragma once

#include "framework/providers/providers.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace vd {

class ProviderContainer;
class ShowcaseInspectorBuild;

// What other modules lend the card: the app name field shown in the icon well, and the wallpaper
// picker. Either may be empty; the card then leaves it out.
struct ShowcaseScreenSourceCardParts {
    std::function<QWidget*(ProviderContainer&)> appNameField{};
    std::function<QWidget*(ShowcaseInspectorBuild&)> wallpaperPicker{};
};

// A kind the user picked whose file is not chosen yet, per slot. Kept outside the card because
// the inspector builds its cards afresh on every change; it is presentation state, never saved.
class ShowcaseScreenPendingKinds : public Notifier<std::map<ShowcaseScreenSlot, ShowcaseScreenKind>> {
  public:
    std::map<ShowcaseScreenSlot, ShowcaseScreenKind> build(Ref&) override { return {}; }
    void set(ShowcaseScreenSlot slot, std::optional<ShowcaseScreenKind> kind);
    // Expires with the holder, for work scheduled after a card has gone.
    std::weak_ptr<bool> aliveToken() const { return _alive; }

  private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
extern const NotifierProvider<ShowcaseScreenPendingKinds> showcaseScreenPendingKindsProvider;

class ShowcaseScreenSourceCard : public QWidget {
    Q_OBJECT
  public:
    ShowcaseScreenSourceCard(ShowcaseInspectorBuild& build, ShowcaseScreenSlot slot,
                             std::optional<QString> title = std::nullopt, ShowcaseScreenSourceCardParts parts = {},
                             QWidget* parent = nullptr);
    ~ShowcaseScreenSourceCard() override;

    ShowcaseScreenSlot slot() const { return _slot; }

    // The operations behind the controls, public for hosts and tests.
    void choose(ShowcaseScreenKind kind);
    void pickFile(ShowcaseScreenKind kind);
    void useFile(ShowcaseScreenKind kind, const std::string& path);
    void setOwnIcon(const std::string& path);
    void chooseOwnIcon();
    void setDecoys(const std::vector<std::string>& paths);
    void chooseDecoyIcons();

  private:
    void rebuild();
    const ShowcaseScreenSource& sourceOf(const ShowcaseSettings& settings) const;
    ShowcaseSettings withSource(const ShowcaseSettings& settings, const ShowcaseScreenSource& source) const;
    std::optional<ShowcaseTimeline> timeline() const;
    void commit(const ShowcaseScreenSource& source);
    void commitSettings(const std::function<ShowcaseSettings(const ShowcaseSettings&)>& update,
                        const QString& label = QStringLiteral("Screen"));

    ProviderContainer& _providers;
    std::unique_ptr<ShowcaseInspectorBuild> _build;
    ShowcaseScreenSlot _slot;
    QString _title;
    ShowcaseScreenSourceCardParts _parts;
    QWidget* _body = nullptr;
    QVBoxLayout* _rows = nullptr;
    QWidget* _content = nullptr;
};

// The inspector's screen source cards: "Screen", or on a foldable "Outer screen" / "Inner screen".
QWidget* showcaseScreenSourceCard(ShowcaseInspectorBuild& build, bool outerScreen);
// The same with the parts other modules lend.
std::function<QWidget*(ShowcaseInspectorBuild&, bool)> showcaseScreenSourceCardWith(
    ShowcaseScreenSourceCardParts parts);

}  // namespace vd

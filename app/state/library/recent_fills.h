// The colour picker's recently used fills and gradients, and the recent stock searches.
#pragma once

#include "framework/providers/providers.h"
#include "core/fill/fill_style.h"

#include <string>
#include <vector>

namespace vd {

// Newest first, at most 10; kept in the preference store.
class RecentColorsNotifier : public Notifier<std::vector<FillStyle>> {
  public:
    static constexpr const char* preferenceKey = "tessaryn_recent_colors";
    static constexpr size_t capacity = 10;

    std::vector<FillStyle> build(Ref& ref) override;
    void add(uint32_t argb) { addFill(SolidFill{argb}); }
    void addFill(const FillStyle& fill);

    // The stored JSON text read leniently: unreadable entries and one-stop gradients are skipped.
    static std::vector<FillStyle> parse(const std::string& text);
    static std::string serialize(const std::vector<FillStyle>& fills);
};

// Newest first, at most 8; memory only.
class RecentGradientsNotifier : public Notifier<std::vector<GradientFill>> {
  public:
    static constexpr size_t capacity = 8;
    std::vector<GradientFill> build(Ref&) override { return {}; }
    void add(const GradientFill& gradient);
};

// At most 10; nothing in this build adds one, the list holds what was stored.
class RecentSearchesNotifier : public Notifier<std::vector<std::string>> {
  public:
    static constexpr const char* preferenceKey = "tessaryn_recent_stock_searches";
    static constexpr size_t capacity = 10;

    std::vector<std::string> build(Ref& ref) override;
    void remove(const std::string& query);
    void clear();

  private:
    void save();
};

extern const NotifierProvider<RecentColorsNotifier> recentColorsProvider;
extern const NotifierProvider<RecentGradientsNotifier> recentGradientsProvider;
extern const NotifierProvider<RecentSearchesNotifier> recentSearchesProvider;

// The message a failed stock search shows.
std::string stockSearchErrorMessage(std::exception_ptr error);

}  // namespace vd

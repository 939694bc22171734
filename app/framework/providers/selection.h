// A narrowed watch: select(provider, part) stands for one part of a provider's value, so that
// watching or listening to it reacts only when that part changes.
//
//     container.listen(select(paletteProvider, &Palette::accent), [](QColor, QColor next) { ... });
//     const int count = ref.watch(select(documentProvider, [](const Document& d) { return d.pageCount(); }));
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace vd {

// Values without == are always treated as changed.
template <typename S>
bool sameProviderValue(const S& a, const S& b) {
    if constexpr (std::equality_comparable<S>)
        return a == b;
    else
        return false;
}

template <typename P, typename F>
class Selection {
  public:
    using Source = P;
    using SourceState = typename P::State;
    using Value = std::decay_t<std::invoke_result_t<const F&, const SourceState&>>;

    Selection(P provider, F part) : _provider(std::move(provider)), _part(std::move(part)) {}

    const P& provider() const { return _provider; }
    Value apply(const SourceState& state) const { return std::invoke(_part, state); }

  private:
    P _provider;
    F _part;
};

// part: a callable or a member pointer applied to the provider's value.
template <typename P, typename F>
Selection<P, F> select(const P& provider, F part) {
    return Selection<P, F>(provider, std::move(part));
}

template <typename T>
inline constexpr bool isSelection = false;
template <typename P, typename F>
inline constexpr bool isSelection<Selection<P, F>> = true;

// How a listener starts: fireImmediately calls it once at once with the current value given
// as both the previous and the next value.
struct ListenOptions {
    bool fireImmediately = false;
};

// Listeners take (previous, next) or only (next).
template <typename Callback, typename S>
void callListener(Callback& onChange, const S& previous, const S& next) {
    if constexpr (std::is_invocable_v<Callback&, const S&, const S&>)
        onChange(previous, next);
    else
        onChange(next);
}

}  // namespace vd

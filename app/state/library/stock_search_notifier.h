// A stock photo search with paging. The photo and provider types and the client that searches
// belong to the stock library; this holder is written over them so it needs neither.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "state/library/recent_fills.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// One answer of the search. loadMore() counts on from page and asks again only while hasMore is
// true.
template <typename Photo>
struct StockSearchPage {
    std::vector<Photo> photos;
    int page = 0;
    bool hasMore = false;
};

template <typename Provider, typename Photo>
struct StockSearchState {
    Provider provider{};
    std::string query;
    std::vector<Photo> photos;
    int page = 0;
    bool hasMore = false;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<std::string> error;

    // The provider never changes here; clearError wins over error.
    StockSearchState copyWith(std::optional<std::string> newQuery = std::nullopt,
                              std::optional<std::vector<Photo>> newPhotos = std::nullopt,
                              std::optional<int> newPage = std::nullopt, std::optional<bool> newHasMore = std::nullopt,
                              std::optional<bool> newIsLoading = std::nullopt,
                              std::optional<bool> newIsLoadingMore = std::nullopt,
                              std::optional<std::string> newError = std::nullopt, bool clearError = false) const {
        // An absent argument keeps the field, while an empty value replaces it: submit() empties
        // photos by passing an empty vector.
        StockSearchState next = *this;
        if (newQuery) next.query = *newQuery;
        if (newPhotos) next.photos = *newPhotos;
        if (newPage) next.page = *newPage;
        if (newHasMore) next.hasMore = *newHasMore;
        if (newIsLoading) next.isLoading = *newIsLoading;
        if (newIsLoadingMore) next.isLoadingMore = *newIsLoadingMore;
        if (clearError)
            next.error.reset();
        else if (newError)
            next.error = *newError;
        return next;
    }
    static StockSearchState resetFor(Provider provider) {
        StockSearchState state;
        state.provider = provider;
        return state;
    }
    // Compares every member, so Provider and Photo need an == of their own.
    bool operator==(const StockSearchState&) const = default;
};

// Runs searches as coroutines and publishes their progress as new states. After a wait, an answer
// is used only if the notifier still lives and its provider and query are the ones asked for, so a
// slow answer to an older query cannot replace newer results.
template <typename Provider, typename Photo>
class StockSearchNotifier : public Notifier<StockSearchState<Provider, Photo>> {
  public:
    using State = StockSearchState<Provider, Photo>;
    using Search = std::function<Task<StockSearchPage<Photo>>(Provider, std::string query, int page)>;

    explicit StockSearchNotifier(Search search, Provider initial) : _search(std::move(search)), _initial(initial) {}
    // Running coroutines hold their own copy of this pointer and learn from it that the object is
    // gone.
    ~StockSearchNotifier() override { *_alive = false; }

    State build(Ref&) override { return State::resetFor(_initial); }

    Task<void> submit(std::string query) {
        const std::string trimmed = QString::fromStdString(query).trimmed().toStdString();
        // A blank query resets the state but keeps the provider. A search still running then finds
        // a different query and drops its answer.
        if (trimmed.empty()) {
            this->setState(State::resetFor(this->state().provider));
            co_return;
        }
        // Old photos and the old error go at once, and isLoading keeps loadMore() out until the
        // answer is in.
        this->setState(
            this->state().copyWith(trimmed, std::vector<Photo>{}, 0, false, true, std::nullopt, std::nullopt, true));
        const Provider provider = this->state().provider;
        auto alive = _alive;
        std::optional<StockSearchPage<Photo>> answer;
        std::exception_ptr failure;
        try {
            answer = co_await _search(provider, trimmed, 1);
        } catch (...) {
            // The failure is only kept here, so that it too has to pass the check for an outdated
            // request below.
            failure = std::current_exception();
        }
        // alive is tested first, because reading the state of a destroyed notifier would be
        // undefined behaviour.
        if (!*alive || this->state().provider != provider || this->state().query != trimmed) co_return;
        if (answer)
            this->setState(this->state().copyWith(std::nullopt, answer->photos, answer->page, answer->hasMore, false));
        else
            this->setState(this->state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                                                  std::nullopt, stockSearchErrorMessage(failure)));
    }

    Task<void> loadMore() {
        const State& current = this->state();
        // After a failed submit() hasMore is still false, so there is nothing to continue.
        if (current.isLoading || current.isLoadingMore || !current.hasMore || current.query.empty()) co_return;
        this->setState(current.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
        const Provider provider = this->state().provider;
        const std::string query = this->state().query;
        const int page = this->state().page;
        auto alive = _alive;
        std::optional<StockSearchPage<Photo>> answer;
        try {
            // With page 1 loaded this asks for page 2.
            answer = co_await _search(provider, query, page + 1);
        } catch (...) {
        }
        if (!*alive || this->state().provider != provider || this->state().query != query) co_return;
        if (answer) {
            std::vector<Photo> photos = this->state().photos;
            photos.insert(photos.end(), answer->photos.begin(), answer->photos.end());
            this->setState(
                this->state().copyWith(std::nullopt, photos, answer->page, answer->hasMore, std::nullopt, false));
        } else {
            // A failed page sets no error and leaves page and hasMore alone, so a later call asks
            // for the same page again.
            this->setState(
                this->state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false));
        }
    }

    void clear() { this->setState(State::resetFor(this->state().provider)); }

    void setProvider(Provider provider) {
        if (provider == this->state().provider) return;
        State next = State::resetFor(provider);
        // The query survives the change of provider and is searched again, while the photos and
        // paging of the old one go.
        next.query = this->state().query;
        this->setState(next);
        // The task can go unawaited, as submit() turns a failed search into the error in the
        // state.
        if (!next.query.empty()) static_cast<void>(submit(next.query));
    }

    void seedQuery(std::string query) {
        if (_seeded || !this->state().query.empty() || this->state().isLoading) return;
        // Set only when a seed is used: a call turned away above leaves a later one its chance,
        // and after this no further seed is taken.
        _seeded = true;
        static_cast<void>(submit(std::move(query)));
    }

  private:
    Search _search;
    Provider _initial;
    bool _seeded = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd

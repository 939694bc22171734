/*
 * Builds the locked-page container on the session fixture's overrides, with in-memory storage,
 * preferences and neighbours that the container's overrides keep alive after this function
 * returns.
 */
#include "editor_port_fixture.h"

#include "session_fixture.h"

namespace vd::test {

std::unique_ptr<ProviderContainer> containerWithLockedSecondPage() {
    auto container = std::make_unique<ProviderContainer>(sessionOverrides(std::make_shared<MemoryRecentsStorage>(),
                                                                          std::make_shared<FakeNeighbours>(),
                                                                          std::make_shared<MemoryPreferenceStore>()));
    auto first = PageState::initial(SessionFixture::document("One"), "p1");
    auto second = PageState::initial(SessionFixture::document("Two"), "p2", "Page 2", PageLock::all);
    // The pages are passed ready-made with the session, so the document argument stays empty. No
    // page is named as active; "p1" is, as the first.
    container->notifier(documentSessionManagerProvider)
        .openSession(EditorDocumentState{}, std::nullopt, false, nullptr, std::vector<PageState>{first, second});
    return container;
}

}  // namespace vd::test

/*
 * Runs the AI results notifier in a real provider container and checks which calls change its
 * per-document lists, mark a document dirty or publish. The fixture overrides the dirty marker and
 * the thumbnail releaser with lambdas that record the ids they get, and a listener counts what is
 * published. Tests compare that count before and after a call, so a call that should change
 * nothing shows up as an equal count.
 */
#include "state/studio/ai_results_provider.h"
#include "state/studio/appicon_reimagine_history.h"
#include "state/studio/design_chat_provider.h"
#include "state/studio/studio_session_hooks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vd {
namespace {

AiResult result(std::string id) {
    AiResult item;
    item.id = std::move(id);
    // Derived from the id, so two results built from the same id agree in both fields.
    item.sha = "sha-" + item.id;
    return item;
}

std::vector<std::string> ids(const DocumentAiResults& results) {
    std::vector<std::string> out;
    for (const AiResult& item : results.items) out.push_back(item.id);
    return out;
}

class AiResultsTest : public ::testing::Test {
  protected:
    AiResultsTest()
        : container(
              {sessionDirtyMarkerProvider.overrideWithValue([this](const std::string& id) { dirty.push_back(id); }),
               lookThumbnailReleaserProvider.overrideWithValue(
                   [this](const std::string& id) { released.push_back(id); })}) {
        // Runs in the constructor body, when published, though declared last, has already been set
        // to zero.
        subscription = container.listen(aiResultsProvider, [this](const auto&) { ++published; });
    }
    AiResultsNotifier& results() { return container.notifier(aiResultsProvider); }
    int publishedSoFar() {
        // Lets queued notifications reach the listener before the counter is read.
        QCoreApplication::processEvents();
        return published;
    }

    // Declared before the container, whose overrides write to these two lists, so the lists are
    // destroyed after it.
    std::vector<std::string> dirty;
    std::vector<std::string> released;
    ProviderContainer container;
    ProviderSubscription subscription;
    int published = 0;
};

TEST_F(AiResultsTest, AddPutsNewResultsFirstAndMarksTheDocumentDirty) {
    results().add("doc", {result("a"), result("b")});
    // Here "a" is already stored and "c" comes twice, so one "c" goes in front of the old a, b.
    // The document is marked once per call, not once per result.
    results().add("doc", {result("c"), result("a"), result("c")});
    EXPECT_EQ(ids(results().of("doc")), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(dirty, (std::vector<std::string>{"doc", "doc"}));
    EXPECT_EQ(publishedSoFar(), 2);

    // Nothing new: no change at all.
    results().add("doc", {result("a"), result("b")});
    results().add("doc", {});
    EXPECT_EQ(publishedSoFar(), 2);
    EXPECT_EQ(dirty.size(), 2u);
}

TEST_F(AiResultsTest, UnfiledResultsWaitForTheNextSession) {
    results().add(AiResultsNotifier::kUnfiledSession, {result("u1"), result("u2")});
    EXPECT_TRUE(dirty.empty());
    results().add("doc", {result("d1")});
    results().clearAll();  // keeps the unfiled
    EXPECT_TRUE(results().of("doc").isEmpty());
    // Delivers what the earlier calls queued, so the comparison sees just the second clearAll.
    const int before = publishedSoFar();
    results().clearAll();  // only unfiled left: nothing to publish
    EXPECT_EQ(publishedSoFar(), before);

    // Adopting moves the waiting list in its order to the new id, removes the unfiled key and
    // marks the new document dirty.
    results().adoptUnfiled("next");
    EXPECT_EQ(ids(results().of("next")), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_FALSE(results().state().contains(AiResultsNotifier::kUnfiledSession));
    EXPECT_EQ(dirty.back(), "next");
    results().adoptUnfiled("other");  // nothing waits any more
    EXPECT_TRUE(results().of("other").isEmpty());
}

TEST_F(AiResultsTest, DropAndReleaseTouchOnlyKnownDocuments) {
    results().add("doc", {result("a")});
    const int before = publishedSoFar();
    results().drop("missing");
    EXPECT_EQ(publishedSoFar(), before);
    results().drop("doc");
    EXPECT_EQ(publishedSoFar(), before + 1);

    auto& history = container.notifier(appIconReimagineHistoryProvider);
    history.release("missing");
    EXPECT_TRUE(released.empty());

    auto& chat = container.notifier(designChatProvider);
    // Asking for a document without a chat gives an empty one, and clearing with no chats must
    // simply return.
    EXPECT_TRUE(chat.of("doc").isEmpty());
    chat.clearAll();
}

}  // namespace
}  // namespace vd

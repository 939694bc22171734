// The proof cache: shared bakes, recency, failures and the stand-in for a missing profile.
#include "engine/color/cmyk/cmyk_proof_cache.h"
#include "engine/color/cmyk/cmyk_proof_warmer.h"
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/cmyk/shared_cmyk_profile_store.h"
#include "engine/color/icc/icc_profile.h"

#include "cmyk_fixture.h"
#include "support/settle_task.h"
#include "support/wait_for_future.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Empty tables for any profile the real bake would accept: the cache's bookkeeping, fast.
std::optional<CmykBakeResult> quickBake(const CmykBakeRequest& request) {
    const auto profile = IccProfile::parse(request.bytes);
    // The parse and the transform are real, so a profile the true bake refuses is refused here
    // too; only the slow filling of the tables is skipped.
    if (!profile || !CmykTransform::create(*profile, request.intent)) return std::nullopt;
    const QByteArray empty(kProofImageBytes, '\0');
    return CmykBakeResult{profile->description(), {empty, empty, empty, empty}};
}

struct ProofCacheFixture : ::testing::Test {
    QTemporaryDir dir;
    std::filesystem::path folder() const { return std::filesystem::path(dir.path().toStdString()); }
    std::shared_ptr<SharedCmykProfileStore> store = std::make_shared<SharedCmykProfileStore>(
        std::make_shared<CmykProfileLibrary>([this] { return folder(); }, test::builtinCmykPath()));
    int bakes = 0;
    // Wraps another baker and counts each bake as it starts, whether or not it succeeds, so tests
    // can tell a cached answer from a new bake.
    CmykProofCache::Baker counting(CmykProofCache::Baker inner) {
        // The lambda is a coroutine, so this and inner live in the closure and not in the
        // coroutine's frame; the closure must stay alive until inner has been called. The request
        // comes by value so that it survives a suspension.
        return [this, inner](CmykBakeRequest request) -> Task<std::optional<CmykBakeResult>> {
            ++bakes;
            Task<std::optional<CmykBakeResult>> baking = inner(std::move(request));
            co_return co_await baking;
        };
    }
    static CmykProofCache::Baker quick() {
        return [](CmykBakeRequest request) -> Task<std::optional<CmykBakeResult>> { co_return quickBake(request); };
    }

    const std::string gs = test::readBytes(test::kGhostscriptCmyk);
    const CmykProfileRef builtin{"builtin:cmyk-default", "FOGRA39L Coated", CmykIntent::relativeColorimetric};
    // Same profile, other intent: the cache treats the two as separate entries, which lets the
    // eviction test fill it with few profiles.
    const CmykProfileRef builtinPerceptual{"builtin:cmyk-default", "FOGRA39L Coated", CmykIntent::perceptual};
    const CmykProfileRef user{"user:" + iccContentHash(gs), "Ghostscript", CmykIntent::relativeColorimetric};
};

TEST_F(ProofCacheFixture, TwoEnsuresBeforeTheBakeEndsShareIt) {
    CmykProofCache cache(store, counting(CmykProofCache::workerBaker()));
    QFuture<CmykProofEntryPtr> first = cache.ensure(builtin);
    // Nothing has been waited for yet, so this call joins the bake begun by the first. Both
    // futures then give the same entry and the count stays at one.
    QFuture<CmykProofEntryPtr> second = cache.ensure(builtin);
    const CmykProofEntryPtr a = test::waitForFuture(first), b = test::waitForFuture(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(bakes, 1);
    EXPECT_EQ(a->proof.size(), QSize(512, 512));
    EXPECT_FALSE(a->usedFallback);
    EXPECT_EQ(cache.get(builtin), a);
    // After the bake, ensure answers with the stored entry, again without a new bake.
    EXPECT_EQ(test::waitForFuture(cache.ensure(builtin)), a);
    EXPECT_EQ(bakes, 1);
}

TEST_F(ProofCacheFixture, AThirdProfileEvictsTheLeastRecentlyEnsured) {
    // The profile has to be in the store before it is ensured, or the cache would bake the default
    // in its place.
    ASSERT_TRUE(store->registerEmbedded(user.id, gs));
    CmykProofCache cache(store, counting(quick()));
    ASSERT_TRUE(test::waitForFuture(cache.ensure(builtin)));
    ASSERT_TRUE(test::waitForFuture(cache.ensure(builtinPerceptual)));
    EXPECT_TRUE(cache.get(builtin));  // reading does not make it recent
    ASSERT_TRUE(test::waitForFuture(cache.ensure(user)));
    // The cache holds two entries. The ensures ran builtin, builtinPerceptual, user, so builtin
    // goes, although get read it just before the third ensure.
    EXPECT_FALSE(cache.get(builtin));
    EXPECT_TRUE(cache.get(builtinPerceptual));
    EXPECT_TRUE(cache.get(user));
}

TEST_F(ProofCacheFixture, AMissingUserProfileBakesTheDefaultUntilItArrives) {
    CmykProofCache cache(store, counting(quick()));
    int notified = 0;
    Subscription listening = cache.addListener([&notified] { ++notified; });
    // Neither the store nor the folder has these bytes, so the built-in profile is baked under the
    // user profile's key and the entry is marked as a fallback.
    const CmykProofEntryPtr fallback = test::waitForFuture(cache.ensure(user));
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->usedFallback);
    EXPECT_EQ(fallback->transform->description(), "Coated CMYK (Vireldeck ink model)");
    // The count is taken after the first bake, so that notices from that bake are not mistaken for
    // the one the registration must cause.
    const int before = notified;
    ASSERT_TRUE(store->registerEmbedded(user.id, gs));
    // The arrival drops the fallback at once but bakes nothing by itself: get stays empty until
    // the next ensure.
    EXPECT_FALSE(cache.get(user));
    EXPECT_GT(notified, before);
    const CmykProofEntryPtr real = test::waitForFuture(cache.ensure(user));
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->usedFallback);
    EXPECT_EQ(real->transform->description(), IccProfile::parse(gs)->description());
}

TEST_F(ProofCacheFixture, AProfileThatCannotBakeIsNotRetriedUntilTheStoreChanges) {
    // The id carries the true hash of the junk, so the file is found and handed out, and it is the
    // bake that fails.
    const std::string junk(200, 'j');
    const CmykProfileRef broken{"user:" + iccContentHash(junk), "Broken", CmykIntent::relativeColorimetric};
    {
        // The file must be there before the first ensure, or the profile would count as missing
        // and get the fallback. The inner scope closes the file, so its bytes are written out
        // before the cache reads them.
        std::filesystem::create_directories(folder());
        QFile profile(QString::fromStdString((folder() / (broken.id.substr(5) + ".icc")).string()));
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write(junk.data(), static_cast<qint64>(junk.size()));
    }
    CmykProofCache cache(store, counting(quick()));
    EXPECT_FALSE(test::waitForFuture(cache.ensure(broken)));
    EXPECT_FALSE(test::waitForFuture(cache.ensure(broken)));
    // The second ensure got the remembered failure and did not call the baker.
    EXPECT_EQ(bakes, 1);
    // The id marked here has nothing to do with the broken profile: a change anywhere in the store
    // makes the cache forget its failures, so the next ensure bakes again and fails again.
    store->markMissing("user:0000000000000000");
    EXPECT_FALSE(test::waitForFuture(cache.ensure(broken)));
    EXPECT_EQ(bakes, 2);
}

TEST_F(ProofCacheFixture, AnExportOfACmykDocumentWarmsItsProofAndAnRgbOneBakesNothing) {
    CmykProofCache cache(store, counting(quick()));
    // A new document is not CMYK by default, so the first warm-up has nothing to do.
    EditorDocumentState document;
    Task<void> rgb = warmCmykProof(cache, document);
    test::settle(rgb);
    EXPECT_EQ(bakes, 0);
    document.colorMode = DocumentColorMode::cmyk;
    Task<void> cmyk = warmCmykProof(cache, document);
    test::settle(cmyk);
    EXPECT_EQ(bakes, 1);
    EXPECT_TRUE(cache.get(builtin)) << "a document without a profile uses the built-in default";
    document.cmykProfile = user;
    // Once the document names a profile, that one is used instead of the built-in default.
    EXPECT_EQ(cmykProfileOf(document), user);
}

}  // namespace
}  // namespace vd

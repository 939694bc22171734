// Proxies of large screen videos, made by the host's transcoder and judged by ffprobe: only above
// 4096 pixels, named by the source's path, size and modification time, made once, reused later.
#include "media_clip_fixture.h"

#include "services/showcase/media/showcase_screen_proxies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vd::test {
namespace {

class ShowcaseScreenProxiesTest : public MediaClipFixture {
  protected:
    std::unique_ptr<ShowcaseScreenProxies> makeProxies() {
        const std::filesystem::path data = path("data");
        return std::make_unique<ShowcaseScreenProxies>(decoder,
                                                       [data]() -> Task<std::filesystem::path> { co_return data; });
    }
    std::optional<std::string> prepare(ShowcaseScreenProxies& proxies, const std::string& source) {
        Task<std::optional<std::string>> task = proxies.prepare(source);
        return settle(task);
    }
};

TEST_F(ShowcaseScreenProxiesTest, MakesA2048CopyOfA6kClipOnceAndNoneFor4k) {
    const std::string large = plainClip("large.mp4", 6144, 3456);
    const std::string uhd = plainClip("uhd.mp4", 3840, 2160);
    auto proxies = makeProxies();
    // A copy an earlier run left unfinished.
    std::filesystem::create_directories(path("data") + "/showcase/screen_proxies");
    const std::string stale = path("data") + "/showcase/screen_proxies/0123.abcd.partial.mp4";
    QFile(QString::fromStdString(stale)).open(QIODevice::WriteOnly);

    // Two requests for one path share one transcode.
    Task<std::optional<std::string>> first = proxies->prepare(large);
    Task<std::optional<std::string>> second = proxies->prepare(large);
    const auto proxy = settle(first);
    EXPECT_EQ(settle(second), proxy);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxies->transcodes(), 1);
    EXPECT_EQ(proxies->proxyFor(large), proxy);

    const QFileInfo info(QString::fromStdString(large));
    const QString key = QString("%1|%2|%3")
                            .arg(QString::fromStdString(large))
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
    const QString sha1 = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    EXPECT_EQ(*proxy, path("data") + "/showcase/screen_proxies/" + sha1.toStdString() + ".mp4");
    const QByteArray size =
        toolOutput("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                               "stream=width,height,codec_name", "-of", "csv=p=0", QString::fromStdString(*proxy)});
    EXPECT_EQ(size.trimmed(), "h264,2048,1152");
    // Nothing but the finished proxy is left in the folder, the stale copy included.
    EXPECT_EQ(QDir(QString::fromStdString(path("data") + "/showcase/screen_proxies")).entryList(QDir::Files).size(), 1);

    EXPECT_FALSE(prepare(*proxies, uhd));
    EXPECT_FALSE(proxies->proxyFor(uhd));
    EXPECT_FALSE(prepare(*proxies, path("absent.mp4")));

    // A later run finds the proxy of the unchanged source and transcodes nothing.
    auto later = makeProxies();
    EXPECT_EQ(prepare(*later, large), proxy);
    EXPECT_EQ(later->transcodes(), 0);
}

}  // namespace
}  // namespace vd::test

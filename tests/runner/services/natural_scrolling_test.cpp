// The desktop's natural-scrolling setting as the host reads it: whose answer counts on which
// desktop, the two settings files' forms, and the channel's answer.
#include "runner/services/natural_scrolling.h"
#include "runner/services/system_channel.h"

#include "service_client_fixture.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>

namespace vd {
namespace {

using Answer = std::optional<bool>;

// Tests the natural-scrolling answer from the inside out: the choice between sources, the parsing
// of settings text, the reading of real files, and last the channel. The choice is tested with
// canned sources that can count how often they are asked. The file tests redirect the process's
// environment to a temporary folder, so their ConfigHome must stay alive while a reader runs. The
// channel tests pass in their own callback in place of the desktop, which lets them change or
// delay its answer.
std::function<Answer()> answers(Answer value, int* asked = nullptr) {
    return [value, asked] {
        if (asked) ++*asked;
        return value;
    };
}

TEST(NaturalScrollingTest, TheDesktopDecidesWhoseSettingCounts) {
    struct Case {
        const char* desktop;
        Answer gnome, kde, libinput;
        bool natural;
    };
    // Plasma tries its own file, then libinput, then settles on true. A GNOME name anywhere in the
    // colon-separated list puts GNOME first and libinput next, so Budgie:GNOME without a GNOME
    // answer gives libinput's false and ignores KDE's true. Other desktops try libinput, then
    // GNOME.
    const Case cases[] = {
        {"KDE", false, true, false, true},             // Plasma's own file first
        {"KDE", false, std::nullopt, false, false},     // then what libinput runs with
        {"KDE", false, std::nullopt, std::nullopt, true},  // GNOME's defaults say nothing about Plasma
        {"ubuntu:GNOME", false, true, true, false},
        {"Budgie:GNOME", std::nullopt, true, false, false},
        {"XFCE", false, true, true, true},              // elsewhere the device's own setting
        {"XFCE", false, true, std::nullopt, false},
        {"", std::nullopt, std::nullopt, std::nullopt, true},  // nobody knows: content follows the fingers
    };
    for (const Case& c : cases)
        EXPECT_EQ(naturalScrollingFrom({c.desktop, answers(c.gnome), answers(c.kde), answers(c.libinput)}), c.natural)
            << c.desktop;
    int askedGnome = 0;
    naturalScrollingFrom({"KDE", answers(false, &askedGnome), answers(true), answers(true)});
    EXPECT_EQ(askedGnome, 0) << "a source that does not count is not asked";
}

TEST(NaturalScrollingTest, ReadsPlasmasTouchpadBeforeOtherDevicesAndGsettingsWords) {
    // The mouse stands first with the opposite value, so stopping at the first section would give
    // false.
    const QString plasma = QStringLiteral(
        "[Libinput][1133][16505][Logitech Mouse]\nNaturalScroll=false\n\n"
        "[Libinput][1739][52619][SYNA8004:00 06CB:CD8B Touchpad]\nNaturalScroll=true\nTapToClick=true\n");
    EXPECT_EQ(kcminputNaturalScrolling(plasma), Answer(true));
    // With no touchpad listed another device's value counts, and spaces around the equals sign are
    // accepted.
    EXPECT_EQ(kcminputNaturalScrolling(QStringLiteral("[Libinput][1][2][Mouse]\nNaturalScroll = false\n")),
              Answer(false));
    EXPECT_EQ(kcminputNaturalScrolling(QStringLiteral("[Mouse]\nNaturalScroll=true\n")), std::nullopt);
    // An unknown word means no answer, which is different from false: the next source can still
    // decide.
    EXPECT_EQ(kcminputNaturalScrolling(QStringLiteral("[Libinput][1][2][Pad Touchpad]\nNaturalScroll=maybe\n")),
              std::nullopt);
    EXPECT_EQ(kcminputNaturalScrolling(QString()), std::nullopt);
    EXPECT_EQ(gsettingsBoolean(QStringLiteral("true\n")), Answer(true));
    EXPECT_EQ(gsettingsBoolean(QStringLiteral("false")), Answer(false));
    EXPECT_EQ(gsettingsBoolean(QString()), std::nullopt);
}

// Points XDG_CONFIG_HOME (and GSettings' key file) at a folder of the test's own.
class ConfigHome {
  public:
    // The old values are saved by the initialisers, before the body overwrites them. With the
    // keyfile backend GSettings reads glib-2.0/settings/keyfile under XDG_CONFIG_HOME, so one
    // folder serves both desktops.
    ConfigHome() : _oldConfig(qgetenv("XDG_CONFIG_HOME")), _oldBackend(qgetenv("GSETTINGS_BACKEND")) {
        qputenv("XDG_CONFIG_HOME", _dir.path().toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    // Runs before the members are destroyed, so the variables are put back while the temporary
    // folder still exists.
    ~ConfigHome() {
        restore("XDG_CONFIG_HOME", _oldConfig);
        restore("GSETTINGS_BACKEND", _oldBackend);
    }
    QString path(const QString& relative) const { return _dir.filePath(relative); }
    // Makes missing parent folders and replaces earlier content. The file is closed on return, so
    // a reader started afterwards sees the whole text. A failed ASSERT leaves this function but
    // not the test that called it.
    void write(const QString& relative, const QByteArray& text) const {
        const QString path = this->path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

  private:
    static void restore(const char* name, const QByteArray& old) {
        // qgetenv gives an empty array for an unset variable, so empty is restored as unset.
        if (old.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
    QTemporaryDir _dir;
    QByteArray _oldConfig;
    QByteArray _oldBackend;
};

TEST(NaturalScrollingTest, ReadsTheUsersOwnSettingsFiles) {
    ConfigHome home;
    // No file yet, so no answer; this also shows that the user's real settings are out of reach.
    EXPECT_EQ(kdeNaturalScrolling(), std::nullopt);
    home.write(QStringLiteral("kcminputrc"), "[Libinput][2][3][Touchpad]\nNaturalScroll=false\n");
    EXPECT_EQ(kdeNaturalScrolling(), Answer(false));

    // Listing the keys fails when the schema is not installed, and reading the setting would then
    // prove nothing. The Plasma half has already been checked by the time the test can skip.
    QProcess probe;
    probe.start(QStringLiteral("gsettings"), {QStringLiteral("list-keys"),
                                              QStringLiteral("org.gnome.desktop.peripherals.touchpad")});
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty() || !probe.waitForFinished(5000) ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "GNOME's touchpad settings are not installed";
    home.write(QStringLiteral("glib-2.0/settings/keyfile"),
               "[org/gnome/desktop/peripherals/touchpad]\nnatural-scroll=false\n");
    EXPECT_EQ(gnomeNaturalScrolling(), Answer(false));
    // The opposite value must show up on the next read, so neither a schema default nor a
    // remembered answer can satisfy both checks.
    home.write(QStringLiteral("glib-2.0/settings/keyfile"),
               "[org/gnome/desktop/peripherals/touchpad]\nnatural-scroll=true\n");
    EXPECT_EQ(gnomeNaturalScrolling(), Answer(true));
}

// What may stand where Plasma keeps its file: nothing there holds the reader or is read past the cap.
TEST(NaturalScrollingTest, ASettingsFileThatIsNoSmallFileIsNotRead) {
    ConfigHome home;
    const QByteArray file = QFile::encodeName(home.path(QStringLiteral("kcminputrc")));
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a pipe that nobody writes", [&] { ASSERT_EQ(::mkfifo(file.constData(), 0600), 0); }},
        {"a file past the cap",
         [&] {
             // The text at the start is valid and says false, so a reader that merely stopped at
             // the cap would answer false where nothing is expected.
             home.write(QStringLiteral("kcminputrc"), "[Libinput][2][3][Touchpad]\nNaturalScroll=false\n");
             // Extends the file with zero bytes to 1,048,577, one more than 1 MiB.
             std::filesystem::resize_file(file.toStdString(), (std::uintmax_t{1} << 20) + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Runs on its own thread so the test can stop waiting after 20 seconds. The future's get()
        // and destructor still block until the reader ends, hence the release below.
        auto reading = std::async(std::launch::async, [] { return kdeNaturalScrolling(); });
        const bool answered = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!answered) {
            // Lets a reader stuck on the pipe go, so a failure does not hang the suite.
            const int writer = ::open(file.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_TRUE(answered) << "the reader waited on what stands there";
        EXPECT_EQ(reading.get(), std::nullopt);
        // Clears the name for the next case; with the pipe still there, write() would open that
        // and could block.
        ASSERT_EQ(::unlink(file.constData()), 0);
    }
}

class NaturalScrollingChannelTest : public test::ServiceClientFixture {};

TEST_F(NaturalScrollingChannelTest, TheChannelAnswersWhatTheDesktopSays) {
    bool natural = false;
    // The callback refers to the local flag, so flipping it between the calls shows that the
    // second answer is asked for afresh.
    SystemChannel channel(host, {[](const QString&) {}, [](const QString&) {}, [&natural] { return natural; }});
    EXPECT_EQ(call(channels::kSystem, "naturalScrolling"), MethodResponse::success(false));
    natural = true;
    EXPECT_EQ(call(channels::kSystem, "naturalScrolling"), MethodResponse::success(true));
}

TEST_F(NaturalScrollingChannelTest, ASlowDesktopIsAskedWithoutHoldingTheUiThread) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> asked = false;
    // Starts as true, so the later check passes just when the callback has really run and found
    // itself on another thread.
    std::atomic<bool> askedOnUiThread = true;
    SystemChannel channel(host, {[](const QString&) {}, [](const QString&) {},
                                 [&, released] {
                                     // Stored before asked is set, so once the test sees asked the
                                     // thread result is already there.
                                     askedOnUiThread = QThread::currentThread() == qApp->thread();
                                     asked = true;
                                     // A regression would hold the UI thread here: it fails, never hangs.
                                     released.wait_for(std::chrono::seconds(10));
                                     return false;
                                 }});
    // Shared with the callback so that a late answer still has somewhere to go. The empty optional
    // means no answer has come yet.
    auto response = std::make_shared<std::optional<MethodResponse>>();
    MethodChannel(logic, channels::kSystem).invokeMethod("naturalScrolling", {}, [response](MethodResponse answer) {
        *response = std::move(answer);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load(); }, 30000));
    EXPECT_FALSE(askedOnUiThread);
    // The callback is still waiting for release here, so an answer at this point could not have
    // come from it.
    EXPECT_FALSE(response->has_value()) << "the UI thread ran on while the desktop was still answering";
    release.set_value();
    // The answer comes back through the event loop, which qWaitFor keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return response->has_value(); }, 30000));
    EXPECT_EQ(**response, MethodResponse::success(false));
}

}  // namespace
}  // namespace vd

#include "framework/logging/log_capture.h"
#include "framework/secure/keychain_secure_store.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace vd {
namespace {

using Seen = std::vector<std::optional<std::string>>;

// Writes, reads back, removes (twice) and reads again, as the session store does. A failure
// ends the list with its text: an exception escaping QCoro::waitFor would never end its loop.
Task<Seen> roundTrip(SecureStore& store) {
    Seen seen;
    try {
        Task<std::optional<std::string>> before = store.read("tessaryn_install_id");
        seen.push_back(co_await before);
        Task<> write = store.write("tessaryn_install_id", "0b6e7d6e-4b1f-4d0b-9c57-1d7e0f0a3c21");
        co_await write;
        Task<std::optional<std::string>> after = store.read("tessaryn_install_id");
        seen.push_back(co_await after);
        Task<> removal = store.remove("tessaryn_install_id");
        co_await removal;
        Task<> again = store.remove("tessaryn_install_id");
        co_await again;
        Task<std::optional<std::string>> gone = store.read("tessaryn_install_id");
        seen.push_back(co_await gone);
    } catch (const SecureStoreError& error) {
        seen.push_back(std::string("failed: ") + error.what());
    }
    co_return seen;
}

const std::vector<std::optional<std::string>> kExpected = {std::nullopt, "0b6e7d6e-4b1f-4d0b-9c57-1d7e0f0a3c21",
                                                           std::nullopt};

TEST(SecureStore, MemoryStoreReadsWritesAndRemoves) {
    MemorySecureStore store;
    EXPECT_EQ(QCoro::waitFor(roundTrip(store)), kExpected);
}

// Without a session bus no keyring can answer: values stay in memory, and no file appears
// in the configuration or data folders (QtKeychain's plain-file fallback must stay off).
TEST(SecureStore, WithoutAKeyringValuesStayInMemoryAndNeverReachAFile) {
    QTemporaryDir home;
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.filePath("no-bus")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());

    LogCapture log;
    KeychainSecureStore store("com.quarne.vireldeck");
    EXPECT_EQ(QCoro::waitFor(roundTrip(store)), kExpected);
    EXPECT_TRUE(store.isMemoryOnly());
    EXPECT_TRUE(log.contains("SecureStore: no keyring is running")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(log.lines().size(), 1u) << "the missing keyring is told once";

    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();

    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
}

}  // namespace
}  // namespace vd

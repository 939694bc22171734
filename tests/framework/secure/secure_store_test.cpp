/*
 * Runs the same write, read and remove sequence against the in-memory store and the keychain
 * store, with and without a keyring. The coroutine roundTrip collects what each read returned, and
 * QCoro::waitFor drives it to the end so that the list can be compared. The keyring case starts
 * this test binary a second time inside a private session bus, where a test that is otherwise
 * skipped does the actual checks.
 */
#include "framework/logging/log_capture.h"
#include "framework/secure/keychain_secure_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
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
        // Removing an entry that is already gone must succeed. If it threw, the third element
        // would be the failure text instead of an empty optional, and the comparison would print
        // it.
        Task<> again = store.remove("tessaryn_install_id");
        co_await again;
        Task<std::optional<std::string>> gone = store.read("tessaryn_install_id");
        seen.push_back(co_await gone);
    } catch (const SecureStoreError& error) {
        seen.push_back(std::string("failed: ") + error.what());
    }
    co_return seen;
}

// The three reads in order: nothing before the write, the written value after it, nothing after
// the removal.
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
    // The environment belongs to the whole process and outlives this test, so the present values
    // are read before they are replaced.
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // Points at a socket that does not exist in the new folder, so connecting fails even on a
    // machine with a running session bus. It must be set before the store is used.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.filePath("no-bus")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());

    LogCapture log;
    KeychainSecureStore store("com.quarne.vireldeck");
    EXPECT_EQ(QCoro::waitFor(roundTrip(store)), kExpected);
    EXPECT_TRUE(store.isMemoryOnly());
    EXPECT_TRUE(log.contains("SecureStore: no keyring is running")) << (log.lines().empty() ? "" : log.lines()[0]);
    // The round trip makes six store calls, and each of them meets the missing keyring, yet only
    // one line may be logged.
    EXPECT_EQ(log.lines().size(), 1u) << "the missing keyring is told once";

    // Hidden is needed to see dot files, and Subdirectories to look below the config and data
    // folders.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed part is evaluated only when the check fails, so next() is called only if there
    // is a file to name.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();

    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
}

// Runs inside the private session of the next test only.
TEST(SecureStoreKeyring, ChildWritesToTheKeyringAndAFreshStoreReadsItBack) {
    // The variable is set by the parent test below. In an ordinary run the test skips itself and
    // leaves the user's own keyring alone.
    if (qEnvironmentVariableIsEmpty("VD_KEYRING_CHILD"))
        GTEST_SKIP() << "runs inside WithARunningKeyringValuesLiveInTheKeyring";
    auto write = [](SecureStore& store) -> Task<bool> {
        Task<> pending = store.write("tessaryn_session_token", "token-42");
        co_await pending;
        co_return true;
    };
    auto read = [](SecureStore& store) -> Task<std::optional<std::string>> {
        Task<std::optional<std::string>> pending = store.read("tessaryn_session_token");
        co_return co_await pending;
    };
    KeychainSecureStore writer("com.quarne.vireldeck");
    EXPECT_TRUE(QCoro::waitFor(write(writer)));
    EXPECT_FALSE(writer.isMemoryOnly());
    // Another store has no memory of it: only the keyring can answer.
    KeychainSecureStore reader("com.quarne.vireldeck");
    EXPECT_EQ(QCoro::waitFor(read(reader)), std::optional<std::string>("token-42"));
    // Uses a different key from the token above, and its first read expects nothing there, which
    // holds because the keyring lives in a new folder.
    EXPECT_EQ(QCoro::waitFor(roundTrip(reader)), kExpected);
}

// A real Secret Service (gnome-keyring) on a private session bus, unlocked for the test.
TEST(SecureStoreKeyring, WithARunningKeyringValuesLiveInTheKeyring) {
    const QString session = QStandardPaths::findExecutable("dbus-run-session");
    const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (session.isEmpty() || keyring.isEmpty()) GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon";
    QTemporaryDir home;
    // A copy goes to the child, so this process keeps its own environment and there is nothing to
    // restore.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VD_KEYRING_CHILD", "1");
    // Home, data, config and runtime folders all point into the temporary folder, so the daemon
    // creates its keyring there and not among the user's files.
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    QDir(home.path()).mkpath("run");
    // A runtime folder must be accessible to its owner only, mode 0700. The folder has to exist
    // first, hence mkpath before this.
    QFile::setPermissions(home.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The password is piped into the daemon to unlock it, and eval takes over the variables it
    // prints. exec then replaces the shell with the test binary, so the exit code seen here is
    // that of the tests. "$0" is the binary's path, given after the script on the command line.
    const QString script = QStringLiteral(
        "eval \"$(printf vd-test | gnome-keyring-daemon --unlock --components=secrets)\" && "
        "exec \"$0\" --gtest_filter=SecureStoreKeyring.ChildWritesToTheKeyringAndAFreshStoreReadsItBack");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(session, {"--", "sh", "-c", script, QCoreApplication::applicationFilePath()});
    // Waits at most 60,000 ms, one minute. ASSERT ends the test here, since output and exit code
    // mean nothing while the child is still running.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is 0 for a skipped test too, or when the filter matches none. Only this line
    // proves that the child test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("no keyring is running")) << output.toStdString();
}

}  // namespace
}  // namespace vd

/*
 * Runs the in-memory and the INI-backed preference store through the same table of writes and
 * typed reads, then checks what is particular to files. Each table row writes one value under the
 * key "k" and lists what every getter must return, along with the line expected in the INI file.
 * Later tests read hand-written INI text, let Python parse a written file, and put pipes or
 * oversized files where the settings or lock file belongs. File tests work in a temporary folder,
 * and a writing store is usually closed before its file is examined.
 */
#include "framework/prefs/memory_preference_store.h"
#include "framework/prefs/settings_preference_store.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <limits>
#include <memory>

namespace vd {
namespace {

using Strings = std::vector<std::string>;

// What each typed read gives for one stored value.
struct Reads {
    // An empty optional here means the getter must report the value as absent, not convert it or
    // fall back to a default.
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
    std::optional<std::string> asString;
    std::optional<Strings> asList;
};

struct Row {
    const char* name;
    std::function<void(PreferenceStore&)> write;
    Reads expected;
    const char* iniLine;  // how the value stands in the INI file
};

// The largest value an int64 holds; a detour through double would round it and lose the exact
// number.
const std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Built on first use and shared by the memory and the INI test, so a new row is checked against
// both stores.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"bool true", [](auto& s) { s.setBool("k", true); }, {true, {}, {}, {}, {}}, "k=true"},
        {"bool false", [](auto& s) { s.setBool("k", false); }, {false, {}, {}, {}, {}}, "k=false"},
        {"int", [](auto& s) { s.setInt("k", 42); }, {{}, 42, 42.0, {}, {}}, "k=42"},
        {"negative int", [](auto& s) { s.setInt("k", -7); }, {{}, -7, -7.0, {}, {}}, "k=-7"},
        {"int64 max",
         [](auto& s) { s.setInt("k", int64Max); },
         {{}, int64Max, 9223372036854775807.0, {}, {}},
         "k=9223372036854775807"},
        {"int 0 as a bool", [](auto& s) { s.setInt("k", 0); }, {false, 0, 0.0, {}, {}}, "k=0"},
        {"int 1 as a bool", [](auto& s) { s.setInt("k", 1); }, {true, 1, 1.0, {}, {}}, "k=1"},
        {"whole double 1.0 is no bool", [](auto& s) { s.setDouble("k", 1.0); }, {{}, 1, 1.0, {}, {}}, "k=1.0"},
        {"whole double", [](auto& s) { s.setDouble("k", 2.0); }, {{}, 2, 2.0, {}, {}}, "k=2.0"},
        {"fractional double", [](auto& s) { s.setDouble("k", 2.5); }, {{}, {}, 2.5, {}, {}}, "k=2.5"},
        {"double beyond int64", [](auto& s) { s.setDouble("k", 1e19); }, {{}, {}, 1e19, {}, {}}, "k=1e+19"},
        {"double needing 17 digits",
         [](auto& s) { s.setDouble("k", 0.1 + 0.2); },
         {{}, {}, 0.1 + 0.2, {}, {}},
         "k=0.30000000000000004"},
        {"string", [](auto& s) { s.setString("k", "midnight"); }, {{}, {}, {}, "midnight", {}}, "k=midnight"},
        {"list",
         [](auto& s) {
             // The comma inside the first item shows why the INI line needs quotes: without them
             // the text would split into three items.
             s.setStringList("k", {"a, b", "c"});
         },
         {{}, {}, {}, {}, Strings{"a, b", "c"}},
         "k=\"a, b\", c"},
        {"empty list", [](auto& s) { s.setStringList("k", {}); }, {{}, {}, {}, {}, Strings{}}, "k=@Invalid()"},
    };
    return table;
}

// The context is added to each failure message, because all rows read the same key and would
// otherwise look alike.
void expectReads(const PreferenceStore& store, const Reads& expected, const std::string& context) {
    EXPECT_EQ(store.getBool("k"), expected.asBool) << context;
    EXPECT_EQ(store.getInt("k"), expected.asInt) << context;
    EXPECT_EQ(store.getDouble("k"), expected.asDouble) << context;
    EXPECT_EQ(store.getString("k"), expected.asString) << context;
    EXPECT_EQ(store.getStringList("k"), expected.asList) << context;
}

TEST(PreferenceStore, MemoryStoreFollowsTheExactConversionRule) {
    for (const Row& row : rows()) {
        // A fresh store for each row keeps a value written under "k" by one row from being read by
        // the next.
        MemoryPreferenceStore store;
        row.write(store);
        expectReads(store, row.expected, row.name);
    }
}

QString readText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Reading a copy of the file makes the values come from the text on disk, not from the
// cache QSettings keeps for a file it wrote in this process.
TEST(PreferenceStore, IniFileKeepsTheTypeRecoverableFromText) {
    QTemporaryDir dir;
    int index = 0;
    for (const Row& row : rows()) {
        const QString path = dir.filePath(QStringLiteral("written%1.ini").arg(index));
        // The index moves on only here, after both names are made, so a row's two files share a
        // number, such as written0.ini and copy0.ini.
        const QString copy = dir.filePath(QStringLiteral("copy%1.ini").arg(index++));
        Reads fromText = row.expected;
        // Tests whether a list is expected at all, not whether it has items: the empty list is a
        // value too and keeps its own expectations.
        if (!row.expected.asList) {
            // Text has lost its type: any scalar also reads as a string and a one-item list.
            const std::string text = std::string(row.iniLine).substr(2);
            // The text is the INI line without its leading "k=": "k=42" gives the string "42" and
            // the list {"42"}.
            fromText.asString = text;
            fromText.asList = Strings{text};
        }
        {
            // The inner scope ends the writer before the file's text is compared and copied.
            SettingsPreferenceStore writer(path);
            row.write(writer);
            expectReads(writer, fromText, std::string(row.name) + ", same process");
        }
        // The whole file is compared, so an extra key, section or blank line fails as well as a
        // wrong value.
        EXPECT_EQ(readText(path), QStringLiteral("[General]\n%1\n").arg(QString::fromUtf8(row.iniLine))) << row.name;

        ASSERT_TRUE(QFile::copy(path, copy));
        SettingsPreferenceStore reader(copy);
        expectReads(reader, fromText, std::string(row.name) + ", from the file");
    }
}

TEST(PreferenceStore, IniReadsTextWrittenByOthersByTheSameRules) {
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\ntessaryn_window_width=1280\ntessaryn_window_maximized=false\n"
        "tessaryn_scale=1.25\ntessaryn_yes=yes\ntessaryn_big=99999999999999999999\n");
    // Closing writes out what QFile still buffers, so the store below finds the full text.
    file.close();

    SettingsPreferenceStore store(path);
    EXPECT_EQ(store.getInt("tessaryn_window_width"), 1280);
    // 1280 is a number but neither 0 nor 1, so it does not pass for a boolean.
    EXPECT_EQ(store.getBool("tessaryn_window_width"), std::nullopt);
    EXPECT_EQ(store.getBool("tessaryn_window_maximized"), false);
    EXPECT_EQ(store.getInt("tessaryn_window_maximized"), std::nullopt);
    EXPECT_EQ(store.getDouble("tessaryn_scale"), 1.25);
    // 1.25 has a fraction, so the integer read gives nothing instead of a rounded 1.
    EXPECT_EQ(store.getInt("tessaryn_scale"), std::nullopt);
    EXPECT_EQ(store.getBool("tessaryn_yes"), std::nullopt);
    // Twenty nines exceed the int64 maximum of about 9.22e18, so the integer read is absent; as a
    // double the text rounds to 1e20.
    EXPECT_EQ(store.getInt("tessaryn_big"), std::nullopt);
    EXPECT_EQ(store.getDouble("tessaryn_big"), 1e20);
    EXPECT_EQ(store.getInt("tessaryn_missing"), std::nullopt);
}

// A window that was saved un-maximised as 0 must not come back zoomed (a missing key means true).
TEST(PreferenceStore, ZeroAndOneReadAsBooleansAndOtherNumbersAsAbsent) {
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\ntessaryn_window_maximized=0\ntessaryn_window_fullscreen=1\n"
        "tessaryn_two=2\ntessaryn_half=0.5\ntessaryn_minus=-1\ntessaryn_one_point_zero=1.0\n");
    file.close();

    SettingsPreferenceStore store(path);
    EXPECT_EQ(store.getBool("tessaryn_window_maximized"), false);
    // Plays a caller whose default is true: if 0 were read as absent, value_or would turn it into
    // true.
    EXPECT_EQ(store.getBool("tessaryn_window_maximized").value_or(true), false);
    EXPECT_EQ(store.getBool("tessaryn_window_fullscreen"), true);
    // "1.0" is in this list because the integer text 1 reads as true while the text of a double
    // does not, even when the numbers are equal.
    for (const char* key :
         {"tessaryn_two", "tessaryn_half", "tessaryn_minus", "tessaryn_one_point_zero", "tessaryn_missing"})
        EXPECT_EQ(store.getBool(key), std::nullopt) << key;
}

TEST(PreferenceStore, PythonConfigparserReadsWhatWeWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    {
        // The scope closes the store before another process opens the file.
        SettingsPreferenceStore store(path);
        store.setString("tessaryn_app_theme", "midnight");
        store.setBool("tessaryn_window_maximized", true);
        store.setInt("tessaryn_window_width", 1440);
        store.setDouble("tessaryn_ui_scale", 1.5);
        store.setString("tessaryn_app_language", "vietnamese");
    }
    // The raw parser leaves percent signs alone and hands back each value as a string. The path
    // arrives in the script as sys.argv[1].
    const std::string output = test::runPython(
        "import configparser, json, sys\n"
        "c = configparser.RawConfigParser()\n"
        "c.read(sys.argv[1])\n"
        "print(json.dumps(dict(c['General'])))\n",
        {}, {path});
    const QJsonObject general = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    // All values are compared as text, since the INI format keeps no types and configparser does
    // not guess them.
    EXPECT_EQ(general.value("tessaryn_app_theme").toString(), "midnight");
    EXPECT_EQ(general.value("tessaryn_window_maximized").toString(), "true");
    EXPECT_EQ(general.value("tessaryn_window_width").toString(), "1440");
    EXPECT_EQ(general.value("tessaryn_ui_scale").toString(), "1.5");
    EXPECT_EQ(general.value("tessaryn_app_language").toString(), "vietnamese");
    // The count shows that no further keys were written to the section. Output that is not valid
    // JSON would give an empty object and fail here too.
    EXPECT_EQ(general.size(), 5);
}

TEST(PreferenceStore, RemoveContainsAndKeys) {
    // Declared first so that it is destroyed last: the folder must outlive the INI store that
    // works in it.
    QTemporaryDir dir;
    MemoryPreferenceStore memory;
    SettingsPreferenceStore ini(dir.filePath("keys.ini"));
    // Both stores go through the same steps by way of the base class, so they must agree on what a
    // removed key looks like.
    for (PreferenceStore* store : std::initializer_list<PreferenceStore*>{&memory, &ini}) {
        store->setInt("tessaryn_b", 1);
        store->setString("tessaryn_a", "x");
        EXPECT_TRUE(store->contains("tessaryn_a"));
        store->remove("tessaryn_a");
        EXPECT_FALSE(store->contains("tessaryn_a"));
        EXPECT_EQ(store->getString("tessaryn_a"), std::nullopt);
        EXPECT_EQ(store->keys(), Strings{"tessaryn_b"});
    }
}

TEST(PreferenceStore, DefaultFileIsTheUsersVireldeckIni) {
    // No preference is written in this test, since the default path belongs to the user who runs
    // it.
    SettingsPreferenceStore store;
    EXPECT_TRUE(store.fileName().endsWith("/Vireldeck/Vireldeck.ini")) << store.fileName().toStdString();
    // The file earlier versions kept, found where they found it.
    EXPECT_EQ(store.fileName(), QSettings(QSettings::IniFormat, QSettings::UserScope, "Vireldeck", "Vireldeck").fileName());
}

bool isFifo(const QString& path) {
    struct stat info {};
    // lstat looks at the entry itself and neither follows a link nor opens it. Opening a pipe for
    // reading could block until a writer comes.
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Growing the file by resize writes no data, so on a file system with sparse files even 3 GB takes
// hardly any space. A failing ASSERT leaves only this helper, not the test that called it.
void makeSparse(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
}

// The entries of the folder whose names begin with prefix.
QStringList namesBeginning(const QString& folder, const QString& prefix) {
    // QDir leaves out pipes unless System is given, so without that flag a pipe that was set aside
    // would not be counted.
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

// QSettings reads the file and its lock file with blocking reads of any length: whatever else
// stands there is set aside before it looks, and the settings start empty and are written anew.
TEST(PreferenceStore, ASettingsFileThatIsNoFileOrPastTheCapIsSetAsideAndWrittenAnew) {
    const struct Case {
        const char* name;
        const char* entry;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a pipe at the file", "prefs.ini", [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit(), 0600), 0); }},
        {"a pipe at the lock file", "prefs.ini.lock",
         [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit(), 0600), 0); }},
        {"a file of 3 GB", "prefs.ini", [](const QString& p) { makeSparse(p, 3LL << 30); }},
        {"a lock file of 1 MB", "prefs.ini.lock", [](const QString& p) { makeSparse(p, 1 << 20); }},
    };
    // The large sizes are 3 * 2^30 = 3221225472 bytes, which needs the LL suffix to avoid
    // overflowing an int, and 2^20 = 1048576 bytes for the lock file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.ini");
        // The obstacle must stand there before the store is constructed, because this test is
        // about what opening does with it.
        c.make(dir.filePath(c.entry));
        {
            SettingsPreferenceStore store(path);
            EXPECT_EQ(store.keys(), Strings{});
            store.setString("tessaryn_a", "x");
        }
        EXPECT_EQ(readText(path), "[General]\ntessaryn_a=x\n");
        // Exactly one entry is set aside, and its name starts with that of the entry that was in
        // the way. For a bad lock file that is prefs.ini.lock, not prefs.ini.
        EXPECT_EQ(namesBeginning(dir.path(), QString::fromLatin1(c.entry) + ".damaged-").size(), 1);
    }
}

TEST(PreferenceStore, APipePutAtTheFileWhileTheStoreIsOpenDoesNotHoldTheNextWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    SettingsPreferenceStore store(path);
    store.setString("tessaryn_a", "x");
    // mkfifo fails on an existing name, so the settings file has to go before the pipe can take
    // its place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(path.toLocal8Bit(), 0600), 0);
    // The check made at opening is out of date by now, so the write has to look at the path again.
    // A store that opened the pipe could hang here instead of failing.
    store.setString("tessaryn_b", "y");
    EXPECT_TRUE(SettingsPreferenceStore(path).getString("tessaryn_b") == "y");
    const QStringList aside = namesBeginning(dir.path(), "prefs.ini.damaged-");
    // ASSERT stops the test if nothing was set aside, since front() on an empty list is undefined.
    ASSERT_EQ(aside.size(), 1);
    // The entry set aside is still a pipe, so it was moved and not replaced by a copy of its
    // contents.
    EXPECT_TRUE(isFifo(dir.filePath(aside.front())));
}

}  // namespace
}  // namespace vd

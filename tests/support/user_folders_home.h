// A home folder of the test's own with XDG user directories: Pictures and Videos under other
// names, as a localised desktop has them. HOME and XDG_CONFIG_HOME point at it until it goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vd::test {

class UserFoldersHome {
  public:
    explicit UserFoldersHome(bool makeFolders = true)
        : _oldHome(qgetenv("HOME")), _oldConfig(qgetenv("XDG_CONFIG_HOME")) {
        QDir(_dir.path()).mkpath(QStringLiteral(".config"));
        if (makeFolders) {
            QDir(_dir.path()).mkpath(QStringLiteral("Bilder"));
            QDir(_dir.path()).mkpath(QStringLiteral("Filme"));
        }
        QFile dirs(_dir.filePath(QStringLiteral(".config/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
        qputenv("HOME", _dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", _dir.filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    ~UserFoldersHome() {
        restore("HOME", _oldHome);
        restore("XDG_CONFIG_HOME", _oldConfig);
    }
    UserFoldersHome(const UserFoldersHome&) = delete;
    UserFoldersHome& operator=(const UserFoldersHome&) = delete;

    std::string path() const { return _dir.path().toStdString(); }
    std::string pictures() const { return path() + "/Bilder"; }
    std::string videos() const { return path() + "/Filme"; }

  private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir _dir;
    QByteArray _oldHome;
    QByteArray _oldConfig;
};

}  // namespace vd::test

// A project whose answers the tests set: path, dirty flag, what saving does, recents.
#pragma once

#include "vireldeck_app/app/vireldeck_project_port.h"

#include <QFileInfo>

namespace vd::test {

class FakeProject : public VireldeckProjectPort {
  public:
    QString path;
    bool dirty = false;
    bool session = false;
    bool saveSucceeds = true;
    std::vector<QString> recentList;
    std::vector<QString> reachable;
    std::vector<QString> opened;
    int asked = 0;
    int newProjects = 0;

    QString filePath() const override { return path; }
    bool isDirty() const override { return dirty; }
    bool hasActiveSession() const override { return session; }
    QString windowTitle() const override {
        if (!session) return QStringLiteral("Vireldeck");
        const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).completeBaseName();
        return name + (dirty ? QStringLiteral("*") : QString()) + QStringLiteral(" - Vireldeck");
    }
    Task<void> newProject(std::optional<int64_t> = std::nullopt) override {
        ++newProjects;
        session = true;
        path.clear();
        dirty = false;
        changed();
        co_return;
    }
    Task<void> open(QString p, VireldeckOpenSource) override {
        opened.push_back(p);
        path = p;
        session = true;
        dirty = false;
        changed();
        co_return;
    }
    Task<void> openWithDialog() override { co_return; }
    Task<void> save(bool) override {
        if (saveSucceeds) dirty = false;
        changed();
        co_return;
    }
    Task<bool> settleUnsaved(Ask ask) override {
        if (!dirty) co_return true;
        ++asked;
        Task<VireldeckUnsavedChoice> question = ask(path.isEmpty() ? QStringLiteral("Untitled") : path);
        const VireldeckUnsavedChoice choice = co_await question;
        if (choice == VireldeckUnsavedChoice::cancel) co_return false;
        if (choice == VireldeckUnsavedChoice::discard) co_return true;
        Task<void> saving = save(false);
        co_await saving;
        co_return !dirty;
    }
    Task<std::vector<QString>> loadRecents() override { co_return recentList; }
    Task<bool> resolveRecent(QString p) override {
        co_return std::find(reachable.begin(), reachable.end(), p) != reachable.end();
    }
    Task<void> removeRecent(QString p) override {
        recentList.erase(std::remove(recentList.begin(), recentList.end(), p), recentList.end());
        co_return;
    }
    void setOnChanged(std::function<void()> onChange) override { _onChange = std::move(onChange); }
    void changed() {
        if (_onChange) _onChange();
    }

  private:
    std::function<void()> _onChange;
};

}  // namespace vd::test

// The open product project of the window: it opens a project file in place of whatever is open,
// saves the open project to one, starts a new project and settles unsaved changes. Its content is
// the active document session; its status is the project state (file path and dirty flag).
#pragma once

#include "vireldeck_app/app/vireldeck_file_dialogs.h"
#include "vireldeck_app/app/vireldeck_project_port.h"

#include "framework/lifetime/subscription.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "services/vireldeck/vireldeck_recents.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProviderContainer;
struct VireldeckOpen;

class VireldeckProject : public VireldeckProjectPort {
  public:
    VireldeckProject(ProviderContainer& container, std::unique_ptr<VireldeckFileDialogs> dialogs,
                     std::filesystem::path mediaDirectory);

    // "Untitled" for none; else the file name without a final ".vireldeck" (any case).
    static QString titleFor(const QString& path);

    QString filePath() const override;
    bool isDirty() const override;
    bool hasActiveSession() const override;
    QString windowTitle() const override;

    Task<void> newProject(std::optional<int64_t> seed = std::nullopt) override;
    Task<void> open(QString path, VireldeckOpenSource source) override;
    Task<void> openWithDialog() override;
    Task<void> save(bool saveAs) override;
    Task<bool> settleUnsaved(Ask ask) override;

    // The operations behind the port, answering whether they succeeded.
    Task<bool> openFile(QString path, VireldeckOpenSource source);
    Task<bool> openBytes(std::string bytes, QString path, VireldeckOpenSource source);
    Task<bool> saveTo(std::optional<QString> target, bool saveAs);
    // Why the last open or save failed, in words an agent can act on; none after a success.
    const std::optional<std::string>& lastFailure() const { return _lastFailure; }
    // What the last project opened had left out past the reader's caps, and why.
    const std::vector<std::string>& leftOutAtOpen() const { return _leftOutAtOpen; }
    // The media the last save left out, each said as the window's notice says it; none after a
    // save that carried every medium, or after a failed one.
    const std::vector<std::string>& leftOutAtSave() const { return _leftOutAtSave; }

    Task<std::vector<QString>> loadRecents() override;
    Task<bool> resolveRecent(QString path) override;
    Task<void> removeRecent(QString path) override;

    void setOnChanged(std::function<void()> onChange) override;

    std::function<void(VireldeckOpenSource)> onOpened;
    std::function<void(std::int64_t mediaBytes)> onSaved;
    // How a save encodes the file (encodeVireldeck); tests put a slower one in its place. pages
    // holds every page when the design has more than one; carry says where media whose files are
    // gone may still be found.
    std::function<Task<VireldeckEncoded>(Json appIconMeta, EditorDocumentState document, std::vector<ArchivePage> pages,
                                         VireldeckCarry carry)>
        encodeFile;

  private:
    // The editor project service over the stores installed now.
    TessarynProjectService projectService() const;
    Task<bool> openDecoded(Task<VireldeckOpen> decoding, QString path, VireldeckOpenSource source);
    void openShowcaseWorkspace();
    Task<void> closeSessionsExcept(std::vector<std::string> ids);
    std::vector<std::string> openSessionIds() const;
    // Removes, on a worker, the media extracted for projects no longer open.
    void sweepMedia() const;

    ProviderContainer& _container;
    std::unique_ptr<VireldeckFileDialogs> _dialogs;
    std::filesystem::path _mediaDirectory;
    // The open project's extracted media, held in the media folder until it closes.
    std::shared_ptr<const VireldeckExtractedMedia> _openMedia;
    // Media path -> the token the project's file holds it under, as the open or the last save put
    // it there: what a save over that file looks for when the path's file is gone.
    std::map<std::string, std::string> _embeddedTokens;
    VireldeckRecents _recents;
    std::function<void()> _onChange;
    std::vector<Subscription> _watches;
    std::optional<std::string> _lastFailure;
    std::vector<std::string> _leftOutAtOpen;
    std::vector<std::string> _leftOutAtSave;
    Subscription _cacheRelease;
};

}  // namespace vd

/*
 * Opens, creates and saves the one project a window holds, by swapping document sessions in the
 * provider container and moving their content to and from a project file. Opening from a path and
 * opening from bytes each build a decoding task and meet in openDecoded, which opens the new
 * session before it closes the earlier ones. Saving captures the active session, encodes it and
 * writes the result on the save thread. _openMedia and _embeddedTokens link these paths: an open
 * fills both, and a later save uses the tokens to find media whose files are gone. Media are swept
 * only after the references to the replaced ones are dropped.
 */
#include "vireldeck_app/app/vireldeck_project.h"

#include "vireldeck_app/app/archive_pages.h"
#include "vireldeck_app/app/document_caches.h"
#include "vireldeck_app/app/save_progress_notice.h"

#include "core/l10n/localized.h"
#include "engine/project_archive/project_file_writer.h"
#include "engine/project_archive/saves_in_flight.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/project/service/project_stores_provider.h"
#include "services/shell/bookmark_store.h"
#include "services/studio/appicon_studio_state.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "services/vireldeck/vireldeck_save_thread.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/project/project_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "state/studio/appicon_studio_launch.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QFileInfo>

#include <cmath>

namespace vd {
namespace {

// Equal to 100 * 1048576; a save has to exceed it, not just reach it, before its size is
// announced.
constexpr std::int64_t kLargeFileBytes = 104857600;

QString fileNameOf(const std::string& path) {
    return QString::fromStdString(vireldeckFileNameOf(path));
}

// Tells the window that a save left a medium out, logging why; answers the same words for an agent.
std::string tellLeftOut(const char* words, const std::string& path, const std::string& why) {
    logWarning("vireldeck save", "left out " + why);
    const std::string name = vireldeckFileNameOf(path);
    showTessarynNotice(localized(words, {QString::fromStdString(name)}), NoticeKind::warning);
    // The returned text keeps the untranslated wording, while the notice above goes through
    // localized.
    std::string said = words;
    // words must contain "%@": without it find gives npos and replace throws std::out_of_range.
    // Only the first one is filled in, so "%@ was not found" with a.png becomes "a.png was not
    // found".
    return said.replace(said.find("%@"), 2, name);
}

// Counts as a save in flight from construction to destruction, so quitting waits for it.
class TrackedSave {
  public:
    TrackedSave() : _end(SavesInFlight::shared().begin()) {}
    ~TrackedSave() {
        if (_end) _end();
    }
    // A copy would run the same _end a second time for a single begin, so copying is ruled out.
    TrackedSave(const TrackedSave&) = delete;
    TrackedSave& operator=(const TrackedSave&) = delete;

  private:
    SavesInFlight::End _end;
};

}  // namespace

// encodeFile is initialised before the private members, which works because its lambda reads them
// only when a save calls it. The lambda captures this, so the project must stay at its address and
// outlive a running save.
VireldeckProject::VireldeckProject(ProviderContainer& container, std::unique_ptr<VireldeckFileDialogs> dialogs,
                                   std::filesystem::path mediaDirectory)
    : encodeFile([this](Json meta, EditorDocumentState document, std::vector<ArchivePage> pages,
                        VireldeckCarry carry) -> Task<VireldeckEncoded> {
          const TessarynProjectService service = projectService();
          co_return co_await encodeVireldeck(std::move(meta), std::move(document),
                                             VireldeckMediaRule::standard(_mediaDirectory), service, std::move(pages),
                                             std::move(carry));
      }),
      _container(container),
      _dialogs(std::move(dialogs)),
      _mediaDirectory(std::move(mediaDirectory)),
      _cacheRelease(clearDocumentCachesWhenNoneIsOpen(container)) {
    // What a run that ended left there belongs to no open project.
    sweepMedia();
}

QString VireldeckProject::titleFor(const QString& path) {
    if (path.isEmpty()) return localized("Untitled");
    QString name = QString::fromStdString(vireldeckFileNameOf(path.toStdString()));
    // Ten is the length of ".vireldeck", and one suffix at most is removed: "Deck.VIRELDECK" gives
    // "Deck", while "a.vireldeck.vireldeck" gives "a.vireldeck".
    if (name.endsWith(QStringLiteral(".vireldeck"), Qt::CaseInsensitive)) name.chop(10);
    return name;
}

// saveTo reads the empty string as "no file yet" and then asks for a path.
QString VireldeckProject::filePath() const {
    const std::optional<std::string>& path = _container.read(projectProvider).filePath;
    return path ? QString::fromStdString(*path) : QString();
}

bool VireldeckProject::isDirty() const {
    return _container.read(projectProvider).isDirty;
}

bool VireldeckProject::hasActiveSession() const {
    return _container.read(documentSessionManagerProvider).activeId.has_value();
}

QString VireldeckProject::windowTitle() const {
    _container.read(projectProvider);
    return QString::fromStdString(_container.notifier(projectProvider).windowTitle());
}

// Copies the ids, so the result is a snapshot. newProject and openDecoded take it before they open
// the new session, which keeps that session off the list of those to close.
std::vector<std::string> VireldeckProject::openSessionIds() const {
    std::vector<std::string> ids;
    for (const DocumentSession& session : _container.read(documentSessionManagerProvider).sessions)
        ids.push_back(session.id);
    return ids;
}

void VireldeckProject::openShowcaseWorkspace() {
    const std::optional<std::string> active = _container.notifier(documentSessionManagerProvider).activeSessionId();
    if (active) _container.notifier(showcaseWorkspaceProvider).open(*active);
}

// Closes exactly the sessions listed; keeping the new one out is up to the caller. The list is
// taken by value so that it lives in the coroutine frame while each close is awaited.
Task<void> VireldeckProject::closeSessionsExcept(std::vector<std::string> ids) {
    DocumentSessionManager& sessions = _container.notifier(documentSessionManagerProvider);
    for (std::string id : ids) co_await sessions.closeTab(std::move(id));
}

void VireldeckProject::sweepMedia() const {
    // The job gets its own copy of the folder path and no pointer to this object, so it may run
    // after the project is destroyed.
    WorkerPool::shared().post([folder = _mediaDirectory] { sweepExtractedMedia(folder); });
}

Task<void> VireldeckProject::newProject(std::optional<int64_t> seed) {
    const std::vector<std::string> previous = openSessionIds();
    openRandomAppIconStudioIn(_container, seed);
    co_await closeSessionsExcept(previous);
    if (!previous.empty()) releaseReplacedProject(_container);
    // The previous project's media must be let go before sweepMedia, since a held medium stays in
    // the media folder.
    _openMedia.reset();
    _embeddedTokens.clear();
    sweepMedia();
    openShowcaseWorkspace();
    _container.notifier(editorDocumentProvider).setName(localized("Untitled").toStdString());
    // Comes last, so that none of the steps above, the naming included, leaves the new project
    // marked as changed.
    _container.notifier(projectProvider).markDirtyCleared();
}

TessarynProjectService VireldeckProject::projectService() const {
    // Read at each use, so stores installed after start-up are the ones used.
    return _container.read(projectStoresProvider).service();
}

// The port has no result to pass on, so success is dropped here; a refused file still shows a
// notice and fills lastFailure.
Task<void> VireldeckProject::open(QString path, VireldeckOpenSource source) {
    co_await openFile(std::move(path), source);
}

Task<bool> VireldeckProject::openFile(QString path, VireldeckOpenSource source) {
    const TessarynProjectService service = projectService();
    Task<VireldeckOpen> decoding = openVireldeckFile(path.toStdString(), _mediaDirectory, service);
    co_return co_await openDecoded(std::move(decoding), path, source);
}

// path is not read here. It becomes the file path of the session that holds these bytes, and it is
// added to the recent list.
Task<bool> VireldeckProject::openBytes(std::string bytes, QString path, VireldeckOpenSource source) {
    const TessarynProjectService service = projectService();
    Task<VireldeckOpen> decoding = decodeVireldeck(std::move(bytes), _mediaDirectory, service);
    co_return co_await openDecoded(std::move(decoding), path, source);
}

// Replaces the open project with the decoded one. Everything that can refuse the file happens
// before the first session call, so an answer of false leaves the open sessions as they were.
Task<bool> VireldeckProject::openDecoded(Task<VireldeckOpen> decoding, QString path, VireldeckOpenSource source) {
    _lastFailure.reset();
    std::optional<VireldeckOpen> opened;
    std::optional<std::string> refusal;
    // Only VireldeckFileException counts as a refusal; another exception type passes through to
    // the awaiting caller without a notice.
    try {
        opened = co_await std::move(decoding);
    } catch (const VireldeckFileException& error) {
        logWarning("vireldeck open", error.what());
        refusal = error.refusalMessage();
        // The detail goes into lastFailure, while the notice shows the refusal message alone.
        _lastFailure = error.refusalMessage() + (error.detail() ? " (" + *error.detail() + ")" : std::string());
    }
    // The AppIcon section is read before any session opens, so a damaged one changes nothing.
    std::optional<AppIconStudioMeta> meta;
    if (!refusal) {
        try {
            meta = appIconStudioMetaFromJson(opened->appIconMeta);
        } catch (const std::exception& error) {
            logWarning("vireldeck open", std::string("AppIcon section: ") + error.what());
            // A damaged AppIcon section is shown to the user in the words of a broken file; the
            // parser's own message goes to the log and to lastFailure.
            refusal = VireldeckFileException(VireldeckFileProblem::broken).refusalMessage();
            _lastFailure = *refusal + " (AppIcon section: " + error.what() + ")";
        }
    }
    if (refusal) {
        // What the failed open extracted goes, unless the open project holds it too.
        opened.reset();
        sweepMedia();
        showTessarynNotice(localized(QString::fromStdString(*refusal)), NoticeKind::error);
        co_return false;
    }
    const std::vector<std::string> previous = openSessionIds();
    DocumentSessionManager& sessions = _container.notifier(documentSessionManagerProvider);
    // saveTo passes pages on only for a design with more than one, so an empty list is normal
    // here: it becomes nullopt and the document alone is the content.
    std::optional<std::vector<PageState>> pages;
    if (!opened->pages.empty()) {
        pages.emplace();
        for (const ArchivePage& page : opened->pages) pages->push_back(pageStateOf(page));
    }
    sessions.openSession(std::move(opened->document), path.toStdString(), false, nullptr, std::move(pages), false);
    // meta has a value at this point, because a failed parse set refusal and returned above.
    if (const std::optional<std::string> id = sessions.activeSessionId())
        _container.notifier(appIconStudioProvider).startWithMeta(std::move(*meta), *id);
    // The new session is already open, so the session list does not run empty between the two
    // projects.
    co_await closeSessionsExcept(previous);
    if (!previous.empty()) releaseReplacedProject(_container);
    // Replaces the hold on the previous project's media, which has to happen before the sweep
    // below so that the sweep can take them.
    _openMedia = std::move(opened->media);
    _embeddedTokens.clear();
    // Turns the token-to-file map round, because a save starts from a medium's path and needs its
    // token.
    for (const auto& [token, file] : _openMedia->files()) _embeddedTokens[file.string()] = token;
    sweepMedia();
    openShowcaseWorkspace();
    // Not awaited, so opening does not wait for the recent list and its outcome is ignored.
    static_cast<void>(_recents.add(path.toStdString()));
    _leftOutAtOpen = std::move(opened->leftOut);
    for (const std::string& dropped : opened->dropped) {
        logWarning("vireldeck open", "left out a media setting naming a file outside the project: " + dropped);
        showTessarynNotice(localized("%@ is outside the project and was left out.", {fileNameOf(dropped)}),
                           NoticeKind::warning);
    }
    if (onOpened) onOpened(source);
    co_return true;
}

Task<void> VireldeckProject::openWithDialog() {
    const std::optional<QString> path = co_await _dialogs->pickOpenPath();
    if (path) co_await open(*path, VireldeckOpenSource::open);
}

Task<void> VireldeckProject::save(bool saveAs) {
    co_await saveTo(std::nullopt, saveAs);
}

// Answers false when there is no active session, when the path dialog is dismissed and when the
// save fails; only the failed save sets _lastFailure.
Task<bool> VireldeckProject::saveTo(std::optional<QString> target, bool saveAs) {
    DocumentSessionManager& sessions = _container.notifier(documentSessionManagerProvider);
    if (!sessions.activeSessionId()) co_return false;
    // A target given by the caller wins and saveAs is then ignored. Without one, a plain save of a
    // project that has no file asks for a path just as "save as" does.
    if (!target) {
        const QString current = filePath();
        if (saveAs || current.isEmpty()) {
            target = co_await _dialogs->pickSavePath(titleFor(current));
            if (!target) co_return false;
        } else {
            target = current;
        }
    }
    // Created after the dialog, so waiting for a path does not count as a save in flight. It lives
    // in the coroutine frame and so covers each suspension up to the return.
    const TrackedSave tracked;
    // Nothing suspends from here until encodeFile is called, so the page, the revision and the
    // AppIcon section all describe the same moment. An await in between would let edits slip into
    // some of them.
    const PageState page = sessions.captureActive();
    std::vector<ArchivePage> pages;
    if (sessions.pages().size() > 1) pages = archivePagesWith(sessions.pages(), page);
    // Edits made while the file is encoded are not in it, so they stay unsaved.
    const uint64_t revision = _container.notifier(projectProvider).editRevision();
    const Json meta = appIconStudioMetaJson(_container.read(appIconStudioProvider));
    const SaveProgressNotice progress(localized("Saving %@...", {titleFor(*target)}));
    const std::filesystem::path path(target->toStdString());
    std::shared_ptr<const VireldeckEncoded> encoded;
    std::int64_t size = 0;
    std::optional<std::string> failure;
    _lastFailure.reset();
    _leftOutAtSave.clear();
    try {
        // A medium whose file is gone is looked for in the project's own file, which holds what it
        // was opened with or last saved with, and in the file this save replaces.
        Task<VireldeckEncoded> encoding =
            encodeFile(meta, page.document, std::move(pages),
                       VireldeckCarry{path, _mediaDirectory, _embeddedTokens, filePath().toStdString()});
        // Shared ownership lets the write job on the other thread and this coroutine both hold the
        // encoded content.
        encoded = std::make_shared<const VireldeckEncoded>(co_await std::move(encoding));
        // The media stream from their files into the package; nothing of it waits on this thread.
        OffThreadAwaiter<std::int64_t> writing(onVireldeckSaveThread(), [path, encoded, report = progress.reporter()] {
            return writeVireldeckFile(path, *encoded, report);
        });
        size = co_await writing;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // A failed save returns before the path, the dirty state and _embeddedTokens are updated, so
    // they still describe the last file that was opened or saved.
    if (failure) {
        logWarning("vireldeck save", *failure);
        _lastFailure = *failure;
        showTessarynNotice(localized("The project could not be saved."), NoticeKind::error);
        co_return false;
    }
    BookmarkStore::mint(target->toStdString());
    // Passes the revision read at capture, not the current one: if 7 was captured and an edit made
    // it 8 during the write, 7 is what was saved.
    _container.notifier(projectProvider).markSaved(target->toStdString(), false, revision);
    static_cast<void>(_recents.add(target->toStdString()));
    // The tokens belong to the file just written, so they replace the old ones only after the
    // write succeeded. The next save hands them to VireldeckCarry.
    _embeddedTokens = encoded->tokenOfPath;
    for (const auto& [missing, why] : encoded->missing)
        _leftOutAtSave.push_back(tellLeftOut("%@ was not found and is not in the project.", missing, why));
    for (const auto& [unusable, why] : encoded->unusable)
        _leftOutAtSave.push_back(
            tellLeftOut("%@ is gone, and the copy the project file held could not be used: it is not in the project.",
                        unusable, why));
    for (const auto& [refused, why] : encoded->refused)
        _leftOutAtSave.push_back(tellLeftOut("%@ cannot go into the project and was left out.", refused, why));
    if (size > kLargeFileBytes)
        showTessarynNotice(localized("Saved - %@ MB with its media.",
                                     {QString::number(static_cast<std::int64_t>(std::ceil(size / 1048576.0)))}),
                           NoticeKind::success);
    if (onSaved) onSaved(encoded->mediaBytes);
    // The copies carried into the file are needed no more once it is written.
    const bool carried = encoded->carried != nullptr;
    // Drops this coroutine's hold on the carried copies before the sweep. The flag is read first
    // because encoded is null afterwards.
    encoded.reset();
    if (carried) sweepMedia();
    co_return true;
}

// Callers must go ahead only on true. Choosing to save still gives false if the path dialog is
// dismissed or the save fails, so unsaved work is not replaced.
Task<bool> VireldeckProject::settleUnsaved(Ask ask) {
    if (!isDirty()) co_return true;
    const VireldeckUnsavedChoice choice = co_await ask(titleFor(filePath()));
    if (choice == VireldeckUnsavedChoice::save) co_return co_await saveTo(std::nullopt, false);
    co_return choice == VireldeckUnsavedChoice::discard;
}

Task<std::vector<QString>> VireldeckProject::loadRecents() {
    std::vector<QString> paths;
    for (const std::string& path : co_await _recents.load()) paths.push_back(QString::fromStdString(path));
    co_return paths;
}

Task<bool> VireldeckProject::resolveRecent(QString path) {
    co_return VireldeckRecents::resolveRecent(path.toStdString()).has_value();
}

Task<void> VireldeckProject::removeRecent(QString path) {
    co_await _recents.remove(path.toStdString());
}

// Holds one callback: a second call replaces the first, and clearing _watches drops the earlier
// listeners so that a change is not reported twice. The two providers report separately, so an
// action that changes both calls onChange more than once. An empty function turns reporting off.
void VireldeckProject::setOnChanged(std::function<void()> onChange) {
    _onChange = std::move(onChange);
    _watches.clear();
    _watches.push_back(_container.listen(projectProvider, [this](const ProjectState&) {
        if (_onChange) _onChange();
    }));
    _watches.push_back(_container.listen(documentSessionManagerProvider, [this](const DocumentSessionList&) {
        if (_onChange) _onChange();
    }));
}

}  // namespace vd

// A product project file's bytes from the open document and its AppIcon section, and back.
// Every picture and video the Showcase settings name travels inside the file, so the project
// reopens on another machine; which files the settings may name is the media rule's to say.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "layers/document/editor_document_state.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/vireldeck/vireldeck_carried_media.h"
#include "services/vireldeck/vireldeck_media_rule.h"
#include "services/vireldeck/vireldeck_package.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class VireldeckExtractedMedia;

// A project ready to be written: the editor project's bytes and the media, which stay in their
// files (open, so a rename meanwhile changes nothing) until the package is written.
struct VireldeckEncoded {
    std::string project;
    std::vector<VireldeckMediaEntry> media{};
    std::int64_t mediaBytes = 0;         // the distinct media embedded, each counted once
    // Media paths that name no readable regular file (gone, unreadable, a pipe or a folder in its
    // place, or a "media:" reference its project file lacked) and whose bytes neither the
    // project's file nor the file replaced holds, with why, in visiting order. The file goes
    // without them.
    std::vector<std::pair<std::string, std::string>> missing{};
    // Media paths whose file is gone and whose bytes the project's file (or the file replaced) held
    // but could not give, checked against their token, with why. The file goes without them too.
    std::vector<std::pair<std::string, std::string>> unusable{};
    // Media paths the rule kept out (not chosen, a system file, too large), with why.
    std::vector<std::pair<std::string, std::string>> refused{};
    // Media path -> the token it is embedded under, carried ones included: where a later save
    // over this file finds it when its file is gone.
    std::map<std::string, std::string> tokenOfPath{};
    // The copies of the carried media, held in the media folder until the file is written.
    std::shared_ptr<const VireldeckExtractedMedia> carried{};
};

struct VireldeckOpen {
    EditorDocumentState document;  // the first page's, which the Showcase shows
    // Every page with its settings when the design has more than one; empty for a single page.
    std::vector<ArchivePage> pages{};
    Json appIconMeta;  // media references resolved to local files; an empty object without a section
    // Paths the file's media settings named outside the project, dropped unread.
    std::vector<std::string> dropped{};
    // What the editor project's reader left out past its caps, and why.
    std::vector<std::string> leftOut{};
    // The media extracted for it, held in the media folder while this or a copy lives: whoever
    // keeps the project open keeps it, and a sweep of the folder removes them once none does.
    std::shared_ptr<const VireldeckExtractedMedia> media{};
};

// Opens and hashes each medium the rule lets through on a worker, reading it in pieces (never
// whole). A medium that cannot be read is taken from carry's project file or replaced file when
// one holds it under the token carry knows for its path (extracted on a save thread, verified by
// the token); else it lands in `unusable` when one held it, in `missing` when none did. Media the
// rule refuses land in `refused`; other failures propagate. pages holds every page when the design
// has more than one (document is then the active page's). The service (made over the process's
// project stores) must outlive the task.
Task<VireldeckEncoded> encodeVireldeck(Json appIconMeta, EditorDocumentState document, VireldeckMediaRule rule,
                                       const TessarynProjectService& service, std::vector<ArchivePage> pages = {},
                                       VireldeckCarry carry = {});

// The package's bytes in memory.
std::string vireldeckPackageBytes(const VireldeckEncoded& encoded);
// Writes the package to path as project files are written (the previous file stays whole until
// the new one is complete and synced), each medium streamed from its file; answers the bytes
// written. Blocks: call it on a worker. progress hears from 0 to 1 on the calling thread.
std::int64_t writeVireldeckFile(const std::filesystem::path& path, const VireldeckEncoded& encoded,
                                const std::function<void(double fraction)>& progress = {});

// Throws VireldeckFileException for a file that is not a readable project, or whose media do not
// fit in the media folder's disk; other folder and file errors while extracting media propagate.
// The container and the editor project's archive are checked and the pages built on workers (the
// process's stores take what the project brings on the calling thread), and only then are the
// media streamed into mediaDirectory, again on a worker.
Task<VireldeckOpen> decodeVireldeck(std::string bytes, std::filesystem::path mediaDirectory,
                                    const TessarynProjectService& service);
// The same from a file, judged by its type and size before a byte is read (a refusal is the
// exception's `unreadable` problem) and read on a worker as far as it is needed.
Task<VireldeckOpen> openVireldeckFile(std::filesystem::path path, std::filesystem::path mediaDirectory,
                                      const TessarynProjectService& service);

}  // namespace vd

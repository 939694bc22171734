#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"

#include "framework/storage/app_data_directory.h"

#include <QUrl>

#include <stdexcept>
#include <system_error>

namespace vd {
namespace {

bool safeNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string safeNamePart(std::string_view text) {
    std::string part(text.substr(0, AppIconBackdropStore::kMaxNamePart));
    for (char& c : part)
        if (!safeNameChar(c)) c = '_';
    return part.empty() ? std::string("_") : part;
}

void requireHttps(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        throw std::invalid_argument("Download failed (backdrop photos are fetched over https only)");
}

bool storedWhole(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) >= 1 && !error;
}

}  // namespace

std::filesystem::path AppIconBackdropStore::folder() {
    return AppDataDirectory::resolveNow() / kFolderName;
}

std::string AppIconBackdropStore::fileNameFor(std::string_view provider, std::string_view id) {
    return safeNamePart(provider) + "-" + safeNamePart(id) + ".jpg";
}

Task<std::string> AppIconBackdropStore::download(BackdropStockClient& client, BackdropPhoto photo) {
    Task<std::string> downloading = download(client, std::move(photo), folder());
    co_return co_await std::move(downloading);
}

Task<std::string> AppIconBackdropStore::download(BackdropStockClient& client, BackdropPhoto photo,
                                                 std::filesystem::path folder, AtomicWriteOptions write) {
    createdDirectory(folder);
    const std::filesystem::path target = folder / fileNameFor(photo.provider, photo.id);
    if (storedWhole(target)) co_return target.string();
    requireHttps(photo.insertUrl);
    Task<void> tracking = client.trackDownload(photo);
    co_await std::move(tracking);
    Task<QByteArray> fetching = client.fetchBytes(photo.insertUrl);
    const QByteArray bytes = co_await std::move(fetching);
    writeFileAtomically(target, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), write);
    co_return target.string();
}

}  // namespace vd

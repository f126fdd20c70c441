// File access on a POSIX file system, with reads through SDL so that packaged assets work too.
#include "platform/files/FileUtils.h"

#include "platform/files/StorageSync.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kPrefOrg = "Quorvel";
constexpr const char* kPrefApp = "TackloBlocks";

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the path itself, or for a symbolic link the file it points at, so
// that replacing it keeps the link. Empty (errno set) for a link that points at nothing.
std::string saveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || (st.st_mode & S_IFMT) != S_IFLNK) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool existsAs(const std::string& path, mode_t type) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

void logErrno(const char* what, const std::string& path) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s %s: %s", what, path.c_str(), std::strerror(errno));
}

using WriteCall = long (*)(int, const void*, std::size_t);

long realWrite(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

// Writes all bytes, resuming after short writes and interruptions. A write that takes no byte
// without an error means the device is full.
bool writeAll(WriteCall call, int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const long n = call(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            errno = ENOSPC;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    return writeAll(&realWrite, fd, data, size);
}

// Flushes a directory's entries; the errno of the failing call is kept for the caller.
bool syncDirectory(const FileUtils::SystemCalls& calls, const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = calls.fsyncDirectory(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

const char* describeStep(FileUtils::SafeWriteStep step) {
    switch (step) {
    case FileUtils::SafeWriteStep::None: return "write";
    case FileUtils::SafeWriteStep::CreateTemp: return "cannot create a temporary file for";
    case FileUtils::SafeWriteStep::Write: return "cannot write the temporary file for";
    case FileUtils::SafeWriteStep::Sync: return "cannot flush the temporary file for";
    case FileUtils::SafeWriteStep::Close: return "cannot close the temporary file for";
    case FileUtils::SafeWriteStep::Rename: return "cannot rename the temporary file over";
    case FileUtils::SafeWriteStep::SyncDirectory: return "cannot flush the directory of";
    }
    return "cannot write";
}

std::string defaultAssetRoot() {
    if (const char* env = std::getenv("TACKLO_ASSET_DIR"); env != nullptr && *env != '\0') {
        return withSlash(env);
    }
#ifdef TACKLO_BUILD_ASSET_DIR
    if (existsAs(TACKLO_BUILD_ASSET_DIR, S_IFDIR)) {
        return withSlash(TACKLO_BUILD_ASSET_DIR);
    }
#endif
    std::string root;
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        root = base;
        SDL_free(base);
    }
    return withSlash(root) + "assets/";
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils s_instance;
    return s_instance;
}

FileUtils::FileUtils() : m_assetRoot(defaultAssetRoot()) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

void FileUtils::setAssetRoot(const std::string& root) {
    m_assetRoot = withSlash(root);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (isAbsolute(name)) {
        return isFileExist(name) ? name : std::string();
    }
    for (const std::string& search : m_searchPaths) {
        const std::string dir = isAbsolute(search) ? withSlash(search) : m_assetRoot + withSlash(search);
        if (std::string candidate = dir + name; isFileExist(candidate)) {
            return candidate;
        }
    }
    std::string candidate = m_assetRoot + name;
    return isFileExist(candidate) ? candidate : std::string();
}

bool FileUtils::getData(const std::string& name, std::vector<std::uint8_t>& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "cannot open %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Read until the end rather than trusting the size, which a growing file can outrun.
    std::uint8_t chunk[16384];
    std::size_t n = 0;
    while ((n = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
    }
    SDL_RWclose(file);
    return true;
}

long long FileUtils::fileSize(const std::string& path) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG) {
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

bool FileUtils::getString(const std::string& name, std::string& out) const {
    std::vector<std::uint8_t> bytes;
    const bool ok = getData(name, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

bool FileUtils::writeData(const std::string& path, const void* data, std::size_t size) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logErrno("cannot create", path);
        return false;
    }
    bool ok = writeAll(fd, data, size);
    if (!ok) {
        logErrno("cannot write", path);
    }
    if (::close(fd) != 0 && ok) {
        logErrno("cannot close", path);
        ok = false;
    }
    if (ok) StorageSync::changed();
    return ok;
}

FileUtils::SystemCalls FileUtils::realSystemCalls() {
    return {&::mkstemp, &realWrite, &::fsync, &::close, &::rename, &StorageSync::flushDirectory};
}

bool FileUtils::writeDataSafely(const std::string& path, const void* data, std::size_t size,
                                SafeWriteResult* result) const {
    SafeWriteResult local;
    SafeWriteResult& r = result != nullptr ? *result : local;
    r = {};
    const auto fail = [&r, &path](SafeWriteStep step) {
        r.failedStep = step;
        r.error = errno;
        logErrno(describeStep(step), path);
        return false;
    };
    const std::string target = saveTarget(path);
    if (target.empty()) {
        errno = ENOENT;
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s is a symbolic link to a file that does not exist; not written",
                     path.c_str());
        r.failedStep = SafeWriteStep::CreateTemp;
        r.error = ENOENT;
        return false;
    }
    std::string temp = target + kTempSuffix + "XXXXXX";
    const int fd = m_calls.makeTemp(temp.data());
    if (fd < 0) {
        return fail(SafeWriteStep::CreateTemp);
    }
    // A failed fsync must not be retried on the same file: the kernel may already have dropped
    // the dirty pages, so a second fsync can succeed without the data being on disk.
    bool ok = true;
    if (!writeAll(m_calls.write, fd, data, size)) {
        ok = fail(SafeWriteStep::Write);
    } else if (m_calls.fsync(fd) != 0) {
        ok = fail(SafeWriteStep::Sync);
    }
    if (m_calls.close(fd) != 0 && ok) {
        ok = fail(SafeWriteStep::Close);
    }
    if (ok && m_calls.rename(temp.c_str(), target.c_str()) != 0) {
        ok = fail(SafeWriteStep::Rename);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    r.replaced = true;
    // The new file is in place; without the directory flush a crash could still bring back the
    // old one, so the caller hears of it and writes again later.
    if (!syncDirectory(m_calls, parentOf(target))) {
        return fail(SafeWriteStep::SyncDirectory);
    }
    return true;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return existsAs(path, S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return existsAs(path, S_IFDIR);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) != 0) return false;
    StorageSync::changed();
    return true;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        logErrno("cannot rename", from);
        return false;
    }
    StorageSync::changed();
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    // Make each missing ancestor in turn; one that appears meanwhile (EEXIST) is fine.
    for (std::size_t pos = 0; pos != std::string::npos;) {
        pos = path.find('/', pos + 1);
        const std::string prefix = path.substr(0, pos);
        if (!prefix.empty() && !isDirectoryExist(prefix) && ::mkdir(prefix.c_str(), 0755) != 0 &&
            errno != EEXIST) {
            logErrno("cannot create directory", prefix);
            return false;
        }
    }
    return isDirectoryExist(path);
}

void FileUtils::removeSafeWriteLeftovers(const std::string& path) const {
    if (path.empty()) {
        return;
    }
    std::vector<std::string> files{path};
    if (const std::string target = saveTarget(path); !target.empty() && target != path) {
        files.push_back(target);
    }
    for (const std::string& file : files) {
        const std::string dir = withSlash(parentOf(file));
        const std::string prefix = file.substr(file.find_last_of('/') + 1) + kTempSuffix;
        for (const std::string& name : listDirectory(dir)) {
            if (name.compare(0, prefix.size(), prefix) == 0) {
                (void)removeFile(dir + name);
            }
        }
    }
}

std::vector<std::string> FileUtils::listDirectory(const std::string& path) const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileUtils::writablePath() {
    if (!m_writableOverride.empty()) {
        return createDirectory(m_writableOverride) ? m_writableOverride : std::string();
    }
    // An empty XDG_DATA_HOME means "unset"; SDL would otherwise put the directory at the root
    // of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '\0') {
        ::unsetenv("XDG_DATA_HOME");
    }
    char* pref = SDL_GetPrefPath(kPrefOrg, kPrefApp);
    if (pref == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no per-user data directory: %s", SDL_GetError());
        return {};
    }
    std::string path = withSlash(pref);
    SDL_free(pref);
    return path;
}

void FileUtils::setWritablePathOverride(const std::string& dir) {
    m_writableOverride = withSlash(dir);
}

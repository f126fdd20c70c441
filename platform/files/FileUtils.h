// File access for the game and the engine layer: search paths, the asset root, whole-file reads
// and writes, and the per-user writable directory. Names are UTF-8, separators are '/'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileUtils {
public:
    // The process-wide instance; created on first use, never destroyed.
    static FileUtils& instance();

    // Search paths, tried in order for a relative name. A relative search path is taken under
    // the asset root; an absolute one is used as it is. After the search paths the asset root
    // itself is tried.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    // The asset root defaults to TACKLO_ASSET_DIR when set, else the build tree's asset folder
    // when it exists, else "assets/" beside the executable. Always ends with '/'.
    void setAssetRoot(const std::string& root);
    [[nodiscard]] const std::string& assetRoot() const { return m_assetRoot; }

    // Path of an existing regular file for a name: an absolute name is checked as it is, a
    // relative one through the search paths. Empty when nothing is found.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;

    // Whole-file reads of a name resolved as above. On failure `out` is left empty.
    [[nodiscard]] bool getData(const std::string& name, std::vector<std::uint8_t>& out) const;
    // The size in bytes of the regular file at a path (not searched), or -1 when there is none.
    // A file from outside is sized before it is read, so that a huge one is refused at once.
    [[nodiscard]] long long fileSize(const std::string& path) const;
    [[nodiscard]] bool getString(const std::string& name, std::string& out) const;

    // Writes a whole file at a path (not searched), replacing what was there. A failure can
    // leave a partly written file; use writeDataSafely for anything the player would miss.
    [[nodiscard]] bool writeData(const std::string& path, const void* data, std::size_t size) const;

    // The steps of a crash-safe replacement, in order.
    enum class SafeWriteStep { None, CreateTemp, Write, Sync, Close, Rename, SyncDirectory };
    struct SafeWriteResult {
        SafeWriteStep failedStep = SafeWriteStep::None;
        int error = 0;          // errno of the failing step; ENOSPC for a write that stopped short
        bool replaced = false;  // the new file is in place (also when only the directory flush failed)
    };

    // Crash-safe replacement: writes a uniquely named temporary file in the same directory
    // (named after the target with the suffix kTempSuffix and a unique tail), checks every
    // write, flushes it to disk, renames it over the target and flushes the directory. On a
    // failure before the rename the temporary file is removed and the old file is left as it
    // was; when only the directory flush fails the new file is in place but a crash could still
    // bring back the old one. True only when every step worked; `result` says which step
    // failed and why. Any file the player would miss goes through here. A path that is a
    // symbolic link is written through to the file it points at (the temporary file beside that
    // file), so that the link and its target never part; a link to nothing is refused (ENOENT
    // at CreateTemp).
    [[nodiscard]] bool writeDataSafely(const std::string& path, const void* data, std::size_t size,
                                       SafeWriteResult* result = nullptr) const;
    static constexpr const char* kTempSuffix = ".tmp-";
    // Removes the temporary files that safe writes of `path` left when the program was stopped
    // in the middle of one: beside the file a symbolic link points at, where writeDataSafely
    // makes them, and beside the path itself (a link that was once a file). Called at start,
    // before the file is first read or written.
    void removeSafeWriteLeftovers(const std::string& path) const;

    // The system calls the safe write goes through. Tests replace them to make any one step
    // fail; each has the signature and the errno convention of the POSIX call it stands for.
    struct SystemCalls {
        int (*makeTemp)(char* pattern);                                      // mkstemp
        long (*write)(int fd, const void* data, std::size_t size);           // write
        int (*fsync)(int fd);                                                // fsync of the file
        int (*close)(int fd);                                                // close
        int (*rename)(const char* from, const char* to);                     // rename
        int (*fsyncDirectory)(int fd);                                       // fsync of the directory
    };
    [[nodiscard]] static SystemCalls realSystemCalls();
    void setSystemCalls(const SystemCalls& calls) { m_calls = calls; }

    // Plain file-system operations on paths (not searched).
    [[nodiscard]] bool isFileExist(const std::string& path) const;       // a regular file
    [[nodiscard]] bool isDirectoryExist(const std::string& path) const;
    [[nodiscard]] bool removeFile(const std::string& path) const;        // false if it was not there
    [[nodiscard]] bool renameFile(const std::string& from, const std::string& to) const;
    [[nodiscard]] bool createDirectory(const std::string& path) const;   // with parents; true if it exists
    // Names (not paths) of the entries of a directory, sorted; empty when it cannot be read.
    [[nodiscard]] std::vector<std::string> listDirectory(const std::string& path) const;

    // The per-user directory for the game's own files, ending with '/', created on first use.
    // An override (command-line option, tests) wins over the platform's per-user data
    // directory. Empty when no such directory can be had.
    [[nodiscard]] std::string writablePath();
    void setWritablePathOverride(const std::string& dir);  // empty clears the override

private:
    FileUtils();

    std::vector<std::string> m_searchPaths;
    std::string m_assetRoot;
    std::string m_writableOverride;
    SystemCalls m_calls = realSystemCalls();
};

// The browser's storage flush: the in-memory file system under /libsdl (an IDBFS mount, see
// storage.js) is copied to IndexedDB after every change. Copies run one at a time; a change made
// while one runs asks for one more when it ends, which then carries every change since. A copy
// that fails is a failed save for the player at once (as the save itself has long returned, it
// is reported as a late outcome of the writer's), and so is the first that works after it.
#include "platform/files/StorageSync.h"

#include "platform/files/BackgroundWriter.h"

#include <emscripten.h>

#include <cerrno>
#include <utility>

namespace {

bool s_flushing = false;
bool s_flushWanted = false;
int s_lastError = 0;  // errno for the last copy that ended, 0 when it worked

// The page has no threads: saves are written on the frame that asks for them (into memory, which
// is quick), and only the copy to IndexedDB runs in the background. Set before main, so that no
// save can reach the writer's thread.
const bool s_writesInline = [] {
    BackgroundWriter::instance().setInline(true);
    return true;
}();

// QuotaExceededError is the browser's full disk; any other failure is an I/O error.
EM_JS(void, startCopyToIndexedDb, (), {
    FS.syncfs(false, function(error) {
        var quota = error && (error.name === "QuotaExceededError" || error.code === 22);
        if (error) err("the saved games cannot be stored: " + error);
        _tackloStorageCopied(error ? (quota ? 1 : 2) : 0);
        if (_tackloStorageSettled()) dropUnstoredFiles();
    });
});

void reportCopy(int error) {
    BackgroundWriter::Outcome outcome;
    outcome.written = error == 0;
    outcome.result.error = error;
    if (error != 0) outcome.result.failedStep = FileUtils::SafeWriteStep::SyncDirectory;
    BackgroundWriter::instance().report(std::move(outcome));
}

void startCopy() {
    s_flushing = true;
    s_flushWanted = false;
    startCopyToIndexedDb();
}

}  // namespace

// Called by the page when a copy ends: 0 done, 1 quota full, 2 another failure.
extern "C" EMSCRIPTEN_KEEPALIVE void tackloStorageCopied(int outcome) {
    const int error = outcome == 0 ? 0 : (outcome == 1 ? ENOSPC : EIO);
    if (error != 0 || s_lastError != 0) reportCopy(error);
    s_lastError = error;
    s_flushing = false;
    if (s_flushWanted) startCopy();
}

// Whether every change so far is in IndexedDB: no copy runs or is wanted, and the last one
// worked. A page that goes before then keeps its files in localStorage (storage.js).
extern "C" EMSCRIPTEN_KEEPALIVE int tackloStorageSettled() {
    return !s_flushing && !s_flushWanted && s_lastError == 0 ? 1 : 0;
}

namespace StorageSync {

int flushDirectory(int) {
    const int previous = s_lastError;
    changed();
    if (previous != 0) {
        errno = previous;
        return -1;
    }
    return 0;
}

void changed() {
    if (s_flushing) {
        s_flushWanted = true;
    } else {
        startCopy();
    }
}

}  // namespace StorageSync

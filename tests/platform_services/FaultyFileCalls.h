// Makes one step of the crash-safe write fail, through the system-call table of FileUtils, so
// that tests can check what each failure leaves on disk and what the caller hears.
#pragma once

#include "platform/files/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <unistd.h>

enum class Fault {
    None,
    CreateTemp,  // mkstemp fails, as in a read-only directory
    Write,       // the first write fails
    ShortWrite,  // half is written, then a write takes nothing
    DiskFull,    // half is written, then ENOSPC
    Trickle,     // every write takes at most 1000 bytes; the file still comes out whole
    Sync,
    Close,
    Rename,
    SyncDirectory,
};

struct FaultPlan {
    Fault fault = Fault::None;
    int error = EIO;
    std::size_t written = 0;  // bytes taken by the write calls so far
    std::size_t target = 0;   // for the half-way faults: bytes before the failure
};

inline FaultPlan& faultPlan() {
    static FaultPlan s_plan;
    return s_plan;
}

namespace faulty {

inline int fail() {
    errno = faultPlan().error;
    return -1;
}

inline int makeTemp(char* pattern) {
    return faultPlan().fault == Fault::CreateTemp ? fail() : ::mkstemp(pattern);
}

inline long write(int fd, const void* data, std::size_t size) {
    FaultPlan& plan = faultPlan();
    std::size_t allowed = size;
    switch (plan.fault) {
    case Fault::Write: return fail();
    case Fault::Trickle: allowed = std::min<std::size_t>(size, 1000); break;
    case Fault::ShortWrite:
    case Fault::DiskFull:
        if (plan.written >= plan.target) {
            if (plan.fault == Fault::ShortWrite) return 0;
            errno = ENOSPC;
            return -1;
        }
        allowed = std::min(size, plan.target - plan.written);
        break;
    default: break;
    }
    const long n = static_cast<long>(::write(fd, data, allowed));
    if (n > 0) plan.written += static_cast<std::size_t>(n);
    return n;
}

inline int fsync(int fd) { return faultPlan().fault == Fault::Sync ? fail() : ::fsync(fd); }

inline int close(int fd) {
    const int result = ::close(fd);  // closed either way, so no descriptor leaks
    return faultPlan().fault == Fault::Close ? fail() : result;
}

inline int rename(const char* from, const char* to) {
    return faultPlan().fault == Fault::Rename ? fail() : ::rename(from, to);
}

inline int fsyncDirectory(int fd) { return faultPlan().fault == Fault::SyncDirectory ? fail() : ::fsync(fd); }

}  // namespace faulty

// Installs the failing calls for one scope; `half` is the size of the data to be written.
class InjectFault {
public:
    InjectFault(Fault fault, int error = EIO, std::size_t half = 0) {
        faultPlan() = {fault, error, 0, half};
        FileUtils::instance().setSystemCalls({&faulty::makeTemp, &faulty::write, &faulty::fsync, &faulty::close,
                                              &faulty::rename, &faulty::fsyncDirectory});
    }
    ~InjectFault() {
        FileUtils::instance().setSystemCalls(FileUtils::realSystemCalls());
        faultPlan() = {};
    }
    InjectFault(const InjectFault&) = delete;
    InjectFault& operator=(const InjectFault&) = delete;
};

// The one place where the backend of the Java-call facility is chosen.
#include "platform/activity/JavaCall.h"

#include "platform/activity/DesktopActivity.h"

namespace {

std::unique_ptr<JavaBackend> s_backend;

}  // namespace

std::shared_ptr<JavaMethod> JavaCall::findStaticMethod(const std::string& className, const std::string& name,
                                                       const std::string& signature) {
    return backend().findStaticMethod(className, name, signature);
}

JavaBackend& JavaCall::backend() {
    if (!s_backend) {
        s_backend = std::make_unique<DesktopActivity>();
    }
    return *s_backend;
}

void JavaCall::setBackend(std::unique_ptr<JavaBackend> backend) {
    s_backend = std::move(backend);
}

DesktopActivity* JavaCall::desktopActivity() {
    return dynamic_cast<DesktopActivity*>(s_backend.get());
}

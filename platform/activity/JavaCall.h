// The Java-call facility: find a static method of the activity class by name and signature and
// call it. The backend is chosen here: the desktop activity unless one is set (a JNI backend on
// a device, a test's own registry).
#pragma once

#include "platform/activity/JavaBackend.h"

#include <memory>
#include <string>

class DesktopActivity;

class JavaCall {
public:
    // The activity class in JNI's slash form.
    static constexpr const char* kActivityClass = "org/quorvel/tackloblocks/TackloActivity";

    // The method, or null when the lookup failed (a missing method or another signature).
    // Dropping the pointer releases the class reference.
    [[nodiscard]] static std::shared_ptr<JavaMethod> findStaticMethod(const std::string& className,
                                                                      const std::string& name,
                                                                      const std::string& signature);

    // The backend in use, creating the desktop activity on first use.
    static JavaBackend& backend();
    // Replaces the backend; null goes back to a fresh desktop activity on next use.
    static void setBackend(std::unique_ptr<JavaBackend> backend);
    // The desktop activity when it is the backend in use, else null.
    [[nodiscard]] static DesktopActivity* desktopActivity();
};

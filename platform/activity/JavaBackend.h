// Where the Java-call facility finds methods: the desktop registry today, JNI on a device.
#pragma once

#include "platform/activity/JavaMethod.h"

#include <memory>
#include <string>

class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    // The static method of the class (in JNI's slash form) with that name and signature, or
    // null when there is none.
    [[nodiscard]] virtual std::shared_ptr<JavaMethod> findStaticMethod(const std::string& className,
                                                                       const std::string& name,
                                                                       const std::string& signature) = 0;
};

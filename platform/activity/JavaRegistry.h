// A Java-call backend answered by C++ functions registered under a class, a method name and
// the signature that follows from the function's type.
#pragma once

#include "platform/activity/JavaBackend.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>

class JavaRegistry : public JavaBackend {
public:
    using Implementation = std::variant<std::function<void()>, std::function<bool()>, std::function<int()>,
                                        std::function<std::string()>, std::function<void(const std::string&)>,
                                        std::function<void(int)>>;

    // Registers or replaces one method; the signature is that of the function's type.
    void registerVoid(const std::string& className, const std::string& name, std::function<void()> function);
    void registerBoolean(const std::string& className, const std::string& name, std::function<bool()> function);
    void registerInt(const std::string& className, const std::string& name, std::function<int()> function);
    void registerString(const std::string& className, const std::string& name, std::function<std::string()> function);
    void registerVoidString(const std::string& className, const std::string& name,
                            std::function<void(const std::string&)> function);
    void registerVoidInt(const std::string& className, const std::string& name, std::function<void(int)> function);
    void unregisterMethod(const std::string& className, const std::string& name);

    [[nodiscard]] std::shared_ptr<JavaMethod> findStaticMethod(const std::string& className, const std::string& name,
                                                               const std::string& signature) override;

private:
    void registerMethod(const std::string& className, const std::string& name, Implementation implementation);

    std::map<std::tuple<std::string, std::string>, Implementation> m_methods;
};

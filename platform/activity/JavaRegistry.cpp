// The registry backend of the Java-call facility.
#include "platform/activity/JavaRegistry.h"

#include <SDL.h>

namespace {

// The variant's alternatives are in the order of the signature kinds they implement.
JavaSignature signatureOf(const JavaRegistry::Implementation& implementation) {
    // A variant holding std::function<int()> has index 2, which becomes IntNoArgs.
    return static_cast<JavaSignature>(implementation.index());
}

// The handle given to callers by findStaticMethod(). The base class stores the kind and this class
// the function; both come from the same variant, so they cannot disagree.
class RegisteredMethod final : public JavaMethod {
public:
    // The base is initialised before the member, so signatureOf() reads the index while the
    // argument is still intact, and the move comes after it.
    explicit RegisteredMethod(JavaRegistry::Implementation implementation)
        : JavaMethod(signatureOf(implementation)), m_implementation(std::move(implementation)) {}

protected:
    // The fixed index in each override relies on expect() in JavaMethod having compared kinds
    // first; std::get with an index other than the active one throws std::bad_variant_access.
    void invokeVoid() override { std::get<0>(m_implementation)(); }
    bool invokeBoolean() override { return std::get<1>(m_implementation)(); }
    int invokeInt() override { return std::get<2>(m_implementation)(); }
    std::string invokeString() override { return std::get<3>(m_implementation)(); }
    void invokeVoid(const std::string& argument) override { std::get<4>(m_implementation)(argument); }
    void invokeVoid(int argument) override { std::get<5>(m_implementation)(argument); }

private:
    JavaRegistry::Implementation m_implementation;
};

// Ties the enumerators to the variant indexes used by the cast in signatureOf() and by std::get
// above. Reordering the enum stops the build here; the order of the variant's own alternatives is
// not checked by it.
static_assert(static_cast<int>(JavaSignature::VoidNoArgs) == 0 && static_cast<int>(JavaSignature::BooleanNoArgs) == 1 &&
              static_cast<int>(JavaSignature::IntNoArgs) == 2 && static_cast<int>(JavaSignature::StringNoArgs) == 3 &&
              static_cast<int>(JavaSignature::VoidString) == 4 && static_cast<int>(JavaSignature::VoidInt) == 5);

}  // namespace

void JavaRegistry::registerMethod(const std::string& className, const std::string& name,
                                  Implementation implementation) {
    // Calling an empty std::function throws std::bad_function_call, so one is turned away at
    // registration. An earlier registration under the same name then stays in place.
    const bool empty = std::visit([](const auto& function) { return !function; }, implementation);
    if (empty) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "empty implementation for %s.%s", className.c_str(), name.c_str());
        return;
    }
    // The key is class and name without the signature, so overloads cannot coexist: registering an
    // int version of a name after a void one replaces the void one.
    m_methods.insert_or_assign({className, name}, std::move(implementation));
}

void JavaRegistry::registerVoid(const std::string& className, const std::string& name,
                                std::function<void()> function) {
    // The index selects the alternative and thereby the signature callers must ask for: 0 here
    // means "()V". The other register functions follow the same pattern.
    registerMethod(className, name, Implementation(std::in_place_index<0>, std::move(function)));
}

void JavaRegistry::registerBoolean(const std::string& className, const std::string& name,
                                   std::function<bool()> function) {
    registerMethod(className, name, Implementation(std::in_place_index<1>, std::move(function)));
}

void JavaRegistry::registerInt(const std::string& className, const std::string& name,
                               std::function<int()> function) {
    registerMethod(className, name, Implementation(std::in_place_index<2>, std::move(function)));
}

void JavaRegistry::registerString(const std::string& className, const std::string& name,
                                  std::function<std::string()> function) {
    registerMethod(className, name, Implementation(std::in_place_index<3>, std::move(function)));
}

void JavaRegistry::registerVoidString(const std::string& className, const std::string& name,
                                      std::function<void(const std::string&)> function) {
    registerMethod(className, name, Implementation(std::in_place_index<4>, std::move(function)));
}

void JavaRegistry::registerVoidInt(const std::string& className, const std::string& name,
                                   std::function<void(int)> function) {
    registerMethod(className, name, Implementation(std::in_place_index<5>, std::move(function)));
}

// Unknown names are ignored. Handles already given out keep working, since each owns a copy of its
// function.
void JavaRegistry::unregisterMethod(const std::string& className, const std::string& name) {
    m_methods.erase({className, name});
}

std::shared_ptr<JavaMethod> JavaRegistry::findStaticMethod(const std::string& className, const std::string& name,
                                                           const std::string& signature) {
    const auto found = m_methods.find({className, name});
    if (found == m_methods.end()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no static method %s.%s", className.c_str(), name.c_str());
        return nullptr;
    }
    // Text that is not in the signature table classifies as Unsupported, value 6, which equals
    // none of the variant's indexes 0 to 5, so it is answered with null as well.
    if (classifyJavaSignature(signature) != signatureOf(found->second)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "static method %s.%s has no signature %s", className.c_str(),
                    name.c_str(), signature.c_str());
        return nullptr;
    }
    // The function is copied out of the map, so a later replacement or removal does not reach this
    // handle. Every lookup makes a new one.
    return std::make_shared<RegisteredMethod>(found->second);
}

// Signature checks shared by every backend of the Java-call facility.
#include "platform/activity/JavaMethod.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace {

// Maps Java method signatures to the JavaSignature kinds and back, and guards each typed call.
// classifyJavaSignature() and javaSignatureText() search this one table in opposite directions, so
// a new kind needs one row here to work in both. Each public call on a JavaMethod goes through
// expect() first and reaches the backend's invoke function only when the kinds agree.
constexpr std::array<std::pair<JavaSignature, const char*>, 6> KSignatures{{
    {JavaSignature::VoidNoArgs, "()V"},
    {JavaSignature::BooleanNoArgs, "()Z"},
    {JavaSignature::IntNoArgs, "()I"},
    {JavaSignature::StringNoArgs, "()Ljava/lang/String;"},
    {JavaSignature::VoidString, "(Ljava/lang/String;)V"},
    {JavaSignature::VoidInt, "(I)V"},
}};

}  // namespace

JavaSignature classifyJavaSignature(std::string_view signature) {
    for (const auto& [kind, text] : KSignatures) {
        if (signature == text) {
            return kind;
        }
    }
    // The match is exact, so "(II)V" ends here and so does "()V" with a trailing space.
    return JavaSignature::Unsupported;
}

const char* javaSignatureText(JavaSignature signature) {
    for (const auto& [kind, text] : KSignatures) {
        if (kind == signature) {
            return text;
        }
    }
    return "?";
}

bool JavaMethod::expect(JavaSignature wanted) const {
    if (m_signature == wanted) {
        return true;
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Java method %s called as %s", javaSignatureText(m_signature),
                 javaSignatureText(wanted));
    return false;
}

void JavaMethod::callVoid() {
    if (expect(JavaSignature::VoidNoArgs)) {
        invokeVoid();
    }
}

bool JavaMethod::callBoolean() {
    return expect(JavaSignature::BooleanNoArgs) && invokeBoolean();
}

int JavaMethod::callInt() {
    // After a mismatch the caller gets 0, which looks the same as a method that really returned 0;
    // only the log tells them apart.
    return expect(JavaSignature::IntNoArgs) ? invokeInt() : 0;
}

std::string JavaMethod::callString() {
    return expect(JavaSignature::StringNoArgs) ? invokeString() : std::string();
}

void JavaMethod::callVoid(const std::string& argument) {
    if (expect(JavaSignature::VoidString)) {
        invokeVoid(argument);
    }
}

void JavaMethod::callVoid(int argument) {
    if (expect(JavaSignature::VoidInt)) {
        invokeVoid(argument);
    }
}

// A static method of the activity class, found by name and signature. Only the few call shapes
// the game uses are supported; calling a method through a shape that does not match its
// signature is a programming error that is logged and answered with a neutral value.
#pragma once

#include <string>
#include <string_view>

enum class JavaSignature {
    VoidNoArgs,     // "()V"
    BooleanNoArgs,  // "()Z"
    IntNoArgs,      // "()I"
    StringNoArgs,   // "()Ljava/lang/String;"
    VoidString,     // "(Ljava/lang/String;)V"
    VoidInt,        // "(I)V"
    Unsupported,
};

[[nodiscard]] JavaSignature classifyJavaSignature(std::string_view signature);
[[nodiscard]] const char* javaSignatureText(JavaSignature signature);

class JavaMethod {
public:
    explicit JavaMethod(JavaSignature signature) : m_signature(signature) {}
    virtual ~JavaMethod() = default;

    [[nodiscard]] JavaSignature signature() const { return m_signature; }

    void callVoid();
    [[nodiscard]] bool callBoolean();
    [[nodiscard]] int callInt();
    [[nodiscard]] std::string callString();
    void callVoid(const std::string& argument);
    void callVoid(int argument);

protected:
    // A backend implements these; each is only reached for a method of the matching signature.
    virtual void invokeVoid() = 0;
    virtual bool invokeBoolean() = 0;
    virtual int invokeInt() = 0;
    virtual std::string invokeString() = 0;
    virtual void invokeVoid(const std::string& argument) = 0;
    virtual void invokeVoid(int argument) = 0;

private:
    [[nodiscard]] bool expect(JavaSignature wanted) const;

    JavaSignature m_signature;
};

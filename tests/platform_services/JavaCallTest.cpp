// The Java-call facility: lookups by name and signature, typed calls, and failed lookups.
#include "platform/activity/JavaCall.h"
#include "platform/activity/DesktopActivity.h"
#include "platform/activity/JavaRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks JavaCall against a JavaRegistry that stands in for the Java side. Each test registers C++
// functions under a class and method name, looks them up through JavaCall with a JNI signature,
// and calls the result. SetUp installs a new registry and TearDown removes it, so no registration
// carries over to the next test.
constexpr const char* kClass = "org/example/Activity";

class JavaCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto registry = std::make_unique<JavaRegistry>();
        // The plain pointer is taken before the move, which hands ownership to JavaCall and leaves
        // `registry` null. It serves for registering methods only while this backend is installed.
        m_registry = registry.get();
        JavaCall::setBackend(std::move(registry));
    }
    void TearDown() override { JavaCall::setBackend(nullptr); }

    JavaRegistry* m_registry = nullptr;
};

TEST_F(JavaCallTest, EachCallShapeReachesItsImplementation) {
    int voids = 0;
    std::string text;
    int number = 0;
    m_registry->registerVoid(kClass, "v", [&] { ++voids; });
    m_registry->registerBoolean(kClass, "z", [] { return true; });
    m_registry->registerInt(kClass, "i", [] { return 42; });
    m_registry->registerString(kClass, "s", [] { return std::string("/some/dir"); });
    m_registry->registerVoidString(kClass, "vs", [&](const std::string& s) { text = s; });
    m_registry->registerVoidInt(kClass, "vi", [&](int n) { number = n; });

    // The signature must agree with the register function used: "()V" finds what registerVoid
    // stored, "(I)V" what registerVoidInt stored.
    JavaCall::findStaticMethod(kClass, "v", "()V")->callVoid();
    EXPECT_EQ(voids, 1);
    EXPECT_TRUE(JavaCall::findStaticMethod(kClass, "z", "()Z")->callBoolean());
    EXPECT_EQ(JavaCall::findStaticMethod(kClass, "i", "()I")->callInt(), 42);
    EXPECT_EQ(JavaCall::findStaticMethod(kClass, "s", "()Ljava/lang/String;")->callString(), "/some/dir");
    JavaCall::findStaticMethod(kClass, "vs", "(Ljava/lang/String;)V")->callVoid(std::string("x"));
    EXPECT_EQ(text, "x");
    JavaCall::findStaticMethod(kClass, "vi", "(I)V")->callVoid(3);
    EXPECT_EQ(number, 3);
}

TEST_F(JavaCallTest, LookupFailsForAnotherNameClassOrSignature) {
    m_registry->registerBoolean(kClass, "z", [] { return true; });
    struct Case {
        const char* className;
        const char* name;
        const char* signature;
    };
    // Each row departs from the registered "()Z" method in one respect: name, class, return type,
    // parameter list, or no signature at all.
    const Case cases[] = {
        {kClass, "missing", "()Z"},
        {"org/example/Other", "z", "()Z"},
        {kClass, "z", "()V"},
        {kClass, "z", "()I"},
        {kClass, "z", "(Z)Z"},
        {kClass, "z", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JavaCall::findStaticMethod(c.className, c.name, c.signature), nullptr)
            << c.className << "." << c.name << " " << c.signature;
    }
    // Repeats the lookup that matches in every part, so only the removal can explain the null.
    m_registry->unregisterMethod(kClass, "z");
    EXPECT_EQ(JavaCall::findStaticMethod(kClass, "z", "()Z"), nullptr);
}

TEST_F(JavaCallTest, CallingThroughTheWrongShapeAnswersNeutrally) {
    int calls = 0;
    m_registry->registerVoid(kClass, "v", [&] { ++calls; });
    const auto method = JavaCall::findStaticMethod(kClass, "v", "()V");
    ASSERT_NE(method, nullptr);
    // A method found as "()V" gives false, 0 or an empty string when asked for a value, and its
    // implementation does not run.
    EXPECT_FALSE(method->callBoolean());
    EXPECT_EQ(method->callInt(), 0);
    EXPECT_EQ(method->callString(), "");
    // Passing an int selects the "(I)V" shape, so even this void call must leave the counter at 0.
    method->callVoid(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(JavaCallTest, EmptyImplementationsAreNotRegistered) {
    // An empty std::function would throw when called, so it must not be found at all.
    m_registry->registerBoolean(kClass, "z", std::function<bool()>());
    EXPECT_EQ(JavaCall::findStaticMethod(kClass, "z", "()Z"), nullptr);
}

TEST_F(JavaCallTest, TheDesktopActivityIsTheDefaultBackend) {
    EXPECT_EQ(JavaCall::desktopActivity(), nullptr);
    // Drops the registry, so m_registry must not be used after this. The next lookup then brings
    // in the desktop activity, which was null while the registry was installed.
    JavaCall::setBackend(nullptr);
    EXPECT_NE(JavaCall::findStaticMethod(JavaCall::kActivityClass, "rewardReady", "()Z"), nullptr);
    EXPECT_NE(JavaCall::desktopActivity(), nullptr);
}

}  // namespace

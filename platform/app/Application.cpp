// The application registry.
#include "platform/app/Application.h"

namespace {
// Tracks the application constructed last; a destructor clears the pointer only while it still
// refers to the object being destroyed.
Application* s_instance = nullptr;
}  // namespace

Application::Application() {
    s_instance = this;
}

Application::~Application() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance() {
    return s_instance;
}

void Application::applicationScreenSizeChanged(int, int) {}

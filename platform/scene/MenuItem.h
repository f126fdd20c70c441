// Menu items: nodes a Menu hit-tests and activates. An item is selected while a touch that began
// on it stays on it, and activated (its callback called) when that touch ends on it. Disabled
// items ignore touches. Items cascade their opacity and colour to their images and captions.
#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

#include <functional>

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    [[nodiscard]] bool hasCallback() const { return static_cast<bool>(m_callback); }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Calls the callback when the item is enabled.
    virtual void activate();

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

// An item made of images: the normal one, one shown while selected, and optionally one shown
// while disabled. The item's content size is the normal image's; the images are its children.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    [[nodiscard]] Node* getNormalImage() const { return m_normal; }
    [[nodiscard]] Node* getSelectedImage() const { return m_selectedImage; }
    [[nodiscard]] Node* getDisabledImage() const { return m_disabled; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(Node*& slot, Node* image);
    void showImages();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// An item showing a label (or any node): while selected it grows by a tenth; while disabled it
// shows the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);

    void setLabel(Node* label);
    [[nodiscard]] Node* getLabel() const { return m_label; }
    void setDisabledColor(Color3B color) { m_disabledColor = color; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    Node* m_label = nullptr;
    float m_baseScale = 1.0f;
    Color3B m_enabledColor;
    Color3B m_disabledColor{126, 126, 126};
};

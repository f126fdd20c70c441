// Menu items with images and labels.
#include "platform/scene/MenuItem.h"

// Turns an item's enabled and selected state into what is shown, and runs its callback on
// activation. Menu calls selected() when a touch reaches the item, unselected() when the touch
// leaves or ends, then activate() if it ended there. The sprite item picks again which image child
// shows after each change; the label item changes its own scale and colour, which reach the label
// as its child.
bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // Held for the call: the callback may remove the item's screen.
        RefPtr<MenuItem> keep(this);
        // Calling a copy lets the callback replace itself through setCallback() without destroying
        // the function object that is still running.
        auto callback = m_callback;
        callback(this);
    }
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = createNode<MenuItemSprite>();
    if (!item) {
        return nullptr;
    }
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Without this check, setting the same image again would remove and release it, perhaps its
    // last reference, before adding it back.
    if (image == slot) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    setContentSize(image ? image->getContentSize() : Size());
    showImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    showImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
    showImages();
}

void MenuItemSprite::showImages() {
    // Exactly one image shows; a missing selected or disabled image falls back to the normal one.
    Node* shown = m_normal;
    // Disabled wins over selected: an item disabled under a finger does not keep its selected
    // image, even when it has no disabled one.
    if (!isEnabled() && m_disabled) {
        shown = m_disabled;
    } else if (isEnabled() && isSelected() && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    MenuItemLabel* item = createNode<MenuItemLabel>();
    if (!item) {
        return nullptr;
    }
    item->setLabel(label);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setLabel(Node* label) {
    if (m_label) {
        removeChild(m_label, true);
    }
    m_label = label;
    if (label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        addChild(label);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Compared before the base updates the flag, so only a real change swaps colours. A second
    // disable would otherwise save the disabled colour as the enabled one.
    if (enabled != isEnabled()) {
        if (!enabled) {
            m_enabledColor = getColor();
        }
        setColor(enabled ? m_enabledColor : m_disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    // Guarded so that repeated calls do not compound: from scale 1 the item stays at 1.1 instead
    // of growing to 1.21 with 1.1 saved as its base.
    if (!isSelected()) {
        m_baseScale = getScale();
        setScale(m_baseScale * 1.1f);
    }
    MenuItem::selected();
}

void MenuItemLabel::unselected() {
    if (isSelected()) {
        setScale(m_baseScale);
    }
    MenuItem::unselected();
}

// The consent dialog: a dark panel over the screen that opened it (the splash at first run, the
// shop before a rewarded video) asking the player's age in three bands, with a link to the
// privacy policy. The answer goes to the activity, which runs its consent form; the dialog then
// closes through the opener's returnFromGDPR(). The Back key does nothing here: the player must
// answer.
#pragma once

#include "ui/TLayer.h"

class Label;
class Menu;
class MenuItemLabel;
class Ref;
class Scene;
class Sprite;
class TButton;
class TLabel;

enum GDPR_type : int {
    GDPR_AGE_QUESTION = 0,
};

class GDPRMenuLayer : public TLayer {
public:
    // The dialog's page back to the age question, then a scene holding a new dialog; sets
    // g_GDPRLayer. `fromShop` says who opened it: the shop (true) or the splash (false).
    [[nodiscard]] static Scene* createScene(bool fromShop);
    [[nodiscard]] static GDPRMenuLayer* create();

    // Clears g_GDPRLayer when it is this dialog, so that no screen tests a freed one.
    ~GDPRMenuLayer() override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // The answers are in the dialog's own menu, so that a player without a mouse can give one.
    [[nodiscard]] Menu* keyMenu() const override { return m_dialogMenu; }

    void calcAndDraw();
    void setMenu(GDPR_type phase);
    void drawMenu();
    void cleanUIElements();
    void render_GDPR_pro_intro();

    void leftCallback(Ref* sender);
    void middleCallback(Ref* sender);
    void rightCallback(Ref* sender);
    // Closes the dialog without an answer.
    void completeWithoutExternalPermission();
    static void gdprURLCallback(Ref* sender);

    float m_panelLeft = 0.0f;
    float m_panelBottom = 0.0f;
    float m_panelWidth = 0.0f;
    float m_panelHeight = 0.0f;
    float m_textTop = 0.0f;
    float m_textWidth = 0.0f;
    int m_fontSize = 0;
    Sprite* m_panel = nullptr;
    Menu* m_dialogMenu = nullptr;
    TLabel* m_question = nullptr;
    TButton* m_leftButton = nullptr;
    TButton* m_middleButton = nullptr;
    TButton* m_rightButton = nullptr;
    TLabel* m_privacyLabel = nullptr;
    MenuItemLabel* m_privacyItem = nullptr;
    bool m_fromShop = false;

private:
    void answer(int band);
    void returnToOpener();
    [[nodiscard]] TButton* addAgeButton(const char* caption, const char* name, void (GDPRMenuLayer::*callback)(Ref*));
    void placeColumn();
};

// The open consent dialog, or null.
extern GDPRMenuLayer* g_GDPRLayer;
// The dialog's page; createScene resets it to the age question.
extern GDPR_type m_gdprPhase;

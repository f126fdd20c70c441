// The shop: trades credits for hints and puzzle bombs and offers a rewarded video that grants
// credits. It shows the credit total, the bombs and hints owned, and the three buttons. Opened
// from the main menu and from the play screen when hints or bombs run out; the play screen
// then continues with what was bought, since every purchase lands in the progress state.
//
// The activity's credit grant after a watched video arrives through eng_creditboost(), from
// any thread; it is handed to the main thread and granted there, once per call, whether or
// not a shop is open then.
#pragma once

#include "play/Floater.h"
#include "progress/Purchase.h"
#include "ui/TLayer.h"

#include <string>

class Node;
class Ref;
class Scene;
class TButton;
class TLabel;
class TSprite;

class ShopMenu : public TLayer {
public:
    static constexpr int kFloaterCount = 5;
    // How long the video button stays off after a video was asked for, in milliseconds.
    static constexpr int kVideoWaitMillis = 1000;
    // The consent dialog's node name while it is open over the shop.
    static constexpr const char* kGDPRName = "gdprMenu";

    // The scene with a new shop in it; sets g_ShopMenu. Also makes sure that the credit grant
    // reaches the game.
    [[nodiscard]] static Scene* createScene();
    [[nodiscard]] static ShopMenu* create();

    ~ShopMenu() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void render();
    [[nodiscard]] std::string totalString() const;
    [[nodiscard]] std::string bombString() const;
    [[nodiscard]] std::string hintString() const;

    void buyHintCallback(Ref* sender);
    void buyBombCallback(Ref* sender);
    void videoCallback(Ref* sender);
    void menuCloseCallback(Ref* sender);

    // The watched video's reward on the open shop: credits, the total line, the file.
    void boostCreditsBy30();
    // The consent dialog opened over the shop has closed.
    void returnFromGDPR();

    void initFloater(float x, float y, int text);
    void serviveAndRenderFloaters();
    void resetFloaters();

    TButton* m_bombButton = nullptr;
    TButton* m_hintButton = nullptr;
    TButton* m_videoButton = nullptr;
    TLabel* m_totalLabel = nullptr;
    TLabel* m_bombLabel = nullptr;
    TLabel* m_hintLabel = nullptr;
    TLabel* m_videoInfo = nullptr;
    Node* m_floaterNode = nullptr;
    Floater m_floaters[kFloaterCount];
    float m_videoReadyTime = 0.0f;

private:
    // The price notes above the hint and bomb buttons.
    TLabel* m_hintNote = nullptr;
    TLabel* m_bombNote = nullptr;

    void addTotal(float y);
    void addCounters(float x0, float w, float y);
    [[nodiscard]] TSprite* addIcon(const char* frame, float x, float y);
    [[nodiscard]] TLabel* addCount(const TSprite* icon, const std::string& text, float right);
    [[nodiscard]] TButton* addShopButton(const char* caption, float y, void (ShopMenu::*callback)(Ref*));
    [[nodiscard]] TLabel* addNote(const char* key, const TButton* button);
    void applyVideoAvailability();
    void showAffordability();
    [[nodiscard]] std::string noteFor(Purchase::Item item) const;
    void showVideoState();
    void buy(Purchase::Item item, int textIndex, TButton* button);
    void refreshLabels();
    void openGDPR();
    void rebuildForOrientation();
    void leave();
};

// The open shop, or null.
extern ShopMenu* g_ShopMenu;

// The activity's credit grant after a watched rewarded video. Safe to call from any thread:
// the grant is queued and made on the main thread at the next frame, on the open shop when
// there is one, else straight into the progress state and its file.
void eng_creditboost();
// Routes the activity's grant to eng_creditboost() and has queued grants made each frame.
// Called by ShopMenu::createScene; start-up may call it earlier. Main thread only.
void installCreditBoost();

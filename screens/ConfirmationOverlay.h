// What the confirmations share: a darkening over the screen, a question, yes and no buttons that
// bounce in from the right (with, for some, a note under the question and a third answer under
// yes and no), and the way they all go again.
#pragma once

#include <functional>
#include <string>

class Menu;
class TButton;
class TLabel;
class TLayer;
class TSprite;

struct ConfirmationParts {
    TSprite* box = nullptr;
    TButton* yes = nullptr;
    TButton* no = nullptr;
    TLabel* title = nullptr;
    TLabel* note = nullptr;
    TButton* third = nullptr;
    Menu* menu = nullptr;  // the answers' menu, which the keyboard focus moves over
};

struct ConfirmationAnswers {
    std::function<void()> darkened;  // the darkening has finished fading in
    std::function<void()> yes;
    std::function<void()> no;
    // Optional: the text key of a note that says what the answer means, and a third answer.
    std::string noteKey;
    std::string thirdKey;
    std::function<void()> third;
};

// Builds the overlay on `layer` with the question of text key `questionKey`. Parts that could
// not be made (a frame or font missing), or that were not asked for, stay null.
ConfirmationParts buildConfirmation(TLayer* layer, const std::string& questionKey, const ConfirmationAnswers& answers);

// Fades the darkening out, sends the buttons and the question out to the right, and calls
// `faded` once the darkening is gone.
void closeConfirmation(const ConfirmationParts& parts, std::function<void()> faded);

// The click every answer makes.
void playConfirmationClick();

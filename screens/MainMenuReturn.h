// The way back to the main menu from a screen pushed over it (credits, trophies): once only,
// with the click, the main menu set back to its resting state as it shows again.
#pragma once

class TLayer;

// Pops `screen` off the main menu unless `leaving` says it is already on its way; sets it. A
// second press in the same frame would otherwise pop the main menu as well.
void returnToMainMenu(TLayer& screen, bool& leaving);

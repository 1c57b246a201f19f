#pragma once

#include "game/ui/Navigation.h"

/// The game's navigation: makes each screen, with itself to move on from there, and fades
/// to it. The application makes one and lives as long as the screens.
class GameNavigation : public Navigation {
public:
    void toModeChoice() override;
    void toLevelChoice() override;
    void startLevel(int level) override;
};

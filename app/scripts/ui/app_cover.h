#pragma once
// The cover laid over what is not the player's yet (a card's dimmed surround, a locked part of
// a game screen): the theme's dim style with the frosted material worked into its pixels. Both
// are records of the app theme, shared by the shell's cards and the game's.
#include <memory>

#include "platform/ui/style_box.h"

class AppFrostedDimKernel;
class Control;

class AppCover {
public:
    static constexpr const char* DIM_STYLE_RECORD = "app/theme/dim_style";
    static constexpr const char* DIM_STYLE_TYPE = "style_box";
    static constexpr const char* MATERIAL_RECORD = "app/theme/frosted_dim_material";

    AppCover() = delete;

    // The cover's flat style; a plain translucent night blue without the record.
    static StyleBox dim_style();
    // A fresh frosted material with the record's values (its defaults without the record).
    static std::shared_ptr<AppFrostedDimKernel> frosted_material();
    // Frosts a drawing control: the material goes on its layer, worked in whenever it draws.
    static void frost(Control& cover);
};

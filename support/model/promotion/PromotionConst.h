#pragma once

namespace pm {

// Sizes of a promotion tile, in canvas units; one tile step is the width plus the gap.
struct PromotionConst {
    static constexpr float APP_ITEM_WIDTH = 64;
    static constexpr float APP_ITEM_HEIGHT = 64;
    static constexpr float APP_ITEM_GAP_X = 6;
};

}  // namespace pm

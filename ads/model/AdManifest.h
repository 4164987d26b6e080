#pragma once

#include <string>

namespace pm {

// The ad configuration record; its field names are the keys of the configuration JSON.
class AdManifest {
public:
    bool is_show_promotion_on_start = false;
};

}  // namespace pm

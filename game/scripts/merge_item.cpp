#include "game/scripts/merge_item.h"

#include "game/scripts/merge_values.h"

MergeItem MergeItem::from_value(const Value& v) {
    MergeItem item;
    item.name_key = read_name(member(v, "name_key"));
    std::string texture = read_string(v, "texture", "");
    if (!texture.empty()) item.texture = Picture::load(texture);
    // Coins are only ever earned, so a negative worth reads as none.
    item.value = read_whole64(member(v, "value"), 1, 0, MAX_VALUE);
    return item;
}

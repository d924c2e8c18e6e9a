/*
 * Reads one restoration step from a record; a star cost that cannot be read becomes 3, and others
 * stay within 0 and a billion.
 */
#include "game/scripts/restoration_step.h"

#include "game/scripts/merge_values.h"

RestorationStep RestorationStep::from_value(const Value& v) {
    RestorationStep step;
    step.name_key = read_name(member(v, "name_key"));
    step.done_key = read_name(member(v, "done_key"));
    step.stars = read_whole64(member(v, "stars"), 3, 0, 1'000'000'000);
    step.unlocks_chain = read_name(member(v, "unlocks_chain"));
    return step;
}

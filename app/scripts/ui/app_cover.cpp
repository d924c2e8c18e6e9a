/*
 * Reads the cover's dim style and frosted material from theme records and falls back to built-in
 * values when a record is absent or doesn't load. Nothing is cached here: each call asks for the
 * record again, and each frosted material is a new object.
 */
#include "app/scripts/ui/app_cover.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/scripts/ui/app_frosted_dim_kernel.h"
#include "platform/core/records.h"
#include "platform/render/layer.h"
#include "platform/ui/control.h"

namespace {
// Records of the theme, read when they are there: a bare tree (a test) keeps the defaults
// without a warning.
std::optional<Value> theme_record(const char* path, const char* type) {
    const auto& root = RecordLoader::instance().data_root();
    // Checked before loading, since asking the loader for an absent record is what would warn.
    if (root.empty() || !std::filesystem::exists(root / (std::string(path) + ".json"))) return std::nullopt;
    auto value = RecordLoader::instance().load_value(path, type);
    if (!value) return std::nullopt;
    return *value;
}
}  // namespace

StyleBox AppCover::dim_style() {
    const StyleBox fallback = StyleBox::flat(Color(0.02, 0.07, 0.12, 0.66));
    auto record = theme_record(DIM_STYLE_RECORD, DIM_STYLE_TYPE);
    return record ? read_style_box(*record, fallback) : fallback;
}

std::shared_ptr<AppFrostedDimKernel> AppCover::frosted_material() {
    auto record = theme_record(MATERIAL_RECORD, AppFrostedDimKernel::RECORD_TYPE);
    // An empty object has none of the members from_values() looks for, so the kernel keeps its
    // defaults.
    return AppFrostedDimKernel::from_values(record ? *record : Value::object());
}

void AppCover::frost(Control& cover) {
    if (Layer* layer = cover.ensure_layer()) layer->set_kernel(frosted_material());
}

/*
 * Loads the folded groups at construction and writes them back when they change. `StoreFile`
 * carries the file and its changed flag; `shut_` is the copy in memory that `remember` compares
 * with.
 */
#include "LumvaneCore/SessionList/CollapseMemory.h"

#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

namespace {

std::optional<ShutGroups::Folds> decodedFolds(const nlohmann::json& json) {
    // A missing "shut" key throws in `at`, while a value that is no array gives none.
    const nlohmann::json& entries = JsonField::object(json).at("shut");
    if (!entries.is_array()) return std::nullopt;
    ShutGroups::Folds folds;
    for (const auto& entry : entries)
        folds.emplace(JsonField::required<Uuid>(entry, "project"), JsonField::optional<Uuid>(entry, "workspace"));
    return folds;
}

} // namespace

CollapseMemory::CollapseMemory(std::string path) : file_(std::move(path)) {
    if (auto decoded = file_.open(decodedFolds)) shut_ = std::move(*decoded);
    file_.forgetChange();
}

std::string CollapseMemory::defaultPath() { return StateFile::path(fileName); }

bool CollapseMemory::remember(const ShutGroups::Folds& shut) {
    // Equal folds still go on to the write while an earlier change is pending, which is how a
    // failed write gets its retry.
    if (shut == shut_ && !file_.needsWriting()) return true;
    shut_ = shut;
    file_.markChanged();
    // A set keeps the folds in the order they are written in.
    return file_.writeIfNeeded([this] { return nlohmann::json{{"shut", shut_}}; });
}

} // namespace lumvane

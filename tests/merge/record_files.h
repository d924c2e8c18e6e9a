#pragma once
// Writes small data records under a scratch data root, for tests of loading by path.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/records.h"
#include "tests/support/test_paths.h"

class RecordFiles {
public:
    RecordFiles() { RecordLoader::instance().set_data_root(_dir.path()); }
    ~RecordFiles() { RecordLoader::instance().set_data_root("."); }

    // `path` without its extension, as records name each other.
    void write(const std::string& path, const std::string& json) const {
        auto file = _dir / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    // A chain of six rungs worth 1, 2, 3, 4, 5, 6 with pictures "art/<id>/<rung>.png", and the default
    // generator unless told.
    void chain(const std::string& id, bool generator = true) const {
        std::string rungs;
        for (int r = 0; r < 6; ++r)
            rungs += (r ? "," : "") + std::string(R"({"name_key": "R", "texture": "art/)") + id + "/" +
                     std::to_string(r) + R"(.png", "value": )" + std::to_string(r + 1) + "}";
        write("game/resources/chains/" + id, R"({"type": "merge_chain", "id": ")" + id + R"(", "rungs": [)" + rungs +
                                                 "]" + (generator ? R"(, "generator": {})" : "") + "}");
    }

    const std::filesystem::path& root() const { return _dir.path(); }

private:
    TempDir _dir;
};

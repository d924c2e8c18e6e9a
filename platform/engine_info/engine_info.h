#pragma once
// What the licences page shows of the engine under the app (SDL and the platform layer's
// components): the engine's name, version, licence and authors, and every component with its
// version, rights holders and licences.
//
// The list is the record "engine/engine_info"; the build copies each component's Debian
// copyright file into the data tree (engine/licenses/<package>.copyright) and notes the
// installed package versions (engine/package_versions). Versions come from the libraries at run
// time where they offer one, else from the headers, else from the package.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"

struct EngineComponentPart {
    std::vector<std::string> files;
    std::vector<std::string> copyright;  // rights holders, one line each
    std::string license;                 // licence name (an expression such as "MIT or Apache-2.0")
};

struct EngineComponent {
    std::string name;
    std::string version;
    std::vector<EngineComponentPart> parts;
    std::string copyright_text;  // the whole copyright file, licence texts included
};

class EngineInfo {
public:
    static constexpr const char* RECORD_TYPE = "engine_info";
    static constexpr const char* RECORD_PATH = "engine/engine_info";
    static constexpr std::size_t MAX_COPYRIGHT_BYTES = 1 << 20;

    static std::shared_ptr<EngineInfo> from_record(const Value& record);
    // The record under the data root; without one (a bare test tree) the engine's name, its
    // run-time version and no components, with a warning.
    static std::shared_ptr<const EngineInfo> load();

    const std::string& name() const { return _name; }
    const std::string& version_full() const { return _version; }
    const std::string& license_text() const { return _license_text; }
    const std::vector<std::string>& founders() const { return _founders; }
    const std::vector<std::string>& project_managers() const { return _project_managers; }
    const std::vector<std::string>& lead_developers() const { return _lead_developers; }
    const std::vector<EngineComponent>& components() const { return _components; }
    // Licence texts by name, from every copyright file (the first text of a name wins).
    const std::map<std::string, std::string>& license_texts() const { return _license_texts; }

    // The run-time (or compile-time) version a probe names ("sdl", "cairo", ...); empty when
    // the probe is unknown.
    static std::string probe_version(const std::string& probe);
    // "1:2.12.1+dfsg-5+deb12u4" -> "2.12.1".
    static std::string upstream_version(const std::string& package_version);

private:
    std::string _name = "SDL";
    std::string _version;
    std::string _license_text;
    std::vector<std::string> _founders, _project_managers, _lead_developers;
    std::vector<EngineComponent> _components;
    std::map<std::string, std::string> _license_texts;
};

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/engine_info/copyright_file.h"
#include "platform/engine_info/engine_info.h"
#include "tests/support/test_paths.h"

namespace {

TEST(EngineInfo, TheBuiltDataTreeNamesTheEngineAndEveryComponent) {
    RecordLoader::instance().set_data_root(binary_dir() / "data");
    LogCapture log;
    auto info = EngineInfo::load();
    ASSERT_TRUE(info);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    EXPECT_EQ(info->name(), "SDL");
    // SDL_GetVersion reports the library linked at run time, not the headers compiled against, so
    // the expected version follows the SDL actually loaded.
    SDL_version v;
    SDL_GetVersion(&v);
    EXPECT_EQ(info->version_full(), std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch));
    EXPECT_NE(info->license_text().find("This software is provided 'as-is'"), std::string::npos);
    EXPECT_EQ(info->license_text().find("License:"), std::string::npos);
    ASSERT_FALSE(info->founders().empty());
    EXPECT_EQ(info->founders().front(), "Sam Lantinga");

    ASSERT_GE(info->components().size(), 20u);
    for (const EngineComponent& c : info->components()) {
        // Adds the component's name to a failure inside the loop, which would otherwise not tell
        // which entry is at fault.
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.name.empty());
        EXPECT_FALSE(c.version.empty());
        EXPECT_FALSE(c.copyright_text.empty());
        ASSERT_FALSE(c.parts.empty());
        for (const EngineComponentPart& p : c.parts) {
            EXPECT_FALSE(p.copyright.empty());
            EXPECT_FALSE(p.license.empty());
        }
    }
    const EngineComponent& sdl = info->components().front();
    EXPECT_EQ(sdl.name, "SDL");
    EXPECT_EQ(sdl.version, info->version_full());
    EXPECT_NE(sdl.parts.front().copyright.front().find("Sam Lantinga"), std::string::npos);
    EXPECT_TRUE(info->license_texts().count("zlib/libpng"));
}

TEST(EngineInfo, WithoutTheRecordTheEngineStillHasANameAndVersion) {
    // An empty folder stands for a missing record. Loading still yields an object with a name and
    // a version, no components and exactly one warning.
    TempDir empty;
    RecordLoader::instance().set_data_root(empty.path());
    LogCapture log;
    auto info = EngineInfo::load();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name(), "SDL");
    EXPECT_FALSE(info->version_full().empty());
    EXPECT_TRUE(info->components().empty());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST(CopyrightFile, ReadsTheMachineReadableForm) {
    // The packaging paragraph comes first on purpose: the main paragraph must be the one for "*",
    // not simply the first in the file.
    auto file = CopyrightFile::parse(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: thing\n"
        "\n"
        "Files: debian/*\n"
        "Copyright: 2020 A Packager\n"
        "License: GPL-2+\n"
        "\n"
        "Files: *\n"
        "Copyright:\n"
        " 1997-2023 First Holder <first@example.org>\n"
        "  2012  Second   Holder\n"
        "License: zlib/libpng\n"
        "\n"
        "License: zlib/libpng\n"
        " First line of the text.\n"
        " .\n"
        " After an empty line.\r\n");
    ASSERT_TRUE(file.is_machine_readable());
    ASSERT_EQ(file.files().size(), 2u);
    const auto* main = file.main_paragraph();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->holders, (std::vector<std::string>{"1997-2023 First Holder <first@example.org>", "2012 Second Holder"}));
    EXPECT_EQ(main->license, "zlib/libpng");
    // The leading space goes, a lone "." stands for an empty line, and the carriage return at the
    // end is dropped.
    EXPECT_EQ(file.license_text("zlib/libpng"), "First line of the text.\n\nAfter an empty line.");
    // This licence is named by a Files paragraph but has no paragraph with its text, so the result
    // is empty.
    EXPECT_EQ(file.license_text("GPL-2+"), "");

    auto free_form = CopyrightFile::parse("This package was debianized by someone.\n\nCopyright 2001 Somebody\n");
    EXPECT_FALSE(free_form.is_machine_readable());
    EXPECT_FALSE(free_form.main_paragraph());
}

TEST(EngineInfo, PackageVersionsShowTheUpstreamPart) {
    // The part up to the colon and the packaging suffixes are cut off: "1:2.12.1+dfsg-5+deb12u4"
    // loses "1:" and everything from "+dfsg", leaving "2.12.1". A version with neither, "1.0",
    // stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"1:2.12.1+dfsg-5+deb12u4", "2.12.1"}, {"2.26.5+dfsg-1", "2.26.5"}, {"3.0.22-1~deb12u2", "3.0.22"},
        {"1:1.19.1-2", "1.19.1"}, {"20201225-1", "20201225"}, {"0.2016-2.1", "0.2016"}, {"1.0", "1.0"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(EngineInfo::upstream_version(in), out) << in;
}

}  // namespace

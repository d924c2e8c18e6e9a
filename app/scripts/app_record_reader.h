#pragma once
// Reads the members of one app record through the checked readers. A missing member takes its
// fallback quietly; a member of the wrong kind takes it too, with one warning naming the member,
// so a damaged record still loads and its author learns what was ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/core/picture.h"
#include "platform/core/value.h"

class AppRecordReader {
public:
    // `record_type` names the record in warnings; the reader keeps a reference to `record`.
    AppRecordReader(const Value& record, std::string_view record_type);

    std::string text(std::string_view key, std::string_view fallback) const;
    Name name(std::string_view key, Name fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    double real(std::string_view key, double fallback) const;
    int64_t integer(std::string_view key, int64_t fallback) const;
    Color colour(std::string_view key, Color fallback) const;
    // A picture path; none for a missing or empty member.
    Picture picture(std::string_view key) const;
    // An array of texts; anything else, or an array holding anything but text, is the fallback
    // whole, so parallel lists never shift against each other.
    std::vector<std::string> texts(std::string_view key, std::vector<std::string> fallback) const;

    bool has(std::string_view key) const { return has_member(_record, key); }
    const Value& get(std::string_view key) const { return member(_record, key); }
    // Logs that the member is damaged and takes its default.
    void warn_damaged(std::string_view key) const;

private:
    const Value& _record;
    std::string _type;
};

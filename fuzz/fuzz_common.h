// What the fuzz targets share: a failed property aborts with its evidence, so libFuzzer keeps
// the input as a crash and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Control characters as \xNN, so a NUL or an escape sequence in the evidence shows.
inline std::string visible(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\n') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

[[noreturn]] inline void broken(const char *property, const std::string &evidence)
{
    std::fprintf(stderr, "\nPROPERTY BROKEN: %s\n%s\n", property, visible(evidence).c_str());
    std::abort();
}

inline void check(bool holds, const char *property, const std::string &evidence)
{
    if (!holds) {
        broken(property, evidence);
    }
}

}  // namespace fuzz

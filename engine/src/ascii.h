// Oracle folds unquoted names to upper case in ASCII only; one helper for every engine unit.
#pragma once

#include <cctype>
#include <string>

namespace korva::db {

inline std::string upperAscii(std::string s)
{
    for (char &c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace korva::db

// What setting up a database reads, whatever it is set up on: the engine's schema scripts (and
// the demo's), in their order, and how a failing statement of them is reported.
#pragma once

#include <korva/db.h>

#include <string>
#include <vector>

namespace korva::db {

struct SetupScript {
    std::string file;  // its name, for messages
    std::string text;
};

// The schema scripts, then with `demo` the demo data's.
std::vector<SetupScript> setupScripts(bool demo);

// `e` with the script and the beginning of the statement that raised it.
Error inScript(const Error &e, const std::string &file, const std::string &statement);

}  // namespace korva::db

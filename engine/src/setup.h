// What setting up a database reads, whatever it is set up on: the engine's schema scripts (and
// the demo's), in their order, and how a failing statement of them is reported.
#pragma once

#include <korva/db.h>

#include <optional>
#include <string>
#include <vector>

namespace korva::db {

class Connection;

struct SetupScript {
    std::string file;  // its name, for messages
    std::string text;
};

// The schema scripts, then with `demo` the demo data's.
std::vector<SetupScript> setupScripts(bool demo);

// `e` with the script and the beginning of the statement that raised it.
Error inScript(const Error &e, const std::string &file, const std::string &statement);

// The change history of the companies' parameters (see setup.cpp).
constexpr const char *kHistoryTable = "KORVA_MAT.HIST_PARAMETRO_MATERIAIS";
constexpr const char *kAuditedTable = "KORVA_MAT.PARAMETRO_MATERIAIS";
// The set-up statements (Oracle text, from the schema scripts) that create the history table.
std::vector<std::string> historyTableStatements();
// How the history writes a column's values, from its name and its declared Oracle type (see
// setup.cpp); none for a column the history leaves out. Both backends' triggers follow it.
struct HistoryValueForm {
    enum Kind { Secret, Date, Decimals, Number, Text } kind = Text;
    int scale = 0;  // Decimals: how many
};
std::optional<HistoryValueForm> historyValueForm(const std::string &column, const std::string &declaredType);
// Whether the audited table's triggers match its columns as they are now.
bool historyTriggersCurrent(Connection &c);
// (Re)creates the audited table's triggers; the history table must exist.
void installHistoryTriggers(Connection &c);

}  // namespace korva::db

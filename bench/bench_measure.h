// The measurements of the benchmarks. Each runs inside a process of its own so that its peak
// memory is its own. A first run pays the one-time costs of a fresh connection (schema load,
// statement translation) and is reported apart; the figure is the median of the repetitions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class QWidget;

namespace korva::db {
class Session;
class Statement;
}

namespace bench {

// Baseline is SQLite's C API; Peer, for the search dialog, the dialog a Qt developer would write
// (a QDialog with a QTableView over a QSqlQueryModel on Qt's SQLite driver), painted.
enum class Side { Ours, Baseline, Peer };

// Companies a measurement adds to the volume database for itself, each with a parameters record
// holding only its keys and the login user's permission (the list shows only those). Their names
// start with the measurement's mark, so that it removes them again, also those a run that stopped
// half-way left.
class MarkedCompanies {
public:
    explicit MarkedCompanies(korva::db::Session &session);
    ~MarkedCompanies();
    void add(std::int64_t code, std::int64_t parameterId, const std::string &name, const std::string &fantasyName,
             const std::string &cnpj);

    // Deletes the companies whose name starts with `mark`, their rows in `tables` (by
    // CODIGO_EMPRESA), parameters and permissions, in one transaction.
    static void remove(korva::db::Session &session, const std::string &mark,
                       std::initializer_list<const char *> tables = {});

private:
    std::unique_ptr<korva::db::Statement> company_;
    std::unique_ptr<korva::db::Statement> parameters_;
    std::unique_ptr<korva::db::Statement> permission_;
};

struct Login {
    std::string path;
    std::string user;
    std::string password;
};

struct Result {
    double firstMs = 0;
    double medianMs = 0;
    std::int64_t rows = 0;  // rows read per repetition
    long peakKb = 0;        // peak resident set of the process at the end
};

// Timings of the two sides taken in turns within one process, so that a busy machine slows
// both alike.
struct Comparison {
    Result ours;
    Result baseline;
};

// The statement a material search dialog opens: every material, in code order.
extern const char *const kOpenStatement;
// The word search: every material whose upper-cased name holds the bound pattern.
extern const char *const kSearchStatement;

enum class Task {
    // Opens kOpenStatement and reads the first page (20 rows). Ours goes through the dataset
    // layer (tk::Query on the engine); the baseline runs the same translated text with the
    // SQLite C API on the same file.
    Open,
    // Runs kSearchStatement with the pattern and reads every matching row. Ours goes through
    // the engine's prepared statement (korva::db::Statement); the baseline uses SQLite's
    // built-in upper().
    Search,
    // The same search through the dataset layer (tk::Query, every row fetched into the
    // dataset) against the same baseline.
    SearchDataset,
    // The search dialog TF_PesquisaGlobal5 opened over kDialogStatement, timed from its Open
    // until it has painted its first frame holding its query's first rowset. The baseline
    // prepares the dialog's wrapped statement (markers, order) and steps as many rows; the
    // peer, which compare() times it against, opens that statement in a plain Qt dialog and
    // paints it. Needs a QApplication.
    DialogOpen,
    // A "Contendo" search on "Nome" with the pattern's word typed into the open dialog, timed
    // from the click on B_Localiza until the dialog has painted the first page of results. The
    // baseline runs the same searched statement with the same bound value and steps as many
    // rows; the peer sets it into its shown model and paints. Needs a QApplication.
    DialogSearch,
    // The material picker TF_PesquisaMaterialFamiliaGrupo with its filters empty, timed from
    // the click on B_Localiza until it has painted the first page. The baseline is the same
    // form sorting as before the engine dropped TO_NUMBER over number columns: the converting
    // call kept (over "+ 0"), so every row is converted and sorted. Needs a QApplication.
    PickerOrder,
    // The search dialog's statement after a "Contendo" search on "Nome" (markers, its order),
    // with the pattern bound as the dialog binds it, run through the engine's prepared statement
    // until the first page (20 rows) is read. Ours may use the word index over the names; the
    // baseline is the same statement with the index left out (KORVA_WORD_INDEX=off), in the
    // same process.
    WordSearch,
};

// The statement a material lookup button hands the search dialog, and the column it orders by.
extern const char *const kDialogStatement;
extern const char *const kDialogOrder;

// Whether the task drives widgets (the process needs a QApplication).
bool needsWidgets(Task task);

// One side alone, for its peak memory: a first run, then `repeat` more.
Result measure(Task task, Side side, const Login &login, const std::string &pattern, int repeat);

// Both sides: a first run of each, then `repeat` rounds of ours and the baseline in turns (the
// peer, for the search dialog).
Comparison compare(Task task, const Login &login, const std::string &pattern, int repeat);

// Returns once the shown window has received its first paint event, running the event loop
// until the platform exposed it and it painted (a window shown without an event loop, as a
// scripted modal run does, is painted nowhere before). Throws when no paint came within 10 s.
void waitFirstPaint(QWidget &window);

// Peak resident set size of this process, in KiB.
long peakResidentKb();

}  // namespace bench

// korva-bench: the engine and the dataset layer against SQLite's C API on the same file.
//
//   korva-bench --small PATH --large PATH [--server URI] [--pattern TEXT] [--repeat-open N] [--repeat-search N]
//               [--repeat-dialog N] [--repeat-server N] [--user U]
//       runs every measurement, each in a process of its own, and prints the table; with --server
//       also the open and the word searches on that PostgreSQL database against libpq (alone when
//       --small and --large are left out)
//   korva-bench compare open|search|search-dataset|dialog-open|dialog-search|picker-order|word-search --db PATH [--pattern TEXT]
//               [--repeat N]
//       times both sides in turns; prints "ours_first_ms=... ours_median_ms=... ours_rows=...
//       base_first_ms=... base_median_ms=... base_rows=..."; the search dialog's base is its plain
//       Qt peer (QDialog, QTableView, QSqlQueryModel on QSQLITE), painted. With a server URI as
//       --db, open and search take libpq on that server as their base.
//   korva-bench measure open|open-sqlite|search|search-sqlite|search-dataset|dialog-open|
//               dialog-open-sqlite|dialog-open-qt|dialog-search|dialog-search-sqlite|dialog-search-qt --db PATH ...
//       one side alone, for its peak memory; prints "first_ms=... median_ms=... rows=... peak_kb=..."
//   korva-bench measure detail-open --db PATH [--repeat N]
//       the parameters' detail screen opened for companies whose barcode list holds the demo's 8
//       rows and 5,000 to 40,000 (companies added and removed again), in turns, until painted;
//       prints "materials=... r8_first_ms=... r8_ms=... r5000_ms=... ... peak_kb=..."
//   korva-bench memory rows-narrow|rows-companies --db PATH
//       the dataset's rows in memory once every row is read: code and name of every material, or
//       the company list (companies added and removed again); prints "rows=...
//       columns=... heap_bytes_per_row=... value_bytes_per_row=... scroll_ms=... peak_kb=..."
//
// The dialog measurements run the search dialog in a QApplication on the offscreen platform;
// the pattern's word, without its wildcards, is what is typed into the dialog.
//
// The user comes from --user or the setting user_name, the password from the setting password
// (settings file or KORVA_PASSWORD), never from a command line; children get it through the environment.
#include "bench_detail.h"
#include "bench_measure.h"
#include "bench_memory.h"

#include <korva/db.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

// The company list's measurement adds this many companies (and removes them).
constexpr int kCompanies = 10000;

// A word that one generated name holds: the code suffix of material 1,077,777.
constexpr const char *kRareWord = "%1077777%";

void usage()
{
    std::fprintf(stderr,
                 "usage: korva-bench --small PATH --large PATH [--server URI] [--pattern TEXT] [--repeat-open N]\n"
                 "                   [--repeat-search N] [--repeat-dialog N] [--repeat-server N] [--user U]\n"
                 "       korva-bench --server URI [--pattern TEXT] [--repeat-server N] [--user U]\n"
                 "       korva-bench compare open|search|search-dataset|dialog-open|dialog-search|picker-order|word-search\n"
                 "                   --db PATH [--pattern TEXT] [--repeat N]\n"
                 "       korva-bench measure open|open-sqlite|search|search-sqlite|search-dataset|dialog-open|\n"
                 "                   dialog-open-sqlite|dialog-open-qt|dialog-search|dialog-search-sqlite|\n"
                 "                   dialog-search-qt\n"
                 "                   --db PATH [--pattern TEXT] [--repeat N] [--user U]\n"
                 "       korva-bench measure detail-open --db PATH [--repeat N] [--user U]\n"
                 "       korva-bench memory rows-narrow|rows-companies --db PATH [--user U]\n");
}

struct Options {
    std::string mode;  // measure or compare; empty for the whole table
    std::string kind;
    std::string db;
    std::string small;
    std::string large;
    std::string server;  // a PostgreSQL database holding the volume, for the server's rows
    std::string user;
    std::string password;
    std::string pattern = "%INOX%";
    int repeat = 10;
    int repeatOpen = 200;
    int repeatSearch = 5;
    int repeatDialog = 50;
    int repeatServer = 20;
};

int parseCount(const char *text)
{
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || n < 0 || n > 100000) {
        usage();
        std::exit(2);
    }
    return int(n);
}

Options parse(int argc, char **argv)
{
    Options o;
    int i = 1;
    if (argc > 1
        && (std::string(argv[1]) == "measure" || std::string(argv[1]) == "compare" || std::string(argv[1]) == "memory")) {
        if (argc < 3) {
            usage();
            std::exit(2);
        }
        o.mode = argv[1];
        o.kind = argv[2];
        i = 3;
    }
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char * {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--db") {
            o.db = next();
        } else if (a == "--small") {
            o.small = next();
        } else if (a == "--large") {
            o.large = next();
        } else if (a == "--server") {
            o.server = next();
        } else if (a == "--pattern") {
            o.pattern = next();
        } else if (a == "--repeat") {
            o.repeat = parseCount(next());
        } else if (a == "--repeat-open") {
            o.repeatOpen = parseCount(next());
        } else if (a == "--repeat-search") {
            o.repeatSearch = parseCount(next());
        } else if (a == "--repeat-dialog") {
            o.repeatDialog = parseCount(next());
        } else if (a == "--repeat-server") {
            o.repeatServer = parseCount(next());
        } else if (a == "--user") {
            o.user = next();
        } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
            std::fprintf(stderr, "korva-bench: --password is not accepted: a command line is visible to every user of the\n"
                                 "machine. The password comes from the setting \"password\" (the settings file, or the\n"
                                 "environment variable KORVA_PASSWORD).\n");
            std::exit(2);
        } else {
            usage();
            std::exit(a == "-h" || a == "--help" ? 0 : 2);
        }
    }
    if (o.user.empty()) {
        o.user = korva::db::setting("user_name", "KORVA");
    }
    o.password = korva::db::setting("password");
    return o;
}

std::optional<bench::Task> taskOf(const std::string &kind)
{
    if (kind == "open" || kind == "open-sqlite") {
        return bench::Task::Open;
    }
    if (kind == "search" || kind == "search-sqlite") {
        return bench::Task::Search;
    }
    if (kind == "search-dataset") {
        return bench::Task::SearchDataset;
    }
    if (kind == "dialog-open" || kind == "dialog-open-sqlite" || kind == "dialog-open-qt") {
        return bench::Task::DialogOpen;
    }
    if (kind == "dialog-search" || kind == "dialog-search-sqlite" || kind == "dialog-search-qt") {
        return bench::Task::DialogSearch;
    }
    if (kind == "picker-order") {
        return bench::Task::PickerOrder;
    }
    if (kind == "word-search") {
        return bench::Task::WordSearch;
    }
    return std::nullopt;
}

// The dataset's rows in memory: every row of a statement read, as scrolling a list to its end.
int memoryOne(const Options &o)
{
    bench::RowsShape shape;
    if (o.kind == "rows-narrow") {
        shape = bench::RowsShape::Narrow;
    } else if (o.kind == "rows-companies") {
        shape = bench::RowsShape::CompanyList;
    } else {
        usage();
        return 2;
    }
    const bench::RowsMemory m = bench::measureRows(shape, {o.db, o.user, o.password}, kCompanies);
    std::printf("rows=%lld columns=%d heap_bytes_per_row=%.1f value_bytes_per_row=%.1f scroll_ms=%.1f peak_kb=%ld\n",
                static_cast<long long>(m.rows), m.columns, m.heapBytesPerRow, m.valueBytesPerRow, m.scrollMs, m.peakKb);
    return 0;
}

// The detail screen opened over barcode lists of every size, in turns.
int detailOne(const Options &o)
{
    const bench::DetailOpen d = bench::measureDetailOpen({o.db, o.user, o.password}, o.repeat);
    std::printf("materials=%lld", static_cast<long long>(d.materials));
    long peak = 0;
    for (size_t i = 0; i < d.bySize.size(); ++i) {
        std::printf(" r%d_first_ms=%.4f r%d_ms=%.4f", bench::kDetailSizes[i], d.bySize[i].firstMs, bench::kDetailSizes[i],
                    d.bySize[i].medianMs);
        peak = std::max(peak, d.bySize[i].peakKb);
    }
    std::printf(" peak_kb=%ld\n", peak);
    return 0;
}

int measureOne(const Options &o)
{
    const bench::Login login{o.db, o.user, o.password};
    if (o.mode == "measure" && o.kind == "detail-open") {
        return detailOne(o);
    }
    const auto task = taskOf(o.kind);
    if (!task) {
        usage();
        return 2;
    }
    if (o.mode == "compare") {
        if (o.kind.find("-sqlite") != std::string::npos || o.kind.find("-qt") != std::string::npos) {
            usage();
            return 2;
        }
        const bench::Comparison c = bench::compare(*task, login, o.pattern, o.repeat);
        std::printf("ours_first_ms=%.4f ours_median_ms=%.4f ours_rows=%lld base_first_ms=%.4f base_median_ms=%.4f "
                    "base_rows=%lld\n",
                    c.ours.firstMs, c.ours.medianMs, static_cast<long long>(c.ours.rows), c.baseline.firstMs,
                    c.baseline.medianMs, static_cast<long long>(c.baseline.rows));
        return 0;
    }
    const bool baseline = o.kind.find("-sqlite") != std::string::npos;
    const bool peer = o.kind.find("-qt") != std::string::npos;
    const bench::Side side = peer ? bench::Side::Peer : baseline ? bench::Side::Baseline : bench::Side::Ours;
    const bench::Result r = bench::measure(*task, side, login, o.pattern, o.repeat);
    std::printf("first_ms=%.4f median_ms=%.4f rows=%lld peak_kb=%ld\n", r.firstMs, r.medianMs,
                static_cast<long long>(r.rows), r.peakKb);
    return 0;
}

using Figures = std::map<QString, double>;

// Runs one measurement in a child process and reads its figures back.
std::optional<Figures> child(const Options &o, const char *mode, const char *kind, const std::string &db, int repeat)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_USER_NAME"), QString::fromStdString(o.user));
    env.insert(QStringLiteral("KORVA_PASSWORD"), QString::fromStdString(o.password));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(mode), QString::fromLatin1(kind), QStringLiteral("--db"), QString::fromStdString(db),
                   QStringLiteral("--pattern"), QString::fromStdString(o.pattern), QStringLiteral("--repeat"),
                   QString::number(repeat)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "korva-bench: %s %s on %s failed\n", mode, kind, db.c_str());
        return std::nullopt;
    }
    Figures values;
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    for (const QString &pair : out.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        if (eq > 0) {
            values[pair.left(eq)] = pair.mid(eq + 1).toDouble();
        }
    }
    return values;
}

std::int64_t materialCount(const Options &o, const std::string &db)
{
    auto session = korva::db::Session::open({db, o.user, o.password});
    auto st = session->prepare("SELECT COUNT(*) FROM KORVA_MAT.V_MATERIAL");
    st->execute();
    return st->fetch() ? st->value(0).toInteger() : 0;
}

std::string thousands(std::int64_t n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string ms(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 10 ? "%.3f ms" : "%.1f ms", v);
    return buf;
}

std::string kb(long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MiB", v / 1024.0);
    return buf;
}

std::string signedKb(long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.1f MiB", v / 1024.0);
    return buf;
}

void row(const std::string &figure, const std::string &ours, const std::string &baseline, const std::string &ratio,
         const std::string &target, const std::string &verdict)
{
    std::printf("%-58s %14s %14s %7s %9s  %s\n", figure.c_str(), ours.c_str(), baseline.c_str(), ratio.c_str(),
                target.c_str(), verdict.c_str());
}

std::string ratioText(double ours, double baseline)
{
    if (baseline <= 0) {
        return "-";
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fx", ours / baseline);
    return buf;
}

std::string verdict(double ours, double baseline, double limit, bool &allMet)
{
    const bool met = baseline > 0 && ours / baseline <= limit;
    allMet = allMet && met;
    return met ? "met" : "MISSED";
}

std::string bytesText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f B", v);
    return buf;
}

// The dataset's rows in memory, each beside the size of the values they hold (8 bytes a number
// or date, 2 a character): every material's code and name, and the company list scrolled to
// its end. Both read every row of the large database's statement.
bool memoryRows(const std::optional<Figures> &narrow, const std::optional<Figures> &companies, bool &allMet)
{
    if (!narrow || !companies) {
        return false;
    }
    auto at = [](const std::optional<Figures> &f, const char *key) { return f->at(QString::fromLatin1(key)); };
    const auto perRow = [&](const std::optional<Figures> &f, const std::string &figure, double limit,
                            const std::string &target) {
        const double ours = at(f, "heap_bytes_per_row");
        const double values = at(f, "value_bytes_per_row");
        const bool met = ours <= limit;
        allMet = allMet && met;
        row(figure, bytesText(ours), bytesText(values), ratioText(ours, values), target, met ? "met" : "MISSED");
    };
    perRow(narrow, "dataset, per row: " + thousands(std::int64_t(at(narrow, "rows"))) + " rows of 2 columns", 100,
           "<= 100 B");
    perRow(companies,
           "dataset, per row: company list, " + thousands(std::int64_t(at(companies, "rows"))) + " rows of "
               + thousands(std::int64_t(at(companies, "columns"))) + " columns",
           4096, "<= 4 KiB");
    // The peak includes the login's password hash and Qt, which dwarf a small list; the heap
    // growth is the rows' own.
    const double valuesKb = at(companies, "value_bytes_per_row") * at(companies, "rows") / 1024.0;
    const double grownKb = at(companies, "heap_bytes_per_row") * at(companies, "rows") / 1024.0;
    row("peak memory, company list scrolled to the end (vs its values)", kb(long(at(companies, "peak_kb"))),
        kb(long(valuesKb)), "-", "-", "");
    row("heap growth, company list scrolled to the end (vs its values)", kb(long(grownKb)), kb(long(valuesKb)),
        ratioText(grownKb, valuesKb), "-", "");
    return true;
}

// The detail screen opened over a barcode list of 20,000 materials against the demo's 8 rows,
// and how its time grows from 5,000 to 40,000 rows: the slope of log(time) over log(rows),
// fitted by least squares (1 is linear).
bool detailRows(const std::optional<Figures> &detail, bool &allMet)
{
    const auto at = [&](const std::string &key) { return detail->at(QString::fromStdString(key)); };
    const auto msOf = [&](int rows) { return at("r" + std::to_string(rows) + "_ms"); };
    const int demo = bench::kDetailSizes.front();
    const double ratio20k = msOf(20000) / msOf(demo);
    const bool ratioMet = ratio20k <= 3.0;
    row("detail screen opened, painted, barcode list of " + thousands(demo) + " rows", ms(msOf(demo)), "-", "-", "-",
        "");
    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double sxy = 0;
    int n = 0;
    for (const int rows : bench::kDetailSizes) {
        if (rows < 5000) {
            continue;
        }
        row("detail screen opened, painted, barcode list of " + thousands(rows) + " rows", ms(msOf(rows)),
            ms(msOf(demo)), ratioText(msOf(rows), msOf(demo)), rows == 20000 ? "<= 3x" : "-",
            rows == 20000 ? (ratioMet ? "met" : "MISSED") : "");
        const double x = std::log(double(rows));
        const double y = std::log(msOf(rows));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++n;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // Linear within the noise of a shared machine; a grid that sorted or compared rows pairwise
    // would show 1.3 and more.
    const bool linear = slope <= 1.15;
    allMet = allMet && ratioMet && linear;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", slope);
    // A small catalogue repeats its materials in the lists.
    row(std::string("detail screen, growth exponent 5,000 -> 40,000 rows")
            + (at("materials") < 40000 ? " (materials repeat)" : ""),
        text, "-", "-", "<= 1.15", linear ? "met" : "MISSED");
    return true;
}

// The server's rows: the open and the word searches through the engine on a PostgreSQL
// database, each against libpq running the translated text on the same server, in turns.
bool serverRows(const Options &o, bool &allMet)
{
    const auto open = child(o, "compare", "open", o.server, o.repeatServer);
    const auto search = child(o, "compare", "search", o.server, o.repeatServer);
    Options rare = o;
    rare.pattern = kRareWord;
    const auto searchRare = child(rare, "compare", "search", o.server, o.repeatServer);
    if (!open || !search || !searchRare) {
        return false;
    }
    auto at = [](const std::optional<Figures> &f, const char *key) { return f->at(QString::fromLatin1(key)); };
    for (const auto *f : {&open, &search, &searchRare}) {
        if (at(*f, "ours_rows") != at(*f, "base_rows")) {
            std::fprintf(stderr, "korva-bench: on the server the engine read %.0f rows, libpq %.0f\n", at(*f, "ours_rows"),
                         at(*f, "base_rows"));
            return false;
        }
    }
    const std::string materials = thousands(materialCount(o, o.server));
    std::printf("\nOn PostgreSQL (%s): medians of %d rounds, the engine and libpq in turns, after a first run. libpq\n"
                "prepares the translated search once (PQprepare, PQexecPrepared) and reads every row; it reads\n"
                "the open's first 20 rows through a cursor (DECLARE, FETCH 20).\n\n",
                materials.c_str(), o.repeatServer);
    row("figure", "ours", "libpq", "ratio", "target", "");
    const double openOurs = at(open, "ours_median_ms");
    const double openBase = at(open, "base_median_ms");
    row("server: open + first 20 rows, " + materials + " materials (dataset layer)", ms(openOurs), ms(openBase),
        ratioText(openOurs, openBase), "<= 1.5x", verdict(openOurs, openBase, 1.5, allMet));
    const double searchOurs = at(search, "ours_median_ms");
    const double searchBase = at(search, "base_median_ms");
    row("server: word search, " + thousands(std::int64_t(at(search, "ours_rows"))) + " of " + materials
            + " rows read (engine)",
        ms(searchOurs), ms(searchBase), ratioText(searchOurs, searchBase), "<= 1.5x",
        verdict(searchOurs, searchBase, 1.5, allMet));
    const double rareOurs = at(searchRare, "ours_median_ms");
    const double rareBase = at(searchRare, "base_median_ms");
    row("server: word search '" + QString::fromStdString(kRareWord).remove(QLatin1Char('%')).toStdString() + "', "
            + thousands(std::int64_t(at(searchRare, "ours_rows"))) + " row(s), word index (engine)",
        ms(rareOurs), ms(rareBase), ratioText(rareOurs, rareBase), "<= 1.5x", verdict(rareOurs, rareBase, 1.5, allMet));
    return true;
}

int runAll(const Options &o)
{
    if (o.small.empty() && o.large.empty() && !o.server.empty()) {
        bool allMet = true;
        if (!serverRows(o, allMet)) {
            return 1;
        }
        std::printf("\n%s\n", allMet ? "Every target met." : "Some targets MISSED.");
        return 0;
    }
    if (o.small.empty() || o.large.empty()) {
        usage();
        return 2;
    }
    // Times: both sides in turns in one process. Memory: each side alone in its own process.
    const auto openLarge = child(o, "compare", "open", o.large, o.repeatOpen);
    const auto openSmall = child(o, "compare", "open", o.small, o.repeatOpen);
    const auto search = child(o, "compare", "search", o.large, o.repeatSearch);
    const auto searchDataset = child(o, "compare", "search-dataset", o.large, o.repeatSearch);
    const auto memOpenLarge = child(o, "measure", "open", o.large, 3);
    const auto memOpenLargeBase = child(o, "measure", "open-sqlite", o.large, 3);
    const auto memOpenSmall = child(o, "measure", "open", o.small, 3);
    const auto memOpenSmallBase = child(o, "measure", "open-sqlite", o.small, 3);
    const auto memSearch = child(o, "measure", "search", o.large, 0);
    const auto memSearchBase = child(o, "measure", "search-sqlite", o.large, 0);
    const auto memSearchDataset = child(o, "measure", "search-dataset", o.large, 0);
    const auto dialogOpen = child(o, "compare", "dialog-open", o.large, o.repeatDialog);
    const auto dialogSearch = child(o, "compare", "dialog-search", o.large, o.repeatDialog);
    const auto memDialogOpen = child(o, "measure", "dialog-open", o.large, 3);
    const auto memDialogOpenBase = child(o, "measure", "dialog-open-sqlite", o.large, 3);
    const auto memDialogSearch = child(o, "measure", "dialog-search", o.large, 3);
    const auto memDialogSearchBase = child(o, "measure", "dialog-search-sqlite", o.large, 3);
    const auto picker = child(o, "compare", "picker-order", o.large, 5);
    // "Contendo" with a word that one name holds (a generated material's code), and with the
    // common pattern of the other searches.
    Options rare = o;
    rare.pattern = kRareWord;
    const auto wordRare = child(rare, "compare", "word-search", o.large, o.repeatDialog);
    const auto wordCommon = child(o, "compare", "word-search", o.large, o.repeatDialog);
    const auto detail = child(o, "measure", "detail-open", o.large, 5);
    const auto rowsNarrow = child(o, "memory", "rows-narrow", o.large, 0);
    const auto rowsCompanies = child(o, "memory", "rows-companies", o.large, 0);
    // Counted only now: a login here leaves its password hash in this process's resident set,
    // and a child started after it would report that as its own peak (Linux keeps the peak
    // across fork and exec).
    const std::string small = thousands(materialCount(o, o.small));
    const std::string large = thousands(materialCount(o, o.large));
    if (!openLarge || !openSmall || !search || !searchDataset || !memOpenLarge || !memOpenLargeBase || !memOpenSmall
        || !memOpenSmallBase || !memSearch || !memSearchBase || !memSearchDataset || !dialogOpen || !dialogSearch
        || !memDialogOpen || !memDialogOpenBase || !memDialogSearch || !memDialogSearchBase || !picker || !detail
        || !wordRare || !wordCommon) {
        return 1;
    }
    auto at = [](const std::optional<Figures> &f, const char *key) { return f->at(QString::fromLatin1(key)); };
    const double found = at(search, "base_rows");
    if (at(search, "ours_rows") != found || at(searchDataset, "ours_rows") != found) {
        std::fprintf(stderr, "korva-bench: the searches found different rows (engine %.0f, dataset %.0f, sqlite %.0f)\n",
                     at(search, "ours_rows"), at(searchDataset, "ours_rows"), found);
        return 1;
    }
    for (const auto *dialog : {&dialogOpen, &dialogSearch}) {
        if (at(*dialog, "ours_rows") != at(*dialog, "base_rows")) {
            std::fprintf(stderr, "korva-bench: the search dialog held %.0f rows, its Qt peer %.0f\n",
                         at(*dialog, "ours_rows"), at(*dialog, "base_rows"));
            return 1;
        }
    }
    const auto peak = [&](const std::optional<Figures> &f) { return static_cast<long>(at(f, "peak_kb")); };

    bool allMet = true;
    std::printf("Statement opened: %s\n", QString::fromUtf8(bench::kOpenStatement).simplified().toUtf8().constData());
    std::printf("Word search:      %s  with PALAVRA = '%s'\n",
                QString::fromUtf8(bench::kSearchStatement).simplified().toUtf8().constData(), o.pattern.c_str());
    std::printf("Search dialog:    TF_PesquisaGlobal5 over %s ORDER BY \"%s\"; \"Contendo\" on \"Nome\" with '%s' typed\n",
                QString::fromUtf8(bench::kDialogStatement).simplified().toUtf8().constData(), bench::kDialogOrder,
                QString::fromStdString(o.pattern).remove(QLatin1Char('%')).toUtf8().constData());
    std::printf("Times are medians of %d (open), %d (search) and %d (dialog) rounds, ours and sqlite3 in turns, after a "
                "first run.\n\n",
                o.repeatOpen, o.repeatSearch, o.repeatDialog);
    row("figure", "ours", "sqlite3", "ratio", "target", "");
    const double openOurs = at(openLarge, "ours_median_ms");
    const double openBase = at(openLarge, "base_median_ms");
    row("open + first 20 rows, " + large + " materials (dataset layer)", ms(openOurs), ms(openBase),
        ratioText(openOurs, openBase), "<= 2x", verdict(openOurs, openBase, 2.0, allMet));
    row("open + first 20 rows, " + small + " materials (dataset layer)", ms(at(openSmall, "ours_median_ms")),
        ms(at(openSmall, "base_median_ms")), ratioText(at(openSmall, "ours_median_ms"), at(openSmall, "base_median_ms")),
        "-", "");
    row("first open on a fresh connection, " + large + " materials", ms(at(openLarge, "ours_first_ms")),
        ms(at(openLarge, "base_first_ms")), ratioText(at(openLarge, "ours_first_ms"), at(openLarge, "base_first_ms")),
        "-", "");
    const double searchOurs = at(search, "ours_median_ms");
    const double searchBase = at(search, "base_median_ms");
    row("word search, " + thousands(std::int64_t(found)) + " of " + large + " rows read (engine)", ms(searchOurs),
        ms(searchBase), ratioText(searchOurs, searchBase), "<= 1.5x", verdict(searchOurs, searchBase, 1.5, allMet));
    row("word search, all rows fetched into the dataset", ms(at(searchDataset, "ours_median_ms")),
        ms(at(searchDataset, "base_median_ms")),
        ratioText(at(searchDataset, "ours_median_ms"), at(searchDataset, "base_median_ms")), "-", "");
    row("peak memory, open, " + small + " materials", kb(peak(memOpenSmall)), kb(peak(memOpenSmallBase)),
        ratioText(peak(memOpenSmall), peak(memOpenSmallBase)), "-", "");
    row("peak memory, open, " + large + " materials", kb(peak(memOpenLarge)), kb(peak(memOpenLargeBase)),
        ratioText(peak(memOpenLarge), peak(memOpenLargeBase)), "-", "");
    // Opening reads one page whatever the table holds; a growth of a few hundred KiB is
    // SQLite's page cache holding the deeper B-tree, the same on both sides.
    const long growth = peak(memOpenLarge) - peak(memOpenSmall);
    const long baseGrowth = peak(memOpenLargeBase) - peak(memOpenSmallBase);
    const bool flat = growth <= 2048;
    allMet = allMet && flat;
    row("peak memory growth of opening, " + small + " -> " + large, signedKb(growth), signedKb(baseGrowth), "-",
        "<= 2 MiB", flat ? "met" : "MISSED");
    row("peak memory, word search (engine)", kb(peak(memSearch)), kb(peak(memSearchBase)),
        ratioText(peak(memSearch), peak(memSearchBase)), "-", "");
    row("peak memory, word search (dataset, all rows kept)", kb(peak(memSearchDataset)), kb(peak(memSearchBase)),
        ratioText(peak(memSearchDataset), peak(memSearchBase)), "-", "");
    const double dialogOpenOurs = at(dialogOpen, "ours_median_ms");
    const double dialogOpenBase = at(dialogOpen, "base_median_ms");
    // The dialog's rows stop at the first painted frame; their baseline column is the plain Qt
    // peer, painted as well.
    row("search dialog: open, painted, first " + thousands(std::int64_t(at(dialogOpen, "ours_rows"))) + " rows, "
            + large + " materials (vs Qt peer)",
        ms(dialogOpenOurs), ms(dialogOpenBase), ratioText(dialogOpenOurs, dialogOpenBase), "<= 1.5x",
        verdict(dialogOpenOurs, dialogOpenBase, 1.5, allMet));
    row("search dialog: first open on a fresh connection (vs Qt peer)", ms(at(dialogOpen, "ours_first_ms")),
        ms(at(dialogOpen, "base_first_ms")), ratioText(at(dialogOpen, "ours_first_ms"), at(dialogOpen, "base_first_ms")),
        "-", "");
    const double dialogSearchOurs = at(dialogSearch, "ours_median_ms");
    const double dialogSearchBase = at(dialogSearch, "base_median_ms");
    row("search dialog: \"Contendo\" search, painted, first page (" + thousands(std::int64_t(at(dialogSearch, "ours_rows")))
            + " rows, vs Qt peer)",
        ms(dialogSearchOurs), ms(dialogSearchBase), ratioText(dialogSearchOurs, dialogSearchBase), "<= 1.5x",
        verdict(dialogSearchOurs, dialogSearchBase, 1.5, allMet));
    // The dialog's side holds a QApplication, its widgets and the offscreen platform; the
    // baseline only SQLite.
    row("peak memory, search dialog open, " + large + " materials", kb(peak(memDialogOpen)),
        kb(peak(memDialogOpenBase)), ratioText(peak(memDialogOpen), peak(memDialogOpenBase)), "-", "");
    row("peak memory, search dialog search", kb(peak(memDialogSearch)), kb(peak(memDialogSearchBase)),
        ratioText(peak(memDialogSearch), peak(memDialogSearchBase)), "-", "");
    // Here the baseline is not sqlite3 but the picker's former sort, which converted every row.
    const double pickerOurs = at(picker, "ours_median_ms");
    const double pickerFormer = at(picker, "base_median_ms");
    row("picker unfiltered, first page, " + large + " (vs former sort)", ms(pickerOurs), ms(pickerFormer),
        ratioText(pickerOurs, pickerFormer), "<= 0.125x", verdict(pickerOurs, pickerFormer, 0.125, allMet));
    // Here the baseline is the engine itself with the word index left out: the plain scan.
    const double rareOurs = at(wordRare, "ours_median_ms");
    const double rareScan = at(wordRare, "base_median_ms");
    row("\"Contendo\" '" + QString::fromStdString(kRareWord).remove(QLatin1Char('%')).toStdString() + "', "
            + thousands(std::int64_t(at(wordRare, "ours_rows"))) + (at(wordRare, "ours_rows") == 1 ? " row" : " rows")
            + ", first page, " + large + " (vs scan)",
        ms(rareOurs), ms(rareScan), ratioText(rareOurs, rareScan), "<= 0.05x", verdict(rareOurs, rareScan, 0.05, allMet));
    const double commonOurs = at(wordCommon, "ours_median_ms");
    const double commonScan = at(wordCommon, "base_median_ms");
    row("\"Contendo\" '" + QString::fromStdString(o.pattern).remove(QLatin1Char('%')).toStdString()
            + "', first page, " + large + " (vs scan)",
        ms(commonOurs), ms(commonScan), ratioText(commonOurs, commonScan), "<= 1.2x",
        verdict(commonOurs, commonScan, 1.2, allMet));
    if (!detailRows(detail, allMet)) {
        return 1;
    }
    if (!memoryRows(rowsNarrow, rowsCompanies, allMet)) {
        return 1;
    }
    if (!o.server.empty() && !serverRows(o, allMet)) {
        return 1;
    }
    std::printf("\n%s\n", allMet ? "Every target met." : "Some targets MISSED.");
    return 0;
}

// The dialog measurements need widgets, on the offscreen platform so that nothing is shown and
// every run draws alike; the others stay a QCoreApplication.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (argc > 2 && (std::string(argv[1]) == "measure" || std::string(argv[1]) == "compare")) {
        const auto task = taskOf(argv[2]);
        if ((task && bench::needsWidgets(*task)) || std::string(argv[2]) == "detail-open") {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int main(int argc, char **argv)
{
    const auto app = makeApplication(argc, argv);
    const Options o = parse(argc, argv);
    try {
        if (!o.mode.empty()) {
            if (o.db.empty()) {
                usage();
                return 2;
            }
            return o.mode == "memory" ? memoryOne(o) : measureOne(o);
        }
        return runAll(o);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva-bench: %s\n", e.what());
        return 1;
    }
}

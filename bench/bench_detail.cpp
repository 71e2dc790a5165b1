/*
 * Times the opening of the parameters' detail screen against the length of its barcode list.
 * measureDetailOpen opens one session, has addDetailCompanies commit a marked company per size,
 * and lets DetailScreen drive the real list screen over that same connection. Each timed open
 * locates a company's row, clicks the button and stops the clock in a handler that runs while the
 * modal screen is up. The companies are real rows in the measured database, so they are removed on
 * success and on an exception alike.
 */
#include "bench_detail.h"

#include <korva/db.h>
#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>
#include <toolkit/db/database.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uitesting.h>

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// Marks the companies this measurement adds; a run that stopped half-way leaves them, and the
// next run removes them first. Apart from the company list's mark ("korva-bench "), so that
// neither measurement removes the other's companies.
const char *const kDetailMark = "korva-bench-detalhe ";

void removeDetailCompanies(korva::db::Session &session)
{
    MarkedCompanies::remove(session, kDetailMark, {"KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"});
}

// First column of the first row, or 0 when the statement returns none. The callers' NVL(MAX(...),
// 0) + 1 gives 1 on an empty table.
std::int64_t scalar(korva::db::Session &session, const char *sql)
{
    auto st = session.prepare(sql);
    st->execute();
    return st->fetch() ? st->value(0).toInteger() : 0;
}

// One company per size, each with a parameters record and as many barcode rows, drawn from the
// catalogue's materials in code order. Returns the companies' codes and the materials drawn on.
std::vector<std::int64_t> addDetailCompanies(korva::db::Session &session, std::int64_t &materials)
{
    using korva::db::Value;
    // Must come before the MAX queries, or codes left by an interrupted run would push the new
    // ones higher.
    removeDetailCompanies(session);
    session.begin();
    const std::int64_t firstCompany = scalar(session, "SELECT NVL(MAX(CODIGO_EMPRESA), 0) + 1 FROM KORVA_FIS.EMPRESA");
    const std::int64_t firstParam =
        scalar(session, "SELECT NVL(MAX(ID_PARAMETRO_MATERIAIS), 0) + 1 FROM KORVA_MAT.PARAMETRO_MATERIAIS");
    // Runs on across all the companies, unlike the two values above, which are offset by the
    // size's index: 8 + 5000 + 10000 + 20000 + 40000 takes 75,008 ids.
    std::int64_t nextRow =
        scalar(session, "SELECT NVL(MAX(ID_MATERIAL_SAIDA_CODBARRAS), 0) + 1 FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS");
    // With five sizes the highest first code accepted is 9994, which uses 9994 to 9998.
    if (firstCompany + std::int64_t(kDetailSizes.size()) > 9999) {
        throw std::runtime_error("no free company codes (CODIGO_EMPRESA is NUMBER(4))");
    }
    std::vector<std::int64_t> codes;
    {
        // No list needs more distinct materials than the largest size, so reading stops at 40,000
        // codes.
        const int most = *std::max_element(kDetailSizes.begin(), kDetailSizes.end());
        auto st = session.prepare("SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_MATERIAL");
        st->execute();
        while (int(codes.size()) < most && st->fetch()) {
            codes.push_back(st->value(0).toInteger());
        }
    }
    // An empty list would also make the modulo below divide by zero.
    if (codes.empty()) {
        throw std::runtime_error("the database holds no materials");
    }
    materials = std::int64_t(codes.size());
    MarkedCompanies marked(session);
    auto barcode = session.prepare(
        "INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, CODIGO_MATERIAL,"
        " TIPO_CODIGO_BARRA) VALUES (:ID, :CODIGO_EMPRESA, :CODIGO_MATERIAL, :TIPO)");
    std::vector<std::int64_t> companies;
    for (size_t i = 0; i < kDetailSizes.size(); ++i) {
        const std::int64_t code = firstCompany + std::int64_t(i);
        const std::string n = std::to_string(kDetailSizes[i]);
        marked.add(code, firstParam + std::int64_t(i), kDetailMark + n + " materiais", "Leitura " + n,
                   std::string(10, '0') + std::to_string(code));
        for (int r = 0; r < kDetailSizes[i]; ++r) {
            barcode->bind("ID", Value::integer(nextRow++));
            barcode->bind("CODIGO_EMPRESA", Value::integer(code));
            // Wraps round when the catalogue is smaller than the list: with 3,000 materials, row
            // 3000 takes codes[0] again.
            barcode->bind("CODIGO_MATERIAL", Value::integer(codes[size_t(r) % codes.size()]));
            barcode->bind("TIPO", Value::integer(r % 2));
            barcode->execute();
        }
        // Kept in the order of kDetailSizes; measureDetailOpen matches the two by index.
        companies.push_back(code);
    }
    session.commit();
    return companies;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The list screen as the host shows it, with the search dialogs the detail screen may open.
class DetailScreen {
public:
    // The search forms are made and published through their globals before the list screen exists.
    // Events are processed at the end so that the list's own first showing does not fall into a
    // timed open.
    explicit DetailScreen(korva::db::Session &session)
    {
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.adoptHandle(session.handle());
        pesquisa_ = tk::makeForm<TF_PesquisaGlobal>();
        F_PesquisaGlobal = pesquisa_.get();
        pesquisa5_ = tk::makeForm<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa5_.get();
        lista_ = tk::makeForm<TF_Parametros_Materiais>();
        lista_->showModeless();
        QCoreApplication::processEvents();
    }
    // The list screen goes first, while the search globals still point at live forms. The globals
    // are then cleared before the members that own those forms are destroyed.
    ~DetailScreen()
    {
        lista_->close();
        lista_.reset();
        F_PesquisaGlobal5 = nullptr;
        F_PesquisaGlobal = nullptr;
    }
    DetailScreen(const DetailScreen &) = delete;
    DetailScreen &operator=(const DetailScreen &) = delete;

    // From the click on "Altera" on the company's row until the detail screen painted its
    // first frame; the screen is closed again untimed. Returns the barcode list's rows.
    std::int64_t open(std::int64_t company, double &ms)
    {
        // The click acts on the list's current row, so the cursor has to be on the company first.
        tk::Query *linha = lista_->Q_Parametros;
        if (!linha->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(double(company)))) {
            throw std::runtime_error("the list screen does not show the company " + std::to_string(company));
        }
        // Stays -1 if the handler never runs or finds no barcode query; both end in the exception
        // below.
        std::int64_t rows = -1;
        std::chrono::steady_clock::time_point start;
        // The time is taken before anything else is looked up, so that counting rows and closing
        // the list stay out of it.
        dialogs_.onModal([&](QDialog &tela) {
            waitFirstPaint(tela);
            ms = msSince(start);
            auto *lista = tela.findChild<tk::Query *>(QStringLiteral("Q_MaterialSaidaCodBarras"));
            rows = lista ? lista->recordCount() : -1;
            // The screen is made once and keeps the last company's list until its next opening
            // reads another; dropped here, untimed, so that each size's figure is its own and not
            // the release of the previous, larger list.
            if (lista) {
                lista->close();
            }
            // Leaves the list's row out of edit mode, with nothing changed, for the next open.
            if (linha->isEditing()) {
                linha->cancel();
            }
            tela.reject();
        });
        // Set after the handler is in place, so that locating the row and registering the handler
        // are not counted.
        start = std::chrono::steady_clock::now();
        lista_->B_Altera->click();
        QCoreApplication::processEvents();
        // An extra dialog or message would have distorted the time, so the run fails with their
        // texts instead of reporting a figure.
        if (!dialogs_.unexpected().isEmpty() || !dialogs_.messages().isEmpty()) {
            throw std::runtime_error("the detail screen did not run as scripted: "
                                     + (dialogs_.unexpected() + dialogs_.messageTexts())
                                           .join(QStringLiteral("; "))
                                           .toStdString());
        }
        dialogs_.clear();
        if (rows < 0) {
            throw std::runtime_error("the detail screen was not shown");
        }
        return rows;
    }

private:
    // Declared first and therefore destroyed last, after the forms.
    tk::Database database_;
    tk::testing::ScriptedDialogs dialogs_;
    tk::FormPtr<TF_PesquisaGlobal> pesquisa_;
    tk::FormPtr<TF_PesquisaGlobal5> pesquisa5_;
    tk::FormPtr<TF_Parametros_Materiais> lista_;
};

// Sorts its own copy; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. The list must not be empty, which the
// caller checks.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

DetailOpen measureDetailOpen(const Login &login, int repeat)
{
    auto session = korva::db::Session::open({login.path, login.user, login.password});
    DetailOpen r;
    const std::vector<std::int64_t> companies = addDetailCompanies(*session, r.materials);
    try {
        // Lives inside the try block, so the screens are gone before either removal below deletes
        // the companies they show.
        DetailScreen screen(*session);
        std::vector<std::vector<double>> times(companies.size());
        r.bySize.resize(companies.size());
        // Round 0 is the first run and is kept apart, so a repeat of 5 opens each size six times
        // and takes the median of five. Going through all sizes in each round spreads a slow spell
        // of the machine over them.
        for (int round = 0; round <= repeat; ++round) {
            for (size_t i = 0; i < companies.size(); ++i) {
                double ms = 0;
                const std::int64_t rows = screen.open(companies[i], ms);
                // A time counts only if the whole list was loaded; a short or foreign list stops
                // the measurement.
                if (rows != kDetailSizes[i]) {
                    throw std::runtime_error("the barcode list held " + std::to_string(rows) + " rows, not "
                                             + std::to_string(kDetailSizes[i]));
                }
                if (round == 0) {
                    r.bySize[i].firstMs = ms;
                    r.bySize[i].rows = rows;
                } else {
                    times[i].push_back(ms);
                }
            }
        }
        for (size_t i = 0; i < companies.size(); ++i) {
            // With a repeat of 0 there is only the first run to report.
            r.bySize[i].medianMs = times[i].empty() ? r.bySize[i].firstMs : median(times[i]);
            // Read after all rounds are over, so it is not a figure for this size alone; detailOne
            // prints the largest.
            r.bySize[i].peakKb = peakResidentKb();
        }
    } catch (...) {
        removeDetailCompanies(*session);
        throw;
    }
    removeDetailCompanies(*session);
    return r;
}

}  // namespace bench

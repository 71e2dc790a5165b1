// korva-gen-volume: fills a host database with a large, realistic material catalogue for the
// benchmarks.
//
//   korva-gen-volume --db PATH|URI [--materials N] [--user U]
//
// Adds the families 11 to 60, groups 1 to 20 of each and N materials (codes from 1000001, default
// 1,000,000), replacing what an earlier run generated in those ranges, so the demo's own
// families and materials stay as they are. Everything goes in one transaction through one
// prepared statement per table, bound and executed once per row. Names come from fixed word
// lists and a seeded generator: two runs with the same N give the same catalogue.
//
// A database file that does not exist yet, or a server database (postgresql://...) without the
// module's schemas, is set up with the schema only; the login and the
// role password come from the settings (user_name, password, role_password), never from the
// command line, which every user of the machine can read.
#include <korva/db.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using korva::db::Value;

// These bounds tie the run together: generate() clears and refills exactly the families 11 to 60
// (11 + 50 - 1) they describe, and the row loops index kFamilyTable and kGroupTable by them.
// main() settles the options, creates the database where needed and opens the session; generate()
// then does its work in one transaction, drawing its random values from a single NameMaker.
// Raising a count without adding table entries still compiles but leaves null names, while too
// many entries fail to compile.
constexpr int kFirstFamily = 11;
constexpr int kFamilies = 50;
constexpr int kGroupsPerFamily = 20;
// Everything from this code upward belongs to the generator, since the delete in generate() has no
// upper bound. Materials to be kept need lower codes.
constexpr std::int64_t kFirstMaterial = 1000001;

// The pointers refer to string literals, so nothing here is owned or freed. The first noun has a
// second use: it also opens the family's group names.
struct Family {
    const char *name;
    const char *unit;
    std::array<const char *, 3> nouns;
};

// One entry per generated family (11 to 60); its nouns open the names of its materials.
const std::array<Family, kFamilies> kFamilyTable = {{
    {"PARAFUSOS E FIXADORES", "UN", {"PARAFUSO SEXTAVADO", "PARAFUSO ALLEN", "PARAFUSO FRANCÊS"}},
    {"PORCAS E ARRUELAS", "UN", {"PORCA SEXTAVADA", "ARRUELA LISA", "ARRUELA DE PRESSÃO"}},
    {"ROLAMENTOS", "UN", {"ROLAMENTO RÍGIDO DE ESFERAS", "ROLAMENTO DE ROLOS CÔNICOS", "MANCAL"}},
    {"CORREIAS E POLIAS", "UN", {"CORREIA EM V", "CORREIA SINCRONIZADORA", "POLIA"}},
    {"VÁLVULAS", "UN", {"VÁLVULA ESFERA", "VÁLVULA GAVETA", "VÁLVULA DE RETENÇÃO"}},
    {"CONEXÕES HIDRÁULICAS", "UN", {"CONEXÃO COTOVELO 90", "LUVA DE REDUÇÃO", "NIPLE DUPLO"}},
    {"TUBOS E PERFIS", "M", {"TUBO REDONDO", "TUBO QUADRADO", "PERFIL U"}},
    {"CHAPAS E BOBINAS", "KG", {"CHAPA LAMINADA", "CHAPA XADREZ", "BOBINA"}},
    {"BARRAS E VERGALHÕES", "KG", {"BARRA CHATA", "BARRA REDONDA", "VERGALHÃO"}},
    {"MATERIAL ELÉTRICO", "UN", {"DISJUNTOR", "CONTATOR", "RELÉ TÉRMICO"}},
    {"CABOS E FIOS", "M", {"CABO FLEXÍVEL", "CABO PP", "FIO RÍGIDO"}},
    {"ILUMINAÇÃO", "UN", {"LÂMPADA LED", "LUMINÁRIA", "REFLETOR"}},
    {"MOTORES ELÉTRICOS", "UN", {"MOTOR TRIFÁSICO", "MOTOR MONOFÁSICO", "MOTORREDUTOR"}},
    {"AUTOMAÇÃO INDUSTRIAL", "UN", {"SENSOR INDUTIVO", "INVERSOR DE FREQUÊNCIA", "CLP"}},
    {"PNEUMÁTICA", "UN", {"CILINDRO PNEUMÁTICO", "VÁLVULA SOLENOIDE", "ENGATE RÁPIDO"}},
    {"HIDRÁULICA", "UN", {"BOMBA HIDRÁULICA", "MANGUEIRA HIDRÁULICA", "FILTRO DE RETORNO"}},
    {"FERRAMENTAS MANUAIS", "UN", {"CHAVE COMBINADA", "ALICATE UNIVERSAL", "MARTELO"}},
    {"FERRAMENTAS ELÉTRICAS", "UN", {"FURADEIRA", "ESMERILHADEIRA", "PARAFUSADEIRA"}},
    {"ABRASIVOS", "UN", {"DISCO DE CORTE", "DISCO FLAP", "LIXA D'ÁGUA"}},
    {"FERRAMENTAS DE CORTE", "UN", {"BROCA HSS", "FRESA DE TOPO", "MACHO MANUAL"}},
    {"SOLDAGEM", "KG", {"ELETRODO REVESTIDO", "ARAME MIG", "VARETA TIG"}},
    {"EPI - PROTEÇÃO INDIVIDUAL", "PR", {"LUVA DE VAQUETA", "ÓCULOS DE SEGURANÇA", "BOTINA DE SEGURANÇA"}},
    {"UNIFORMES", "UN", {"CAMISA BRIM", "CALÇA BRIM", "JAQUETA TÉRMICA"}},
    {"LUBRIFICANTES", "L", {"ÓLEO HIDRÁULICO", "GRAXA DE LÍTIO", "ÓLEO DE ENGRENAGEM"}},
    {"TINTAS E VERNIZES", "L", {"TINTA ESMALTE", "PRIMER EPÓXI", "VERNIZ"}},
    {"PRODUTOS QUÍMICOS", "L", {"DESENGRAXANTE", "SOLVENTE", "ÁCIDO MURIÁTICO"}},
    {"LIMPEZA", "UN", {"DETERGENTE NEUTRO", "PANO DE LIMPEZA", "SACO DE LIXO"}},
    {"MATERIAL DE ESCRITÓRIO", "UN", {"PAPEL SULFITE", "CANETA ESFEROGRÁFICA", "PASTA SUSPENSA"}},
    {"INFORMÁTICA", "UN", {"TECLADO", "MOUSE ÓPTICO", "CABO DE REDE"}},
    {"EMBALAGENS", "UN", {"CAIXA DE PAPELÃO", "FILME STRETCH", "FITA ADESIVA"}},
    {"PALETES E ESTRADOS", "UN", {"PALETE DE MADEIRA", "PALETE PLÁSTICO", "ESTRADO"}},
    {"MANGUEIRAS INDUSTRIAIS", "M", {"MANGUEIRA DE AR", "MANGUEIRA DE SUCÇÃO", "MANGUEIRA TÉRMICA"}},
    {"VEDAÇÕES", "UN", {"ANEL O-RING", "RETENTOR", "GAXETA"}},
    {"JUNTAS E ACOPLAMENTOS", "UN", {"JUNTA DE PAPELÃO HIDRÁULICO", "ACOPLAMENTO ELÁSTICO", "JUNTA ESPIRALADA"}},
    {"ENGRENAGENS E TRANSMISSÃO", "UN", {"ENGRENAGEM CILÍNDRICA", "CORRENTE DE ROLOS", "PINHÃO"}},
    {"INSTRUMENTOS DE MEDIÇÃO", "UN", {"PAQUÍMETRO", "MICRÔMETRO", "MANÔMETRO"}},
    {"PEÇAS DE REPOSIÇÃO", "UN", {"BUCHA", "EIXO", "PINO ELÁSTICO"}},
    {"MATERIAIS DE CONSTRUÇÃO", "UN", {"CIMENTO", "BLOCO DE CONCRETO", "ARGAMASSA"}},
    {"MADEIRAS", "M", {"TÁBUA DE PINUS", "CAIBRO", "COMPENSADO NAVAL"}},
    {"PLÁSTICOS TÉCNICOS", "KG", {"TARUGO DE NYLON", "PLACA DE POLIETILENO", "TARUGO DE POLIACETAL"}},
    {"BORRACHAS", "KG", {"LENÇOL DE BORRACHA", "PERFIL DE BORRACHA", "COXIM"}},
    {"FILTROS", "UN", {"ELEMENTO FILTRANTE", "FILTRO DE AR", "FILTRO DE ÓLEO"}},
    {"PEÇAS AUTOMOTIVAS", "UN", {"PASTILHA DE FREIO", "AMORTECEDOR", "BATERIA"}},
    {"PNEUS E CÂMARAS", "UN", {"PNEU", "CÂMARA DE AR", "PROTETOR DE ARO"}},
    {"COMBUSTÍVEIS", "L", {"ÓLEO DIESEL S10", "GASOLINA", "ARLA 32"}},
    {"GASES INDUSTRIAIS", "M3", {"CILINDRO DE OXIGÊNIO", "CILINDRO DE ARGÔNIO", "GÁS CARBÔNICO"}},
    {"MATÉRIA-PRIMA METÁLICA", "KG", {"LINGOTE DE ALUMÍNIO", "SUCATA DE AÇO", "LATÃO EM BARRA"}},
    {"INSUMOS AGRÍCOLAS", "KG", {"FERTILIZANTE NPK", "SEMENTE DE MILHO", "CALCÁRIO"}},
    {"ALIMENTOS E COPA", "UN", {"CAFÉ TORRADO", "AÇÚCAR CRISTAL", "COPO DESCARTÁVEL"}},
    {"SERVIÇOS DE MANUTENÇÃO", "UN", {"SERVIÇO DE USINAGEM", "SERVIÇO DE CALIBRAÇÃO", "SERVIÇO DE PINTURA"}},
}};

// The twenty groups of every family.
const std::array<const char *, kGroupsPerFamily> kGroupTable = {
    "USO GERAL",      "LINHA LEVE",     "LINHA PESADA",   "ALTA PRESSÃO",   "ALTA TEMPERATURA",
    "INOXIDÁVEIS",    "GALVANIZADOS",   "IMPORTADOS",     "NACIONAIS",      "MANUTENÇÃO",
    "PRODUÇÃO",       "ALMOXARIFADO",   "OBRAS",          "FROTA",          "SEGURANÇA",
    "LABORATÓRIO",    "EXPEDIÇÃO",      "UTILIDADES",     "REPOSIÇÃO",      "DIVERSOS",
};

// The word lists from here to kBrands feed materialName(), which takes one draw per word whatever
// the list's length. Adding or reordering entries therefore changes the words chosen but not the
// draws that follow. The declared array size has to follow the number of entries, or a null
// pointer gets appended to a name.
const std::array<const char *, 12> kMaterials = {
    "AÇO CARBONO", "AÇO INOX 304", "AÇO INOX 316", "LATÃO", "ALUMÍNIO", "PVC",
    "NYLON",       "FERRO FUNDIDO", "COBRE",       "POLIPROPILENO", "BORRACHA NITRÍLICA", "BRONZE",
};

const std::array<const char *, 10> kFinishes = {
    "ZINCADO", "GALVANIZADO A FOGO", "PINTADO", "NATURAL", "CROMADO",
    "BICROMATIZADO", "POLIDO", "FOSFATIZADO", "ANODIZADO", "OXIDADO PRETO",
};

const std::array<const char *, 8> kInches = {"1/8\"", "1/4\"", "3/8\"", "1/2\"", "3/4\"", "1\"", "1.1/4\"", "2\""};
const std::array<const char *, 8> kBrands = {"GERDAU", "TRAMONTINA", "WEG", "SKF", "SCHULZ", "TIGRE", "3M", "VONDER"};

void usage()
{
    std::fprintf(stderr,
                 "usage: korva-gen-volume --db PATH|URI [--materials N] [--user U]\n"
                 "Adds families 11-60, groups 1-20 per family and N materials (default 1000000,\n"
                 "codes from 1000001). A missing database file, or a server database without the\n"
                 "module's schemas, is set up with the schema only.\n");
}

// A secret that is not configured yet is generated once and kept in the settings file, as
// korva-sql does, so the tools that open the database afterwards find it.
std::string ensureSecret(const std::string &key, int length)
{
    // An existing value wins whatever its length; the length argument counts only when a new
    // secret is made.
    std::string value = korva::db::setting(key);
    if (!value.empty()) {
        return value;
    }
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < length; ++i) {
        // The bound is 36, the 26 letters and 10 digits, which keeps the literal's closing NUL out
        // of the secret. The characters come from the system generator, not from the seeded one
        // behind the catalogue, so they can't be derived from its seed.
        value += alphabet[QRandomGenerator::system()->bounded(36)];
    }
    korva::db::storeSetting(key, value);
    return value;
}

// EAN-13 with its check digit, under the Brazilian prefix.
std::string ean13(std::int64_t serial)
{
    // Exactly twelve digits and the closing NUL. The remainder below caps the serial at nine
    // digits, so the prefix and serial fit as long as the serial is not negative.
    char digits[13];
    std::snprintf(digits, sizeof digits, "789%09lld", static_cast<long long>(serial % 1000000000));
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        // Weights alternate 1, 3, 1, 3 from the left. Serial 1000001 gives 789001000001, whose sum
        // is 7 + 24 + 9 + 3 + 3 = 46.
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    }
    // The check digit lifts the sum to the next multiple of ten: 46 needs 4, giving 7890010000014.
    // The outer remainder turns 10 into 0 when the sum already is such a multiple.
    return std::string(digits, 12) + char('0' + (10 - sum % 10) % 10);
}

// Holds the one random sequence of a run. generate() draws from it for prices, stock and dates as
// well as names, so adding, dropping or moving a draw shifts the values of all rows after it.
class NameMaker {
public:
    explicit NameMaker(std::uint32_t seed) : rng_(seed) {}

    // Returns 0 to n - 1; n must be positive, as zero would divide by zero. The mt19937 sequence
    // is fixed by the C++ standard and a plain remainder keeps it so, whereas the results of the
    // standard distributions differ between libraries.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    // Builds noun, size, material, an optional finish and brand, then the code. The number of
    // draws varies with the branches taken, so how far the sequence advances differs from one name
    // to the next.
    std::string materialName(const Family &family, std::int64_t code)
    {
        std::string name = family.nouns[pick(3)];
        name += ' ';
        switch (pick(4)) {
        case 0: {
            name += 'M';
            // Odd diameters from M3 to M25, with lengths of 10 to 150 in steps of ten: draws of 2
            // and 4 give "M7 X 50".
            name += std::to_string(3 + 2 * pick(12));
            name += " X ";
            name += std::to_string(10 * (1 + pick(15)));
            break;
        }
        case 1: name += kInches[pick(kInches.size())]; break;
        case 2:
            // Multiples of five, from 5 to 400 MM.
            name += std::to_string(5 * (1 + pick(80)));
            name += " MM";
            break;
        default:
            // A section of 1 to 20 by a length of 100 to 3000 MM in steps of a hundred.
            name += std::to_string(1 + pick(20));
            name += " X ";
            name += std::to_string(100 * (1 + pick(30)));
            name += " MM";
            break;
        }
        name += ' ';
        name += kMaterials[pick(kMaterials.size())];
        // About two names in three carry a finish, and further down about one in four a brand.
        if (pick(3) != 0) {
            name += ' ';
            name += kFinishes[pick(kFinishes.size())];
        }
        if (pick(4) == 0) {
            name += ' ';
            name += kBrands[pick(kBrands.size())];
        }
        char suffix[16];
        // The code ends the name, so two materials with identical draws still differ. Codes stay
        // within seven digits because parseCount() limits N, so the remainder never folds two of
        // them together.
        std::snprintf(suffix, sizeof suffix, " %07lld", static_cast<long long>(code % 10000000));
        return name + suffix;
    }

private:
    std::mt19937 rng_;
};

// Both statements must name the same index: generate() drops it with the first and rebuilds it
// with the second, so a change to its definition in the schema has to be repeated here.
constexpr const char *kDropWordIndex = "DROP INDEX KORVA_MAT.MATERIAL_NOME_CTX";
constexpr const char *kCreateWordIndex =
    "CREATE INDEX KORVA_MAT.MATERIAL_NOME_CTX ON KORVA_MAT.MATERIAL (NOME) INDEXTYPE IS CTXSYS.CONTEXT";

// Ends the program with status 2 on bad input instead of returning, which is harmless as no
// database is open yet. Trailing text such as "10k" fails the end check, and a number too large
// for strtoll comes back clamped and fails the range check.
std::int64_t parseCount(const char *text)
{
    char *end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    // The upper limit keeps codes at seven digits: 1000001 + 8999999 - 1 = 9999999.
    if (!end || *end != '\0' || n < 0 || n > 8999999) {
        std::fprintf(stderr, "korva-gen-volume: --materials takes a number from 0 to 8999999\n");
        std::exit(2);
    }
    return n;
}

void generate(korva::db::Session &session, std::int64_t materials)
{
    // With N = 0 this is 1000000, one below the first code, so the material loop doesn't run; the
    // old materials are still removed and the families and groups rewritten.
    const std::int64_t lastMaterial = kFirstMaterial + materials - 1;
    session.begin();
    try {
        // The name's word index is filled once after the load rather than row by row by its
        // triggers; a file whose schema has no such index gets none.
        bool wordIndex = true;
        try {
            session.execute(kDropWordIndex);
        } catch (const korva::db::Error &e) {
            // Only 1418 means that there is no index to drop. Any other error goes on to the outer
            // catch, which rolls back.
            if (e.code() != 1418) {
                throw;
            }
            wordIndex = false;
        }
        // Deletion runs from the rows that refer to the ones referred to: materials, then groups,
        // then families. The inserts below go the other way. Having no upper bound matters when N
        // shrinks: after a run of 1000000, one of 1000 leaves nothing behind from 1001001 on.
        session.execute("DELETE FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL >= :PRIMEIRO",
                        {{"PRIMEIRO", Value::integer(kFirstMaterial)}});
        session.execute("DELETE FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA BETWEEN :DE AND :ATE",
                        {{"DE", Value::integer(kFirstFamily)}, {"ATE", Value::integer(kFirstFamily + kFamilies - 1)}});
        session.execute("DELETE FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA BETWEEN :DE AND :ATE",
                        {{"DE", Value::integer(kFirstFamily)}, {"ATE", Value::integer(kFirstFamily + kFamilies - 1)}});

        auto family = session.prepare(
            "INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CODIGO_ALMOXARIFADO, ATIVO) "
            "VALUES (:CODIGO_FAMILIA, :NOME, :CODIGO_ALMOXARIFADO, 1)");
        auto group = session.prepare(
            "INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) "
            "VALUES (:CODIGO_FAMILIA, :CODIGO_GRUPO, :NOME, 1)");
        for (int f = 0; f < kFamilies; ++f) {
            const int code = kFirstFamily + f;
            family->bind("CODIGO_FAMILIA", Value::integer(code));
            family->bind("NOME", Value::text(kFamilyTable[f].name));
            // Cycles through 1 to 5: family 11 gets 1, family 15 gets 5 and family 16 starts again
            // at 1.
            family->bind("CODIGO_ALMOXARIFADO", Value::integer(1 + f % 5));
            family->execute();
            for (int g = 0; g < kGroupsPerFamily; ++g) {
                // The group name carries the family's first noun, so lookups read naturally.
                std::string name = std::string(kFamilyTable[f].nouns[0]) + " - " + kGroupTable[g];
                // size() counts bytes, and an accented letter takes two in UTF-8. The longest name
                // the present tables give has 48 bytes, so the fallback to the bare group name
                // matters only once longer entries are added.
                if (name.size() > 60) {
                    name = kGroupTable[g];
                }
                group->bind("CODIGO_FAMILIA", Value::integer(code));
                // Group codes start at 1 while the table index starts at 0; the material rows
                // below add the same 1 and must stay in step.
                group->bind("CODIGO_GRUPO", Value::integer(g + 1));
                group->bind("NOME", Value::text(name));
                group->execute();
            }
        }

        auto material = session.prepare(
            "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO, UNIDADE, "
            "TIPO_MATERIAL, SITUACAO, CODIGO_ALMOXARIFADO, CODIGO_BARRAS, PRECO_MEDIO, ESTOQUE_MINIMO, "
            "DATA_CADASTRO) VALUES (:CODIGO_MATERIAL, :NOME, :CODIGO_FAMILIA, :CODIGO_GRUPO, :UNIDADE, "
            "'S', :SITUACAO, NULL, :CODIGO_BARRAS, :PRECO_MEDIO, :ESTOQUE_MINIMO, :DATA_CADASTRO)");
        NameMaker names(20261215u);
        // A fixed starting day, rather than today's date, keeps the registration dates independent
        // of when the tool runs.
        const double firstDay = korva::db::dayNumberFromCivil({2015, 1, 1, 0, 0, 0});
        for (std::int64_t code = kFirstMaterial; code <= lastMaterial; ++code) {
            const std::int64_t i = code - kFirstMaterial;
            // Consecutive codes walk through every family before the group changes, so each
            // group gets its share and any range of codes spans many families.
            const int f = static_cast<int>(i % kFamilies);
            // The pattern repeats every 50 * 20 = 1000 codes. For i = 1234, f is 34 (family 45)
            // and g is 24 % 20 = 4 (group 5).
            const int g = static_cast<int>((i / kFamilies) % kGroupsPerFamily);
            const int roll = names.pick(100);
            material->bind("CODIGO_MATERIAL", Value::integer(code));
            material->bind("NOME", Value::text(names.materialName(kFamilyTable[f], code)));
            material->bind("CODIGO_FAMILIA", Value::integer(kFirstFamily + f));
            material->bind("CODIGO_GRUPO", Value::integer(g + 1));
            material->bind("UNIDADE", Value::text(kFamilyTable[f].unit));
            // Rolls 0 to 93 give D, 94 to 96 B and 97 to 99 I, so roughly 94, 3 and 3 percent.
            material->bind("SITUACAO", Value::text(roll < 94 ? "D" : roll < 97 ? "B" : "I"));
            // About half the rows get a barcode and the others a null. Codes stay far below the
            // nine digits ean13() keeps, so no two rows share one.
            material->bind("CODIGO_BARRAS", names.pick(2) == 0 ? Value::text(ean13(code)) : Value());
            // Prices run from 0.01 to 2500.00 in whole cents.
            material->bind("PRECO_MEDIO", Value::real((1 + names.pick(250000)) / 100.0));
            material->bind("ESTOQUE_MINIMO", Value::integer(names.pick(50)));
            // Day numbers count in days, so a draw of seconds over 86400 becomes the time of day:
            // 43200 adds 0.5, which is noon.
            material->bind("DATA_CADASTRO", Value::date(firstDay + names.pick(4000) + names.pick(86400) / 86400.0));
            material->execute();
        }
        // True only if the drop above succeeded, so the index is rebuilt just where there was one.
        if (wordIndex) {
            session.execute(kCreateWordIndex);
        }
        session.commit();
    } catch (...) {
        // Catches every exception, not only database errors, so no failure leaves the transaction
        // open; the rethrow lets main() report it.
        session.rollback();
        throw;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::string db;
    std::string user;
    std::int64_t materials = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char * {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            // Moves the loop's own i, captured by reference, so the option's value isn't read as
            // an option itself.
            return argv[++i];
        };
        if (a == "--db") {
            db = next();
        } else if (a == "--materials") {
            materials = parseCount(next());
        } else if (a == "--user") {
            user = next();
        } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
            std::fprintf(stderr, "korva-gen-volume: --password is not accepted: a command line is visible to every user of\n"
                                 "the machine. The password comes from the setting \"password\" (the settings file, or\n"
                                 "the environment variable KORVA_PASSWORD).\n");
            return 2;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (db.empty()) {
        usage();
        return 2;
    }
    try {
        if (user.empty()) {
            user = korva::db::setting("user_name", "KORVA");
        }
        // Started before any set-up, so the seconds printed at the end include creating the
        // database.
        const auto started = std::chrono::steady_clock::now();
        const bool server = korva::db::isServerConnection(db);
        // An existing file skips this block, so its run neither generates nor stores secrets. A
        // server always enters it, and the error code then tells whether the schemas were already
        // there.
        if (server || !std::filesystem::exists(db)) {
            korva::db::CreateOptions o;
            o.user = user;
            o.password = ensureSecret("password", 16);
            o.rolePassword = ensureSecret("role_password", 29);
            try {
                korva::db::createDatabase(db, o);
            } catch (const korva::db::Error &e) {
                // A server database already set up keeps its schemas; the load replaces the rows.
                if (!server || e.code() != 1501) {
                    throw;
                }
            }
        }
        // On a server the tables belong to the user that set the database up (the URI's own),
        // who alone may drop and rebuild their index; the login holds rights on rows only.
        const std::string password = korva::db::setting("password");
        // The password is read only after ensureSecret() has run, so one generated moments ago
        // also opens the file just created with it.
        auto session = server ? korva::db::Session::open({db, "", ""}) : korva::db::Session::open({db, user, password});
        generate(*session, materials);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("korva-gen-volume: %lld materials in %d families and %d groups, %.1f s\n",
                    static_cast<long long>(materials), kFamilies, kFamilies * kGroupsPerFamily, seconds);
        return 0;
    } catch (const korva::db::Error &e) {
        // Status 1 stands for a database error, 2 for a wrong command line. If generate() failed,
        // its rollback has already run by now.
        std::fprintf(stderr, "korva-gen-volume: %s\n", e.what());
        return 1;
    }
}

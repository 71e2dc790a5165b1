// korva-sql: a shell over the host database in the host's SQL dialect: an embedded database
// file, or a PostgreSQL server named by a connection URI (postgresql://... or postgres://...).
//
//   korva-sql --db PATH|URI [-c STATEMENT] [--bind NAME=VALUE ...] [--user U]
//   korva-sql --db PATH|URI --init-demo | --init
//   korva-sql --db URI --upgrade
//
// On a server, --init and --init-demo set up the database the URI names as the URI's own user
// (who must be allowed to create roles); the login user (--user or user_name) is created there.
// --upgrade brings a server database set up by an older version to the current set-up, as the
// URI's user who set it up (the login user may not alter the owner's tables); a database file
// upgrades itself whenever it is opened.
// Statements come from -c or standard input (separated by ';', blocks end with "END;"). Queries
// print a header line and tab-separated rows (NULL as empty). On error the database message goes
// to standard error and the exit status is 1. The password is never an argument (every user of
// the machine sees a command line): it comes from the setting "password" (settings file or
// KORVA_PASSWORD) or, on a terminal, from a prompt that does not echo.
#include <korva/db.h>

#include <QCoreApplication>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: korva-sql --db PATH|URI [-c STATEMENT] [--bind NAME=VALUE ...] [--user U]\n"
                 "       korva-sql --db PATH|URI --init-demo | --init\n"
                 "       korva-sql --db URI --upgrade\n"
                 "PATH is a database file; URI (postgresql://... or postgres://...) a PostgreSQL server.\n"
                 "Bind values: 12 | 12.5 | 'text' | date:YYYY-MM-DD HH:MM:SS | null | other text.\n"
                 "The user defaults to the setting user_name; the password comes from the setting\n"
                 "password (settings file or KORVA_PASSWORD) or, on a terminal, from a prompt (see README).\n");
}

// Reads a line from the terminal on standard input without showing it.
std::string promptPassword(const std::string &user)
{
    termios saved{};
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // Asked only once nothing typed can show any more.
    std::fprintf(stderr, "Password for %s: ", user.c_str());
    std::fflush(stderr);
    std::string password;
    std::getline(std::cin, password);
    if (haveTerminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    std::fprintf(stderr, "\n");
    return password;
}

korva::db::Value parseBind(const std::string &v)
{
    using korva::db::Value;
    if (v == "null" || v == "NULL") {
        return {};
    }
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        return Value::text(v.substr(1, v.size() - 2));
    }
    if (v.rfind("date:", 0) == 0) {
        if (auto d = korva::db::parseCanonicalDate(v.substr(5))) {
            return Value::date(*d);
        }
        throw korva::db::Error::ora(1861, "literal does not match format string");
    }
    char *end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (!v.empty() && end && *end == '\0') {
        return Value::real(d);
    }
    return Value::text(v);
}

void printResult(korva::db::Statement &st)
{
    const auto &cols = st.columns();
    std::string line;
    for (size_t i = 0; i < cols.size(); ++i) {
        line += (i ? "\t" : "") + cols[i].name;
    }
    std::cout << line << '\n';
    while (st.fetch()) {
        line.clear();
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i) {
                line += '\t';
            }
            line += st.value(static_cast<int>(i)).toText();
        }
        std::cout << line << '\n';
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::string db;
    std::string command;
    std::string user;
    std::string password;
    bool hasCommand = false;
    bool initDemo = false;
    bool initEmpty = false;
    bool upgrade = false;
    std::vector<std::pair<std::string, std::string>> binds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--db") {
            db = next();
        } else if (a == "-c") {
            command = next();
            hasCommand = true;
        } else if (a == "--bind") {
            const std::string b = next();
            const size_t eq = b.find('=');
            if (eq == std::string::npos) {
                usage();
                return 2;
            }
            binds.push_back({b.substr(0, eq), b.substr(eq + 1)});
        } else if (a == "--user") {
            user = next();
        } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
            std::fprintf(stderr,
                         "korva-sql: --password is not accepted: a command line is visible to every user of the machine.\n"
                         "The password comes from the setting \"password\" (the settings file, or the environment\n"
                         "variable KORVA_PASSWORD) or, when standard input is a terminal, from a prompt.\n");
            return 2;
        } else if (a == "--init-demo") {
            initDemo = true;
        } else if (a == "--init") {
            initEmpty = true;
        } else if (a == "--upgrade") {
            upgrade = true;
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
        if (upgrade) {
            if (initDemo || initEmpty || !korva::db::isServerConnection(db)) {
                usage();
                return 2;
            }
            korva::db::upgradeDatabase(db);
            if (!hasCommand) {
                return 0;
            }
        }
        if (initDemo || initEmpty) {
            korva::db::CreateOptions o;
            o.demo = initDemo;
            o.user = user;
            o.password = korva::db::ensureSecretSetting("password", 16);
            o.rolePassword = korva::db::ensureSecretSetting("role_password", 29);
            korva::db::createDatabase(db, o);
            if (!hasCommand) {
                return 0;
            }
        }
        password = korva::db::setting("password");
        if (password.empty() && isatty(STDIN_FILENO)) {
            password = promptPassword(user);
        }
        auto session = korva::db::Session::open({db, user, password});
        std::vector<std::string> statements;
        if (hasCommand) {
            statements = korva::db::splitScript(command);
        } else {
            const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
            statements = korva::db::splitScript(input);
        }
        for (const std::string &text : statements) {
            auto st = session->prepare(text);
            for (const auto &[name, value] : binds) {
                st->bind(name, parseBind(value));
            }
            st->execute();
            if (st->isQuery()) {
                printResult(*st);
            }
        }
        return 0;
    } catch (const korva::db::Error &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}

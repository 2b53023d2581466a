// The velomarch-scored program: options, start-up checks, the stop signals and a clean shutdown.
#include "scored_app.h"

#include "score_server.h"
#include "score_store.h"

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace vm::scored {

namespace {

// "ADDR:PORT" or "[V6ADDR]:PORT" with a port of 0..65535; false when Text is neither.
bool ParseListen(const std::string& Text, std::string& Host, int& Port)
{
    const std::size_t Colon = Text.rfind(':');
    if (Colon == std::string::npos || Colon == 0)
        return false;
    std::string Address = Text.substr(0, Colon);
    const std::string Digits = Text.substr(Colon + 1);
    if (Address.size() >= 2 && Address.front() == '[' && Address.back() == ']')
        Address = Address.substr(1, Address.size() - 2);
    if (Address.empty() || Digits.empty() || Digits.size() > 5 ||
        Digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int Number = std::stoi(Digits);
    if (Number > 65535)
        return false;
    Host = Address;
    Port = Number;
    return true;
}

// A check that a value is a whole number from Low to High.
std::function<std::string(const std::string&)> WholeNumber(int Low, int High)
{
    return [Low, High](const std::string& Text) {
        const bool Digits =
            !Text.empty() && Text.size() <= 9 && Text.find_first_not_of("0123456789") == std::string::npos;
        if (Digits && std::stoi(Text) >= Low && std::stoi(Text) <= High)
            return std::string();
        return "takes a whole number from " + std::to_string(Low) + " to " + std::to_string(High) + ", not " +
               Text;
    };
}

bool HoldsGameData(const std::string& Folder)
{
    std::error_code Error;
    return !Folder.empty() && std::filesystem::is_directory(Folder + "/Data", Error);
}

} // namespace

std::string FindGameData(const std::string& Given)
{
    if (!Given.empty())
        return HoldsGameData(Given) ? Given : std::string();
    if (const char* Variable = std::getenv("VELOMARCH_DATA"); Variable != nullptr && HoldsGameData(Variable))
        return Variable;
#ifdef VM_INSTALLED_DATA_DIR
    if (HoldsGameData(VM_INSTALLED_DATA_DIR))
        return VM_INSTALLED_DATA_DIR;
#endif
    return {};
}

std::unique_ptr<TCommandLine> ScoredCommandLine(TScoredOptions& Options)
{
    auto CommandLine = std::make_unique<TCommandLine>(
        "velomarch-scored",
        "velomarch-scored [--listen ADDR:PORT] [--db FILE|postgresql://...] [--motd TEXT]\n"
        "                 [--tokens-per-minute N] [--token-burst N] [--pending-tokens N]\n"
        "                 [--submissions-per-minute N] [--submission-burst N] [--threads N]\n"
        "                 [--max-connections N] [--max-per-address N] [--trusted-proxy ADDR]...\n"
        "                 [--access-log on|off] [--game-data DIR] [--verify-threads N]\n"
        "                 [--verify-queue N] [--verify-seconds N]",
        "The high-score server the game sends its scores to: HTTP on the path\n"
        "/cgi/version.pl, the scores kept in SQLite or PostgreSQL (several servers may\n"
        "share one PostgreSQL database). A stored score's run recording may follow on\n"
        "/cgi/replay: the server plays it with the game's own code and marks the score\n"
        "verified when the run ends the same. Stops cleanly on SIGTERM or SIGINT, letting\n"
        "requests in flight finish first.");
    CLI::App& App = CommandLine->App();
    App.add_option_function<std::string>(
           "--listen",
           [&Options](const std::string& Text) { ParseListen(Text, Options.FHost, Options.FPort); },
           "the address to serve on (default 127.0.0.1:8088; port 0 picks a free one)")
        ->type_name("ADDR:PORT")
        ->check([](const std::string& Text) {
            std::string Host;
            int Port = 0;
            return ParseListen(Text, Host, Port) ? std::string()
                                                 : "wants ADDR:PORT with a port of 0..65535, not " + Text;
        });
    App.add_option("--db", Options.FDatabase,
                   "the SQLite file of the scores (default scores.db), or a PostgreSQL\n"
                   "URI postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE")
        ->type_name("FILE|URI")
        ->check([](const std::string& Text) { return Text.empty() ? "needs a file name" : std::string(); });
    App.add_option("--motd", Options.FMessageOfTheDay, "the message of the day in the version reply")
        ->type_name("TEXT")
        ->check([](const std::string& Text) {
            // The reply's fields are split at "|" and the game reads one line.
            for (const char C : Text)
                if (C == '|' || static_cast<unsigned char>(C) < 0x20 || C == 0x7F)
                    return std::string("may not hold \"|\" or control characters");
            return std::string();
        });
    // Each address's limits; a rate or a count of 0 turns that limit off.
    TStoreLimits& Limits = Options.FLimits;
    App.add_option("--tokens-per-minute", Limits.FTokensPerMinute,
                   "version replies (tokens) per address and minute, on average (default " +
                       std::to_string(static_cast<int>(Limits.FTokensPerMinute)) + "; 0: no limit)")
        ->type_name("N")
        ->check(CLI::Range(0.0, 1e6));
    App.add_option("--token-burst", Limits.FTokenBurst,
                   "tokens an address may take at once after a quiet spell (default " +
                       std::to_string(static_cast<int>(Limits.FTokenBurst)) + ")")
        ->type_name("N")
        ->check(CLI::Range(1.0, 1e6));
    App.add_option("--pending-tokens", Limits.FPendingTokens,
                   "unused, unexpired tokens an address may hold (default " +
                       std::to_string(Limits.FPendingTokens) + "; 0: no limit)")
        ->type_name("N")
        ->check(CLI::Range(0, 1000000));
    App.add_option("--submissions-per-minute", Limits.FSubmissionsPerMinute,
                   "scores stored per address and minute, on average (default " +
                       std::to_string(static_cast<int>(Limits.FSubmissionsPerMinute)) + "; 0: no limit)")
        ->type_name("N")
        ->check(CLI::Range(0.0, 1e6));
    App.add_option("--submission-burst", Limits.FSubmissionBurst,
                   "scores an address may send at once after a quiet spell (default " +
                       std::to_string(static_cast<int>(Limits.FSubmissionBurst)) + ")")
        ->type_name("N")
        ->check(CLI::Range(1.0, 1e6));
    App.add_option("--threads", Options.FFront.FThreads,
                   "threads serving the network, and as many answering requests (default 4)")
        ->type_name("N")
        ->check(WholeNumber(1, 256));
    App.add_option("--max-connections", Options.FFront.FMaxConnections,
                   "connections open at once; more are closed unread (default 10000)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    App.add_option("--max-per-address", Options.FFront.FMaxPerAddress,
                   "connections open at once from one address (default 100)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    App.add_option("--trusted-proxy", Options.FFront.FTrustedProxies,
                   "a proxy whose X-Forwarded-For names the client (repeatable)")
        ->type_name("ADDR")
        ->expected(1)
        ->take_all()
        ->check([](const std::string& Text) {
            return IsIpAddress(Text) ? std::string() : "wants an IP address, not " + Text;
        });
    App.add_option_function<std::string>(
           "--access-log", [&Options](const std::string& Text) { Options.FAccessLog = Text == "on"; },
           "one line per request on stderr (default on)")
        ->type_name("on|off")
        ->check([](const std::string& Text) {
            return Text == "on" || Text == "off" ? std::string() : "takes on or off, not " + Text;
        });
    TVerifierOptions& Verifier = Options.FVerifier;
    App.add_option("--game-data", Options.FGameData,
                   "the game's data folder (holding Data/) for playing recordings (default:\n"
                   "$VELOMARCH_DATA, else the installed game's; without one, recordings are\n"
                   "kept unverified)")
        ->type_name("DIR")
        ->check([](const std::string& Text) {
            return HoldsGameData(Text) ? std::string() : "wants a folder holding Data/, not " + Text;
        });
    App.add_option("--verify-threads", Verifier.FThreads,
                   "recordings played at once, each on a thread of its own (default " +
                       std::to_string(Verifier.FThreads) + ")")
        ->type_name("N")
        ->check(WholeNumber(1, 64));
    App.add_option("--verify-queue", Verifier.FQueue,
                   "recordings that may wait their turn; more are answered 503 (default " +
                       std::to_string(Verifier.FQueue) + ")")
        ->type_name("N")
        ->check(WholeNumber(0, 10000));
    App.add_option("--verify-seconds", Verifier.FCpuSeconds,
                   "CPU seconds one recording may take to play (default " +
                       std::to_string(static_cast<int>(Verifier.FCpuSeconds)) + ")")
        ->type_name("N")
        ->check(CLI::Range(1.0, 3600.0));
    return CommandLine;
}

int RunScored(int ArgC, char** ArgV)
{
    TScoredOptions Options;
    if (const auto Status = ScoredCommandLine(Options)->Run(ArgC, ArgV))
        return *Status;

    // The stop signals are taken by one waiting thread, not a handler: stopping the server is not
    // safe inside a signal handler. Blocked here, before any thread starts, so every thread inherits it.
    sigset_t StopSignals;
    sigemptyset(&StopSignals);
    sigaddset(&StopSignals, SIGINT);
    sigaddset(&StopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &StopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the server

    try
    {
        TStoreOptions StoreOptions;
        StoreOptions.FLimits = Options.FLimits;
        // One database connection for each thread the front answers requests on.
        StoreOptions.FConnections = Options.FFront.FThreads;
        const auto Store = OpenStore(Options.FDatabase, StoreOptions);
        TScoreServerOptions ServerOptions = DefaultServerOptions();
        ServerOptions.FVerifier = Options.FVerifier;
        ServerOptions.FVerifier.FDataDir = FindGameData(Options.FGameData);
        if (!Options.FMessageOfTheDay.empty())
            ServerOptions.FMessageOfTheDay = Options.FMessageOfTheDay;
        // Every connection takes an open file: allow as many as the system lets this process have.
        RaiseOpenFileLimit();
        TFrontOptions Front = Options.FFront;
        if (Options.FAccessLog)
            Front.FAccessLog = [](std::string_view Line) {
                std::fwrite(Line.data(), 1, Line.size(), stderr);
            };
        TScoreServer Server(*Store, ServerOptions, Front);
        if (Server.MaxConnections() < Options.FFront.FMaxConnections)
            std::fprintf(stderr, "velomarch-scored: at most %d connections fit the open-file limit\n",
                         Server.MaxConnections());

        const int Port = Server.Bind(Options.FHost, Options.FPort);
        if (Port < 0)
        {
            std::fprintf(stderr,
                         "velomarch-scored: cannot listen on %s:%d (address in use or not available)\n",
                         Options.FHost.c_str(), Options.FPort);
            return 1;
        }
        std::printf("velomarch-scored listening on %s:%d\n", Options.FHost.c_str(), Port);
        // After the address, which comes first: whether scores can be verified.
        if (ServerOptions.FVerifier.FDataDir.empty())
            std::printf(
                "velomarch-scored: no game data found (--game-data): run recordings are kept unverified\n");
        else
            std::printf("velomarch-scored: plays run recordings with the game data in %s\n",
                        ServerOptions.FVerifier.FDataDir.c_str());
        std::fflush(stdout);

        std::thread Waiter([&Server, StopSignals] {
            int Signal = 0;
            sigwait(&StopSignals, &Signal);
            Server.Stop();
        });
        const bool Served = Server.Run();
        // Wakes the waiter when the server ended on its own; after a signal it is finishing anyway.
        pthread_kill(Waiter.native_handle(), SIGTERM);
        Waiter.join();
        if (!Served)
        {
            std::fprintf(stderr, "velomarch-scored: accepting connections failed\n");
            return 1;
        }
        return 0; // Server, then Store, close here: the database is closed cleanly
    }
    catch (const TStoreError& Failure)
    {
        std::fprintf(stderr, "velomarch-scored: %s\n", Failure.what());
        return 1;
    }
}

} // namespace vm::scored

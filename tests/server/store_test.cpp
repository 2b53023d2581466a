// The stores' schemas and health: old files migrated with their rows, newer schemas refused, servers
// starting together on one database, and a database that went away reported unhealthy.
#include "postgres_store.h"
#include "server_test_support.h"
#include "sqlite_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <thread>

namespace {

using namespace vm::scored;
using namespace vm::scored::test;

// Runs SQL on an SQLite file directly, as another program would.
void SqliteRun(const std::string& Path, const std::string& Sql)
{
    sqlite3* Database = nullptr;
    ASSERT_EQ(sqlite3_open(Path.c_str(), &Database), SQLITE_OK);
    char* Error = nullptr;
    EXPECT_EQ(sqlite3_exec(Database, Sql.c_str(), nullptr, nullptr, &Error), SQLITE_OK) << Error;
    sqlite3_free(Error);
    sqlite3_close(Database);
}

// Runs SQL on the PostgreSQL database of Uri directly.
void PostgresRun(const std::string& Uri, const std::string& Sql)
{
    const std::unique_ptr<PGconn, decltype(&PQfinish)> Connection(PQconnectdb(Uri.c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(Connection.get()), CONNECTION_OK) << PQerrorMessage(Connection.get());
    PQsetNoticeProcessor(
        Connection.get(), [](void*, const char*) {}, nullptr);
    const std::unique_ptr<PGresult, decltype(&PQclear)> Result(PQexec(Connection.get(), Sql.c_str()),
                                                               &PQclear);
    EXPECT_EQ(PQresultStatus(Result.get()), PGRES_COMMAND_OK) << PQerrorMessage(Connection.get());
}

TEST(SqliteSchema, AFileOfTheFirstShapeKeepsItsRowsAndTakesTokens)
{
    vm::test::TTempDir Folder;
    const std::string Path = Folder.File("old.db");
    // The table as the first servers made it, with no schema version.
    SqliteRun(
        Path,
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
        " score INTEGER NOT NULL, online_name TEXT NOT NULL, created_at INTEGER NOT NULL,"
        " client TEXT NOT NULL);"
        "CREATE INDEX scores_rank ON scores (score DESC, created_at DESC, id DESC);"
        "INSERT INTO scores (name, score, online_name, created_at, client)"
        " VALUES ('Old', 700, 'old_online', 1600000000, '10.1.1.1'), ('Older', 50, '', 1500000000, '');");
    {
        TSqliteStore Store(Path);
        ASSERT_EQ(Store.Count(), 2);
        EXPECT_EQ(Store.Top(1)[0].FName, "Old");
        EXPECT_EQ(Store.Top(1)[0].FOnlineName, "old_online");
        const TIssueResult Issued = Store.IssueToken("10.0.0.1");
        ASSERT_EQ(Issued.FOutcome, EIssue::Issued);
        EXPECT_EQ(Store.Submit(Issued.FToken, TScoreRow{"New", 800, "", 1700000000, "10.0.0.1"}).FOutcome,
                  ESubmit::Stored);
    }
    // Opened again, the migrated file is taken as it is.
    TSqliteStore Again(Path);
    EXPECT_EQ(Again.Count(), 3);
    EXPECT_EQ(Again.Top(1)[0].FName, "New");
}

// A file of the token servers: its rows are kept, unverified; new rows keep their tokens, and a
// token's row is claimed for its recording once.
TEST(SqliteSchema, AFileWithTokensKeepsItsRowsUncheckedAndClaimsNewOnesOnce)
{
    vm::test::TTempDir Folder;
    const std::string Path = Folder.File("tokens.db");
    SqliteRun(
        Path,
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
        " score INTEGER NOT NULL, online_name TEXT NOT NULL, created_at INTEGER NOT NULL,"
        " client TEXT NOT NULL);"
        "CREATE INDEX scores_rank ON scores (score DESC, created_at DESC, id DESC);"
        "CREATE TABLE tokens (token TEXT PRIMARY KEY, client TEXT NOT NULL, issued_at REAL NOT NULL)"
        " WITHOUT ROWID;"
        "CREATE INDEX tokens_client ON tokens (client, issued_at);"
        "CREATE INDEX tokens_age ON tokens (issued_at);"
        "CREATE TABLE clients (client TEXT PRIMARY KEY, token_level REAL NOT NULL, token_at REAL NOT NULL,"
        " submit_level REAL NOT NULL, submit_at REAL NOT NULL) WITHOUT ROWID;"
        "INSERT INTO scores (name, score, online_name, created_at, client)"
        " VALUES ('Kept', 300, '', 1600000000, '10.1.1.1');"
        "PRAGMA user_version = 1;");
    TSqliteStore Store(Path);
    ASSERT_EQ(Store.Count(), 1);
    EXPECT_EQ(Store.Top(1)[0].FCheck, ECheck::Unchecked);
    EXPECT_TRUE(Store.Top(1, ERows::Verified).empty());

    const TIssueResult Issued = Store.IssueToken("10.0.0.1");
    ASSERT_EQ(Store.Submit(Issued.FToken, TScoreRow{"New", 800, "", 1700000000, "10.0.0.1"}).FOutcome,
              ESubmit::Stored);
    const TClaimResult Claim = Store.ClaimRun(Issued.FToken);
    ASSERT_EQ(Claim.FOutcome, EClaim::Claimed);
    EXPECT_EQ(Claim.FRow.FName, "New");
    EXPECT_EQ(Claim.FRow.FScore, 800);
    EXPECT_EQ(Store.ClaimRun(Issued.FToken).FOutcome, EClaim::AlreadySent);
    EXPECT_EQ(Store.ClaimRun("NoSuchToken12345").FOutcome, EClaim::UnknownToken);
    Store.SetCheck(Claim.FId, ECheck::Verified, "");
    const auto Verified = Store.Top(10, ERows::Verified);
    ASSERT_EQ(Verified.size(), 1u);
    EXPECT_EQ(Verified[0].FName, "New");
    EXPECT_EQ(Verified[0].FCheck, ECheck::Verified);
}

TEST(SqliteSchema, ANewerSchemaIsRefusedAndLeftAlone)
{
    vm::test::TTempDir Folder;
    const std::string Path = Folder.File("new.db");
    {
        TSqliteStore Made(Path);
    }
    SqliteRun(Path, "PRAGMA user_version = 7");
    try
    {
        TSqliteStore Store(Path);
        ADD_FAILURE() << "a newer schema was opened";
    }
    catch (const TStoreError& Error)
    {
        EXPECT_EQ(std::string(Error.what()), "cannot use database " + Path +
                                                 ": its schema version 7 is newer than this server knows (2);"
                                                 " use a newer velomarch-scored");
    }
    SqliteRun(Path, "PRAGMA user_version = 2");
    EXPECT_EQ(TSqliteStore(Path).Count(), 0);
}

TEST(PostgresSchema, ANewerSchemaIsRefused)
{
    vm::test::TTempDir Folder;
    const std::string Uri = FreshStoreLocation(EStoreKind::Postgres, Folder);
    {
        TPostgresStore Made(Uri);
    }
    PostgresRun(Uri, "UPDATE schema_version SET version = 3");
    try
    {
        TPostgresStore Store(Uri);
        ADD_FAILURE() << "a newer schema was opened";
    }
    catch (const TStoreError& Error)
    {
        EXPECT_NE(
            std::string(Error.what()).find(": its schema version 3 is newer than this server knows (2)"),
            std::string::npos)
            << Error.what();
    }
}

// Servers starting together on a new database each migrate under the lock: one creates the schema,
// the others find it made, and all of them serve.
TEST(PostgresSchema, ServersStartingTogetherOnOnePostgresDatabaseAllServe)
{
    vm::test::TTempDir Folder;
    const std::string Uri = FreshStoreLocation(EStoreKind::Postgres, Folder);
    constexpr int Servers = 6;
    std::vector<std::unique_ptr<TScoreStore>> Stores(Servers);
    std::vector<std::string> Errors(Servers);
    std::vector<std::thread> Starting;
    for (int I = 0; I < Servers; ++I)
        Starting.emplace_back([&, I] {
            try
            {
                Stores[static_cast<std::size_t>(I)] = OpenStore(Uri);
            }
            catch (const TStoreError& Error)
            {
                Errors[static_cast<std::size_t>(I)] = Error.what();
            }
        });
    for (auto& Thread : Starting)
        Thread.join();
    for (int I = 0; I < Servers; ++I)
    {
        ASSERT_TRUE(Stores[static_cast<std::size_t>(I)]) << Errors[static_cast<std::size_t>(I)];
        Stores[static_cast<std::size_t>(I)]->Add(TScoreRow{"S" + std::to_string(I), I, "", 1, "x"});
    }
    EXPECT_EQ(Stores[0]->Count(), Servers);
}

TEST(StoreLocation, APostgresPasswordIsNeverShown)
{
    EXPECT_EQ(ShownLocation("postgresql://ann:s3cret@db.example:5432/scores"),
              "postgresql://ann:***@db.example:5432/scores");
    EXPECT_EQ(ShownLocation("postgres://ann@db/scores?password=s3cret&sslmode=require"),
              "postgres://ann@db/scores?password=***&sslmode=require");
    EXPECT_EQ(ShownLocation("postgresql://db/scores"), "postgresql://db/scores");
    EXPECT_EQ(ShownLocation("scores:x@y.db"), "scores:x@y.db"); // a file name is shown as it is
    try
    {
        OpenStore("postgresql://ann:s3cret@/nosuchdb?host=/nonexistent-folder&connect_timeout=2");
        ADD_FAILURE() << "opened an unreachable database";
    }
    catch (const TStoreError& Error)
    {
        const std::string Message = Error.what();
        EXPECT_TRUE(Message.starts_with("cannot use database postgresql://ann:***@/nosuchdb?")) << Message;
        EXPECT_EQ(Message.find("s3cret"), std::string::npos) << Message;
        EXPECT_EQ(Message.find('\n'), std::string::npos) << Message;
    }
}

// /healthz turns 503 when the database is gone: the SQLite file removed under the server, or the
// PostgreSQL database dropped.
TEST(SqliteHealth, AFileRemovedUnderTheServerIsReportedUnavailable)
{
    TRunningServer Running(EStoreKind::Sqlite);
    EXPECT_EQ(Running.GetPath("/healthz").FStatus, 200);
    std::filesystem::remove(Running.Folder.File("scores.db"));
    const auto Gone = Running.GetPath("/healthz");
    EXPECT_EQ(Gone.FStatus, 503);
    EXPECT_EQ(Gone.FBody, "ERR store unavailable");
}

TEST(PostgresHealth, ADroppedDatabaseIsReportedUnavailable)
{
    vm::test::TTempDir Folder;
    const std::string Base = FreshStoreLocation(EStoreKind::Postgres, Folder);
    const std::string Database = "gone" + std::to_string(getpid());
    PostgresRun(Base, "DROP DATABASE IF EXISTS " + Database);
    PostgresRun(Base, "CREATE DATABASE " + Database);
    // The cluster's address without the test's schema: the new database has only "public".
    std::string Query = Base.substr(Base.find('?'));
    Query = Query.substr(0, Query.find("&options="));
    const std::string Uri = "postgresql:///" + Database + Query;
    const auto Store = OpenStore(Uri);
    TScoreServer Server(*Store);
    const int Port = Server.Bind("127.0.0.1", 0);
    ASSERT_GT(Port, 0);
    std::thread Serving([&Server] { Server.Run(); });
    httplib::Client Client("127.0.0.1", Port);
    const auto Healthy = Client.Get("/healthz");
    ASSERT_TRUE(Healthy);
    EXPECT_EQ(Healthy->status, 200);
    PostgresRun(Base, "DROP DATABASE " + Database + " WITH (FORCE)");
    const auto Gone = Client.Get("/healthz");
    ASSERT_TRUE(Gone);
    EXPECT_EQ(Gone->status, 503);
    EXPECT_EQ(Gone->body, "ERR store unavailable");
    // A submission meanwhile is a clear failure, not a success.
    EXPECT_EQ(Client.Get("/cgi/version.pl?version&prg=Velomarch")->status, 500);
    Server.Stop();
    Serving.join();
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/store.h"

#include <sqlite3.h>

#include <ctime>
#include <optional>
#include <utility>

namespace qrb::intake {

namespace {

// The mark of this program's stores (PRAGMA application_id): a database of
// another program is never written to.
constexpr int store_id = 0x51524254;  // "QRBT"
// Waits for another run's transaction, then gives up: never waits for ever.
constexpr int busy_ms = 30000;

// Run whole by one exec inside the transaction of open. AUTOINCREMENT never gives an id twice, so
// a higher id is a later submission, which add and list rely on. The index lets both find the last
// row of a call and band without reading the table.
constexpr const char* schema =
    "CREATE TABLE submission ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " bytes BLOB NOT NULL,"
    " call TEXT NOT NULL,"
    " band INTEGER NOT NULL,"
    " section TEXT NOT NULL,"
    " qsos INTEGER NOT NULL,"
    " claimed TEXT NOT NULL,"
    " reply TEXT NOT NULL,"
    " check_log INTEGER NOT NULL,"
    " withdrawn INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX submission_station ON submission(call, band, id);";

// A statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null; stepping it then gives an error code, never SQLITE_ROW
    // or SQLITE_DONE.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    bool ok() const { return ok_; }
    // Parameters count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy the bytes, so
    // the string may go before the step.
    void text(int n, const std::string& value) { sqlite3_bind_text(stmt_, n, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); }
    void blob(int n, const std::string& value) { sqlite3_bind_blob(stmt_, n, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); }
    void number(int n, long long value) { sqlite3_bind_int64(stmt_, n, value); }
    int step() { return sqlite3_step(stmt_); }
    // The size is taken from SQLite, so zero bytes inside a log survive. An empty blob comes back
    // as a null pointer and is read as "".
    std::string column_text(int n) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, n));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, n))) : std::string();
    }
    long long column_number(int n) const { return sqlite3_column_int64(stmt_, n); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string error_of(sqlite3* db) { return sqlite3_errmsg(db); }

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    // A missing file is created, and a path that is a symbolic link is refused.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK) {
        why = std::string("cannot be opened as a store: ") + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still leave a handle to be closed; its message has to be read first.
        sqlite3_close(db);
        return nullptr;
    }
    // The store owns the handle from here, so every early return below closes it.
    std::unique_ptr<Store> store(new Store(db));
    sqlite3_busy_timeout(db, busy_ms);
    // A file that is not a database fails here, as does a damaged one. Each
    // statement is done with before a transaction starts: a read left open
    // would hold the lock another run's write waits for.
    const auto number_of = [&](const char* sql) -> std::optional<long long> {
        Statement query(db, sql);
        if (!query.ok() || query.step() != SQLITE_ROW) return std::nullopt;
        return query.column_number(0);
    };
    // A new file reads 0 here, but so does another program's database that never set a mark; hence
    // the look at sqlite_master below.
    const std::optional<long long> mark = number_of("PRAGMA application_id");
    if (!mark) {
        why = "is not a store of submissions: " + error_of(db);
        return nullptr;
    }
    if (*mark == 0) {
        // A new file: made a store in one transaction, unless another run made it first.
        if (!run(db, "BEGIN IMMEDIATE")) {
            why = "cannot be made a store: " + error_of(db);
            return nullptr;
        }
        // Read again under the lock. A read that fails gives no value and compares unequal, so it
        // counts as neither made nor empty and nothing is written.
        const bool made = number_of("PRAGMA application_id") == store_id;
        const bool empty = number_of("SELECT count(*) FROM sqlite_master") == 0;
        if (!made && !empty) {
            run(db, "ROLLBACK");
            why = "is a database of another program, not a store of submissions";
            return nullptr;
        }
        // 1364345428 is store_id (0x51524254) in decimal; the two must change together, or a new
        // store would be refused when next opened.
        if (!made && (!run(db, schema) || !run(db, "PRAGMA application_id = 1364345428"))) {
            why = "cannot be made a store: " + error_of(db);
            run(db, "ROLLBACK");
            return nullptr;
        }
        if (!run(db, "COMMIT")) {
            why = "cannot be made a store: " + error_of(db);
            run(db, "ROLLBACK");
            return nullptr;
        }
    } else if (*mark != store_id) {
        why = "is a database of another program, not a store of submissions";
        return nullptr;
    }
    // A sound database gives the single row "ok"; otherwise the first row tells the first problem.
    // Declared after store, the statement is finalized before a failing return closes the
    // database.
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok() || check.step() != SQLITE_ROW || check.column_text(0) != "ok") {
        why = "is damaged: " + (check.ok() ? check.column_text(0) : error_of(db));
        return nullptr;
    }
    return store;
}

Store::~Store() { sqlite3_close(db_); }

// Keeps all the logs or none, and returns their ids in the order of logs.
std::optional<std::vector<long>> Store::add(const std::vector<Submission>& logs, const ReplyOf& reply_of, std::string& why,
                                            const std::function<void()>& before_commit) {
    // The lock is held from the lookups to the commit, so no other run can add a log between what
    // the reply says is replaced and the rows written.
    if (!run(db_, "BEGIN IMMEDIATE")) {
        why = "cannot be written: " + error_of(db_);
        return std::nullopt;
    }
    const auto fail = [&]() -> std::optional<std::vector<long>> {
        // The message is read before ROLLBACK, which would overwrite it.
        why = "cannot be written: " + error_of(db_);
        run(db_, "ROLLBACK");
        return std::nullopt;
    };
    std::vector<long> replaced;
    for (const Submission& s : logs) {
        // Finds the log that counts until now: with ids 3 and 7 for one call and band and 7
        // withdrawn, it is 3. A failed prepare shows up in the step.
        Statement last(db_,
                       "SELECT qsos FROM submission WHERE call = ?1 AND band = ?2 AND withdrawn = 0 ORDER BY id DESC LIMIT 1");
        last.text(1, s.call);
        last.number(2, s.band);
        const int got = last.step();
        if (got != SQLITE_ROW && got != SQLITE_DONE) return fail();
        // One entry per log, in order; -1 means no earlier log, as 0 is a real count of QSOs.
        replaced.push_back(got == SQLITE_ROW ? static_cast<long>(last.column_number(0)) : -1);
    }
    // Every lookup comes before the first insert, so two logs of the same call and band in one
    // call both see the earlier state, not each other. The one reply is stored with each row.
    const std::string reply = reply_of(replaced);
    std::vector<long> ids;
    const long long now = static_cast<long long>(std::time(nullptr));
    for (const Submission& s : logs) {
        Statement insert(db_,
                         "INSERT INTO submission (received, name, bytes, call, band, section, qsos, claimed, reply, check_log)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        insert.number(1, now);
        insert.text(2, s.name);
        insert.blob(3, s.bytes);
        insert.text(4, s.call);
        insert.number(5, s.band);
        insert.text(6, s.section);
        insert.number(7, s.qsos);
        insert.text(8, s.claimed);
        insert.text(9, reply);
        insert.number(10, s.check_log ? 1 : 0);
        if (!insert.ok() || insert.step() != SQLITE_DONE) return fail();
        // The rowid is the id column here; it must be read before the next insert changes it.
        ids.push_back(static_cast<long>(sqlite3_last_insert_rowid(db_)));
    }
    // Runs with all rows written but not yet kept; a COMMIT that fails after it still rolls
    // everything back.
    if (before_commit) before_commit();
    if (!run(db_, "COMMIT")) return fail();
    return ids;
}

// Gives withdrawn and replaced submissions too. After an error the rows read so far are returned,
// so the caller must look at why, which is left alone on success.
std::vector<Received> Store::list(std::string& why) {
    std::vector<Received> all;
    // The last column is 1 for the highest id not withdrawn of its call and band: of 3, 7 and 9
    // with 9 withdrawn, 7 counts. When all are withdrawn, max gives NULL and the column reads as
    // 0.
    Statement rows(db_,
                   "SELECT id, received, name, bytes, call, band, section, qsos, claimed, reply, check_log, withdrawn,"
                   " id = (SELECT max(id) FROM submission AS later WHERE later.call = submission.call"
                   " AND later.band = submission.band AND later.withdrawn = 0)"
                   " FROM submission ORDER BY id");
    if (!rows.ok()) {
        why = "cannot be read: " + error_of(db_);
        return all;
    }
    int got = 0;
    while ((got = rows.step()) == SQLITE_ROW) {
        Received& r = all.emplace_back();
        r.id = static_cast<long>(rows.column_number(0));
        r.received = rows.column_number(1);
        // Filled by position: the columns chosen above must stay in the order of the fields of
        // Submission.
        r.submission = {rows.column_text(2), rows.column_text(3), rows.column_text(4),
                        static_cast<int>(rows.column_number(5)), rows.column_text(6),
                        static_cast<long>(rows.column_number(7)), rows.column_text(8), rows.column_text(9),
                        rows.column_number(10) != 0};
        r.withdrawn = rows.column_number(11) != 0;
        r.counts = rows.column_number(12) != 0;
    }
    if (got != SQLITE_DONE) why = "cannot be read: " + error_of(db_);
    return all;
}

// Only marks the row, so its bytes and reply stay, and the latest earlier submission of that call
// and band not withdrawn counts again.
bool Store::withdraw(long id, std::string& why) {
    Statement update(db_, "UPDATE submission SET withdrawn = 1 WHERE id = ?1 AND withdrawn = 0");
    update.number(1, id);
    if (!update.ok() || update.step() != SQLITE_DONE) {
        why = "cannot be written: " + error_of(db_);
        return false;
    }
    // No row changed means the id is unknown or was withdrawn before; both are answered alike.
    if (sqlite3_changes(db_) == 0) {
        why = "holds no submission " + std::to_string(id) + " that counts or is kept";
        return false;
    }
    return true;
}

}  // namespace qrb::intake

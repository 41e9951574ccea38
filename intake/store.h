// SPDX-License-Identifier: GPL-3.0-or-later
// The submissions store: every log accepted kept whole in an SQLite
// database, with the time the store received it, the name it was sent
// under, its station, band and section and the reply given. For each
// station and band the last one received counts, whatever the files'
// modification times say; the earlier ones are kept as replaced. A
// submission is stored in one transaction, with its reply, or not at all:
// two runs at once wait for each other (a bounded wait), and a run killed
// part way leaves nothing half stored.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace qrb::intake {

struct Submission {
    std::string name;     // sent under
    std::string bytes;    // the file whole
    std::string call;     // upper case
    int band = 0;
    std::string section;
    long qsos = 0;
    std::string claimed;  // CToSc as written
    std::string reply;
    bool check_log = false;
};

struct Received {
    long id = 0;
    long long received = 0;  // seconds since 1970, the store's clock
    Submission submission;
    bool counts = false;     // the last of its station and band, not withdrawn
    bool withdrawn = false;
};

class Store {
public:
    // Opens the store at path, making it when the file is not there; nothing
    // (with why) when it cannot be opened, or the file is no store of this
    // program or is damaged.
    static std::unique_ptr<Store> open(const std::string& path, std::string& why);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // What the reply is once it is known which submissions a file's logs
    // replace: for each log, the QSOs of the one it replaces, -1 for none.
    using ReplyOf = std::function<std::string(const std::vector<long>& replaced)>;

    // Stores one submission of each log of a file, received now, each with
    // the reply reply_of gives; returns their ids, or nothing with why.
    // before_commit, when given, runs inside the transaction just before
    // it ends (tests kill the program there).
    std::optional<std::vector<long>> add(const std::vector<Submission>& logs, const ReplyOf& reply_of, std::string& why,
                                         const std::function<void()>& before_commit = {});
    // Every submission, in the order received.
    std::vector<Received> list(std::string& why);
    // Takes a submission out of the count: the one before it of the same
    // station and band counts again. False, with why, when there is no such
    // submission.
    bool withdraw(long id, std::string& why);

private:
    explicit Store(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

}  // namespace qrb::intake

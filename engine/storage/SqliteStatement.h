#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::internal {

// One prepared statement, reused: parameters are always bound, never spliced into the SQL text.
// A statement that failed to prepare stays usable: every run reports the preparation error.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1.
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void BindNull(int index);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Steps to the end, then resets and clears the bindings: SQLITE_DONE on success.
    int Run();
    void Reset();

    // Columns are numbered from 0; valid after Step returned SQLITE_ROW.
    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareError_ = 0;
};

}  // namespace engine::internal

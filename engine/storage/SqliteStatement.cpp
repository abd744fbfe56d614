#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine::internal {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (db == nullptr) {
        prepareError_ = SQLITE_MISUSE;
        return;
    }
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        prepareError_ = rc;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), prepareError_(other.prepareError_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        prepareError_ = other.prepareError_;
    }
    return *this;
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
}

void SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's buffer may go away before the step.
    if (stmt_) sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
}

int SqliteStatement::Step() {
    if (!stmt_) return prepareError_;
    return sqlite3_step(stmt_);
}

int SqliteStatement::Run() {
    if (!stmt_) return prepareError_;
    int rc;
    do {
        rc = sqlite3_step(stmt_);
    } while (rc == SQLITE_ROW);
    Reset();
    return rc;
}

void SqliteStatement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const {
    return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL;
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!stmt_) return {};
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace engine::internal

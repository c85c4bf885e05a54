// TableKeyNotFound: the typed failure of a keyed lookup on a missing key.
#pragma once

#include <exception>
#include <string>
#include <string_view>

/// Thrown by FindData; names the table and the key. The engine's callback boundaries catch and log it.
class TableKeyNotFound : public std::exception {
public:
    TableKeyNotFound(std::string_view table, std::string key)
        : table_(table), key_(std::move(key)), what_("Table " + table_ + ": no row with key " + key_) {}
    const char* what() const noexcept override { return what_.c_str(); }
    const std::string& Table() const { return table_; }
    const std::string& Key() const { return key_; }

private:
    std::string table_;
    std::string key_;
    std::string what_;
};

// TableKeyNotFound: the typed failure of a keyed lookup on a missing key.
#pragma once

#include <exception>
#include <string>
#include <string_view>

/// Thrown by FindData; names the table and the key. The engine's callback boundaries catch and log it.
class TableKeyNotFound : public std::exception {
public:
    TableKeyNotFound(std::string_view table, std::string key)
        : _table(table), _key(std::move(key)), _what("Table " + _table + ": no row with key " + _key) {}
    const char* what() const noexcept override { return _what.c_str(); }
    const std::string& Table() const { return _table; }
    const std::string& Key() const { return _key; }

private:
    std::string _table;
    std::string _key;
    std::string _what;
};

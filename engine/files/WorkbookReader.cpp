// Workbook reading: the .xlsx package (relationships, shared strings, styles, sheet data) and .xls via FreeXL.
#include "engine/files/WorkbookReader.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <pugixml.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include "engine/files/Utf8.h"
#include "engine/files/ZipReader.h"
#include "engine/text/Utf.h"

namespace engine {

// Turns a spreadsheet file into a Workbook of text cells, choosing the path by the exact
// lower-case extension. An .xlsx is opened in memory as a zip: relationships lead to the shared
// strings and styles, which are loaded before the sheets because cells refer to both by index. An
// .xls is read by FreeXL in a forked child, whose length-prefixed reply the parent collects from a
// pipe under a deadline and decodes. Both paths share the number formatting and test the limits on
// sheets, rows, columns and cells before storage grows. Failures are returned as Error values.
std::optional<WorkbookFormat> WorkbookFormatOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".xls") return WorkbookFormat::XLS;
    if (extension == ".xlsx") return WorkbookFormat::XLSX;
    return std::nullopt;
}

// Rows differ in length, because they reach only as far as their last stored cell; a position
// beyond that reads as empty. The view points into the sheet, so it holds only while that cell is
// unchanged.
std::string_view WorkbookSheet::Cell(std::size_t row, std::size_t column) const {
    if (row >= rows.size() || column >= rows[row].size()) return {};
    return rows[row][column];
}

// Takes the shortest digits that read back as the same double and lays them out again, plain for
// decimal exponents from -4 to 14 and scientific outside that. 1234.5 arrives as "1.2345e+03",
// becomes digits "12345" with exponent 3, and leaves as "1234.5".
std::string WorkbookNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero as well, which to_chars would write with its sign and which would come
    // out as "-0".
    if (value == 0) return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    // buffer holds "[-]d[.ddd]e[+-]XX": split it into sign, significant digits and decimal exponent.
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    int exponent = 0;
    // from_chars takes a minus sign but not a plus, so the plus is stepped over and the minus is
    // left for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // 1e15 becomes "1E+15" and 0.00001 becomes "1E-05", the exponent having at least two digits;
    // 0.0001 has exponent -4 and is still written out in full.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // The point is followed by one zero fewer than the exponent's size: 0.0025 has digits "25"
        // and exponent -3, so two zeros go before the 25.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        // The digits may stop before the units place, since trailing zeros were dropped: 1200 has
        // digits "12" and exponent 3, so whole is 4 and two zeros are put back.
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

namespace {

/// How a number cell's format shows it.
enum class NumberKind { NUMBER = 0, DATE = 1, DATE_TIME = 2, TIME = 3 };

std::string TwoDigits(int v) {
    std::string text = std::to_string(v);
    if (v < 10) text.insert(text.begin(), '0');
    return text;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long z, int& year, int& month, int& day) {
    // Moves the origin to 1 March of year 0, so a leap day falls at the end of a counted year and
    // the month formula needs no leap case. Day 0 traces as era 4, yoe 369, doy 306, mp 10, which
    // gives 1970-01-01.
    z += 719468;
    // An era is 400 years, or 146097 days. Integer division rounds towards zero, so negative
    // values are shifted first to make it round down and keep doe from going negative.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a counted year that began the March before, so they belong to the
    // next calendar year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// A serial day number as the date and time texts FreeXL gives for .xls, so both formats read alike.
std::string SerialDateText(double serial, NumberKind kind, bool date1904) {
    // A value with no usable date is shown as the number it is. The range test also keeps the
    // product below well within what llround can return.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return WorkbookNumberText(serial);
    // Rounds to whole seconds before the day is split off, so a carry reaches the date: 1.999999
    // is 172799.91 seconds, rounds to 172800, and gives day 2 at 00:00:00.
    long long totalSeconds = std::llround(serial * 86400.0);
    long long days = totalSeconds / 86400;
    const long long seconds = totalSeconds % 86400;
    std::string date;
    if (!date1904 && days == 60) {
        date = "1900-02-29";  // the day the 1900 system counts that never was
    } else {
        if (date1904) {
            days -= 24107;  // serial 0 is 1904-01-01, 24107 days before 1970-01-01
        } else {
            // Serials before the day that never was sit one lower than later ones, so they are
            // lifted to share one origin. Serial 1 becomes 2 and gives 1900-01-01; 59 becomes 60
            // and gives 1900-02-28; 61 stays and gives 1900-03-01.
            if (days < 60) days += 1;
            days -= 25569;  // 1899-12-30 is day 0 from here on
        }
        int y = 0, m = 0, d = 0;
        CivilFromDays(days, y, m, d);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
        date = buffer;
    }
    const std::string time = TwoDigits(static_cast<int>(seconds / 3600)) + ":" +
                             TwoDigits(static_cast<int>(seconds / 60 % 60)) + ":" +
                             TwoDigits(static_cast<int>(seconds % 60));
    // TIME leaves the whole days out, so 1.5 shows as 12:00:00.
    switch (kind) {
        case NumberKind::DATE: return date;
        case NumberKind::DATE_TIME: return date + " " + time;
        case NumberKind::TIME: return time;
        case NumberKind::NUMBER: break;
    }
    return WorkbookNumberText(serial);
}

// Whether a number format code shows a date, a time, both or neither; quoted text, escapes, colours and
// conditions in brackets are not tokens.
NumberKind KindOfFormatCode(std::string_view code) {
    bool date = false;
    bool time = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Skipping to the closing quote keeps the letters of a literal from counting: 0.00" days"
        // stays a NUMBER although it holds d, y and s. If the quote is not closed, the scan ends
        // and the tokens found so far decide.
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these takes the next character as its operand, a literal, a width or a fill,
            // so that character must not be read as a token.
            ++i;
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Elapsed-time brackets ([h], [mm], [ss]) are time tokens; colours and conditions are not.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M' ||
                                    inside[0] == 's' || inside[0] == 'S')) {
                time = true;
            }
            i = close;
        } else if (c == ';') {
            break;  // the first section decides
        } else {
            const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (lower == 'y' || lower == 'd') date = true;
            if (lower == 'h' || lower == 's') time = true;
            if (lower == 'm') date = true;  // months or minutes: either way the cell is a date or time
        }
    }
    if (date && time) return NumberKind::DATE_TIME;
    if (date) return NumberKind::DATE;
    if (time) return NumberKind::TIME;
    return NumberKind::NUMBER;
}

// Used for ids that the styles part does not define itself. Built-in formats are known by number
// alone, and a file need not spell out their codes, so there may be no text for KindOfFormatCode
// to examine. An id not listed here counts as a plain number.
NumberKind KindOfBuiltInFormat(int id) {
    if ((id >= 14 && id <= 17) || id == 27 || id == 30 || id == 36 || (id >= 50 && id <= 58)) return NumberKind::DATE;
    if (id == 22) return NumberKind::DATE_TIME;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberKind::TIME;
    return NumberKind::NUMBER;
}

// ---- .xlsx ----------------------------------------------------------------------------------------------

std::string_view LocalName(const char* name) {
    // Writers may put a namespace prefix on any element, so "x:row" and "row" must match alike.
    // The view points into the name it was given and lives no longer than the document does.
    std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// The first attribute in document order wins. A missing attribute and an empty one both give an
// empty view, so callers can't tell them apart.
std::string_view AttributeByLocalName(const pugi::xml_node& node, std::string_view local) {
    for (const auto& attribute : node.attributes()) {
        if (LocalName(attribute.name()) == local) return attribute.value();
    }
    return {};
}

// Visits direct children only and steps over text and comments. pugixml accepts calls on a null
// node, so a missing parent simply means no visits, and callers can pass the result of FirstChild
// without testing it.
template <class F>
void ForChildren(const pugi::xml_node& node, std::string_view local, F&& f) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == local) f(child);
    }
}

// Gives a null node when nothing matches. As that is a valid argument here too, lookups can be
// nested and tested once at the end.
pugi::xml_node FirstChild(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == local) return child;
    }
    return {};
}

// All character data directly inside an element.
std::string NodeText(const pugi::xml_node& node) {
    // Text and CDATA sections arrive as separate nodes, so one value may be spread over several
    // and is joined in document order. Nested elements are not entered.
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the package's "_xHHHH_" escapes of characters XML cannot carry.
std::string DecodeEscapes(std::string text) {
    // Most strings hold no escape, and this returns them without building a second copy.
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    // Gives the UTF-16 unit of a complete escape starting at i, or -1. "_x000D_" yields 13; a
    // cut-off or non-hex form yields -1 and is then copied through as ordinary text.
    const auto escapeAt = [&](std::size_t i) -> int {
        if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return -1;
        int value = 0;
        for (std::size_t k = 2; k < 6; ++k) {
            const int h = HexValue(text[i + k]);
            if (h < 0) return -1;
            value = value * 16 + h;
        }
        return value;
    };
    for (std::size_t i = 0; i < text.size();) {
        const int unit = escapeAt(i);
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        // Steps past the escape first, so that i stands where the second half of a surrogate pair
        // would begin. Output is not scanned again: "_x005F_x0041_" becomes "_x0041_", which is
        // how a literal escape is written.
        i += 7;
        char32_t c = static_cast<char32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escapeAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins the two halves: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                i += 7;
            } else {
                // A half without its partner is no code point and has no UTF-8 form, so the
                // replacement character stands in. i has not moved past what follows, which is
                // decoded on its own in the next round.
                c = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The text of a shared or inline string: its plain text, or its runs; phonetic hints are left out.
std::string StringItemText(const pugi::xml_node& item) {
    // Runs are joined in document order, since formatting may cut one string into several. Other
    // elements, phonetic ones among them, match neither name and add nothing. A null item gives an
    // empty string.
    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(child.name());
        if (name == "t") {
            text += NodeText(child);
        } else if (name == "r") {
            ForChildren(child, "t", [&](const pugi::xml_node& t) { text += NodeText(t); });
        }
    }
    return DecodeEscapes(std::move(text));
}

// Resolves a relationship target against the folder of the part that names it, as a key of the package.
std::string ResolveTarget(std::string_view baseFolder, std::string_view target) {
    // With base "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
    // "../docProps/app.xml" becomes "docProps/app.xml", while "/xl/styles.xml" ignores the base.
    // Keys have no leading slash.
    std::vector<std::string> segments;
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                                : std::string(baseFolder) + std::string(target);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string segment = path.substr(start, slash - start);
        if (segment == "..") {
            // At the root there is nothing left to remove, so an extra ".." is dropped and the
            // result stays inside the package.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const auto& s : segments) joined += (joined.empty() ? "" : "/") + s;
    return joined;
}

// The slash is kept, so the result can be put straight before a file name, and its length is where
// that name starts in the part. A part at the root gives an empty string.
std::string FolderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

struct Relationship {
    std::string type;
    std::string target;  // resolved part name
};

// Serves one Read per object: the strings, style kinds and cell count build up as parts are
// loaded, and a second Read would add to them. The archive and the limits are held by reference
// and must outlive the reader.
class XlsxReader {
public:
    XlsxReader(const ZipReader& zip, const WorkbookLimits& limits) : _zip(zip), _limits(limits) {}

    Result<Workbook> Read() {
        // The package's own relationships name the workbook part; most writers put it at xl/workbook.xml.
        std::string workbookPart = "xl/workbook.xml";
        // A package without this part is accepted and the usual location is tried; one that has it
        // but can't be parsed is an error.
        if (FindPart("_rels/.rels") != nullptr) {
            auto rels = ReadRelationships("_rels/.rels", "");
            if (!rels) return Error{rels.Error()};
            for (const auto& [id, rel] : rels.Value()) {
                // Types are matched by their ending, because the start of the URI differs between
                // the transitional and strict forms of the format.
                if (EndsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
            }
        }
        pugi::xml_document workbookXml;
        if (auto loaded = LoadPart(workbookPart, workbookXml); !loaded) return Error{loaded.Error()};
        const pugi::xml_node workbookNode = FirstChild(workbookXml, "workbook");
        if (!workbookNode) return Error{"workbook part " + workbookPart + " has no workbook element"};
        const pugi::xml_node properties = FirstChild(workbookNode, "workbookPr");
        const std::string_view date1904 = AttributeByLocalName(properties, "date1904");
        // Must be known before any sheet is read, as CellValue uses it to choose the origin of
        // every date.
        _date1904 = date1904 == "1" || date1904 == "true";

        // A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" leads to
        // "xl/_rels/workbook.xml.rels".
        const std::string relsPart = FolderOf(workbookPart) + "_rels/" +
                                     workbookPart.substr(FolderOf(workbookPart).size()) + ".rels";
        std::unordered_map<std::string, Relationship> rels;
        if (FindPart(relsPart) != nullptr) {
            auto relsRead = ReadRelationships(relsPart, FolderOf(workbookPart));
            if (!relsRead) return Error{relsRead.Error()};
            rels.swap(relsRead.Value());
        }
        // This pass has to finish before the sheets are read. A cell stores only an index into the
        // shared strings or the styles; without the lists, string cells would fail and dates would
        // come out as bare serial numbers.
        for (const auto& [id, rel] : rels) {
            if (EndsWith(rel.type, "/sharedStrings")) {
                if (auto read = ReadSharedStrings(rel.target); !read) return Error{read.Error()};
            } else if (EndsWith(rel.type, "/styles")) {
                if (auto read = ReadStyles(rel.target); !read) return Error{read.Error()};
            }
        }

        Workbook workbook;
        const pugi::xml_node sheets = FirstChild(workbookNode, "sheets");
        std::size_t sheetCount = 0;
        // Counts the sheets up front, so a workbook over the limit is refused before any sheet is
        // unpacked and parsed.
        ForChildren(sheets, "sheet", [&](const pugi::xml_node&) { ++sheetCount; });
        if (sheetCount > _limits.maxSheets) {
            return Error{"workbook has " + std::to_string(sheetCount) + " sheets, more than the " +
                             std::to_string(_limits.maxSheets) + " allowed"};
        }
        for (pugi::xml_node sheet = sheets.first_child(); sheet; sheet = sheet.next_sibling()) {
            if (sheet.type() != pugi::node_element || LocalName(sheet.name()) != "sheet") continue;
            const std::string name = AttributeByLocalName(sheet, "name").data();
            // This is the relationship id, usually written "r:id". The sheet's own "sheetId" has a
            // different local name and does not match.
            const auto rel = rels.find(std::string(AttributeByLocalName(sheet, "id")));
            if (rel == rels.end()) return Error{"sheet " + name + " names no part of the workbook"};
            // Other kinds, such as chart sheets, hold no cell grid and are left out, though they
            // did count towards the sheet limit.
            if (!EndsWith(rel->second.type, "/worksheet")) continue;
            WorkbookSheet read;
            read.name = name;
            if (auto ok = ReadSheet(rel->second.target, read); !ok) return Error{ok.Error()};
            workbook.sheets.push_back(std::move(read));
        }
        return workbook;
    }

private:
    // Tries the spelling given first and scans the entries only when that fails. Case is folded
    // for ASCII letters alone. The pointer refers to the archive's own entry, and null means no
    // such part.
    const ZipEntry* FindPart(std::string_view name) const {
        if (const ZipEntry* exact = _zip.Find(name)) return exact;
        // Part names compare without letter case in a package.
        for (const auto& entry : _zip.Entries()) {
            if (entry.name.size() != name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i) {
                const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                same = lower(entry.name[i]) == lower(name[i]);
            }
            if (same) return &entry;
        }
        return nullptr;
    }

    Result<void> LoadPart(const std::string& name, pugi::xml_document& document) {
        const ZipEntry* entry = FindPart(name);
        if (entry == nullptr) return Error{"workbook has no part " + name};
        // Reads by the entry's own name, since FindPart may have matched a part spelled in another
        // case.
        auto text = _zip.ReadEntryText(entry->name, _limits.maxPartBytes);
        if (!text) return Error{text.Error()};
        // Whitespace-only text is kept: a cell holding a single blank is a value.
        const auto parsed = document.load_buffer(text.Value().data(), text.Value().size(),
                                                 pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
        if (!parsed) {
            return Error{"part " + name + " is not well-formed XML: " + parsed.description() + " at byte " +
                             std::to_string(parsed.offset)};
        }
        return {};
    }

    // Maps relationship ids to their types and resolved parts. baseFolder belongs to the part that
    // owns the relationships, not to the .rels file itself, because targets are relative to the
    // owner.
    Result<std::unordered_map<std::string, Relationship>> ReadRelationships(const std::string& part,
                                                                                const std::string& baseFolder) {
        pugi::xml_document xml;
        if (auto loaded = LoadPart(part, xml); !loaded) return Error{loaded.Error()};
        std::unordered_map<std::string, Relationship> rels;
        ForChildren(FirstChild(xml, "Relationships"), "Relationship", [&](const pugi::xml_node& rel) {
            // An external target lies outside the package and can't be loaded as a part. A sheet
            // that points at one is later reported as naming no part.
            if (AttributeByLocalName(rel, "TargetMode") == "External") return;
            // The first relationship with a given id is kept, and a repeated id is ignored.
            rels.try_emplace(std::string(AttributeByLocalName(rel, "Id")),
                             Relationship{std::string(AttributeByLocalName(rel, "Type")),
                                          ResolveTarget(baseFolder, AttributeByLocalName(rel, "Target"))});
        });
        return rels;
    }

    Result<void> ReadSharedStrings(const std::string& part) {
        // A listed but absent part is no error in itself; a cell that then names a shared string
        // fails in CellValue, where the list is empty.
        if (FindPart(part) == nullptr) return {};
        pugi::xml_document xml;
        if (auto loaded = LoadPart(part, xml); !loaded) return loaded;
        // Each item is stored, even an empty one, because cells refer to them by position and a
        // gap would shift the ones after it.
        ForChildren(FirstChild(xml, "sst"), "si", [&](const pugi::xml_node& si) { _strings.push_back(StringItemText(si)); });
        return {};
    }

    Result<void> ReadStyles(const std::string& part) {
        if (FindPart(part) == nullptr) return {};
        pugi::xml_document xml;
        if (auto loaded = LoadPart(part, xml); !loaded) return loaded;
        const pugi::xml_node styleSheet = FirstChild(xml, "styleSheet");
        std::unordered_map<int, NumberKind> custom;
        // The custom codes have to be collected first, as the cell formats below look their ids up
        // in this map. An entry without a readable id is passed over.
        ForChildren(FirstChild(styleSheet, "numFmts"), "numFmt", [&](const pugi::xml_node& format) {
            int id = 0;
            const std::string_view text = AttributeByLocalName(format, "numFmtId");
            if (std::from_chars(text.data(), text.data() + text.size(), id).ec != std::errc()) return;
            custom[id] = KindOfFormatCode(AttributeByLocalName(format, "formatCode"));
        });
        ForChildren(FirstChild(styleSheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
            int id = 0;
            const std::string_view text = AttributeByLocalName(xf, "numFmtId");
            // A missing or unreadable id stays 0, which counts as a plain number. The entry is
            // still added, since a cell's style is its position in this list.
            std::from_chars(text.data(), text.data() + text.size(), id);
            const auto found = custom.find(id);
            // A code defined in the file goes before the built-in meaning of the same id.
            _styleKinds.push_back(found != custom.end() ? found->second : KindOfBuiltInFormat(id));
        });
        return {};
    }

    // "B12" -> column 1, row 11 (zero-based); false for anything else.
    static bool ParseReference(std::string_view ref, std::size_t& row, std::size_t& column) {
        std::size_t i = 0;
        std::size_t col = 0;
        while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
            // Letters are base-26 digits running from 1 to 26, with no zero: "AB" is 1 * 26 + 2 =
            // 28, which is column 27 counted from zero. A fourth letter is refused.
            col = col * 26 + static_cast<std::size_t>(ref[i] - 'A' + 1);
            if (++i > 3) return false;
        }
        if (i == 0 || i == ref.size()) return false;
        std::size_t r = 0;
        for (; i < ref.size(); ++i) {
            if (ref[i] < '0' || ref[i] > '9') return false;
            r = r * 10 + static_cast<std::size_t>(ref[i] - '0');
            // Stopping here keeps a long run of digits from wrapping around into a small,
            // valid-looking row.
            if (r > 100000000) return false;
        }
        if (r == 0) return false;
        // The outputs are written only on success, so a refused reference leaves the caller's row
        // and column as they were.
        row = r - 1;
        column = col - 1;
        return true;
    }

    // Puts one value in place and enlarges the sheet as needed. When a position occurs twice, the
    // later value replaces the earlier one.
    Result<void> Store(WorkbookSheet& sheet, std::size_t row, std::size_t column, std::string value) {
        if (row >= _limits.maxRows || column >= _limits.maxColumns) {
            return Error{"sheet " + sheet.name + " has a cell past row " + std::to_string(_limits.maxRows) +
                             " or column " + std::to_string(_limits.maxColumns)};
        }
        // Counts what the value adds, gaps included: the first cell of an empty sheet at row 4,
        // column 2 costs 5 rows and 3 cells, so 8. A lone far-away cell is thus charged for all
        // the space before it, and is refused before that space is allocated.
        std::size_t growth = 0;
        if (row >= sheet.rows.size()) growth += row + 1 - sheet.rows.size();
        const std::size_t width = row < sheet.rows.size() ? sheet.rows[row].size() : 0;
        if (column >= width) growth += column + 1 - width;
        if (_cells + growth > _limits.maxCells) {
            return Error{"sheet " + sheet.name + " needs more than the " + std::to_string(_limits.maxCells) +
                             " cells allowed for a workbook"};
        }
        _cells += growth;
        if (row >= sheet.rows.size()) sheet.rows.resize(row + 1);
        auto& cells = sheet.rows[row];
        if (column >= cells.size()) cells.resize(column + 1);
        cells[column] = std::move(value);
        return {};
    }

    Result<std::string> CellValue(const WorkbookSheet& sheet, const pugi::xml_node& cell) const {
        const std::string_view type = AttributeByLocalName(cell, "t");
        // Inline text sits in its own "is" element instead of "v", so it has to be handled before
        // the check for a missing value.
        if (type == "inlineStr") return StringItemText(FirstChild(cell, "is"));
        const pugi::xml_node v = FirstChild(cell, "v");
        // A cell with formatting but no value gives an empty string, which ReadSheet does not
        // store.
        if (!v) return std::string();
        std::string text = NodeText(v);
        if (type == "s") {
            std::size_t index = 0;
            // The whole text must be one index into the list. Anything else is an error, because a
            // guess would put the wrong text in the cell.
            const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
            if (ec != std::errc() || p != text.data() + text.size() || index >= _strings.size()) {
                return Error{"sheet " + sheet.name + " names shared string " + text + " of " +
                                 std::to_string(_strings.size())};
            }
            return _strings[index];
        }
        if (type == "b") return std::string(text == "1" || text == "true" ? "True" : "False");
        // Formula text, error codes such as #DIV/0! and ISO dates are already readable, so they
        // are kept as written and get no number format.
        if (type == "str" || type == "e" || type == "d") return DecodeEscapes(std::move(text));
        double number = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars refuses a leading plus sign, so it is skipped to let "+5" count as a number.
        if (begin != end && *begin == '+') ++begin;
        const auto [p, ec] = std::from_chars(begin, end, number);
        if (ec != std::errc() || p != end) return text;  // not a number after all: keep what is written
        std::size_t style = 0;
        const std::string_view s = AttributeByLocalName(cell, "s");
        // A cell without a style keeps 0 and so takes the first cell format. An index past the end
        // of the list counts as a plain number.
        std::from_chars(s.data(), s.data() + s.size(), style);
        const NumberKind kind = style < _styleKinds.size() ? _styleKinds[style] : NumberKind::NUMBER;
        if (kind != NumberKind::NUMBER) return SerialDateText(number, kind, _date1904);
        return WorkbookNumberText(number);
    }

    Result<void> ReadSheet(const std::string& part, WorkbookSheet& sheet) {
        pugi::xml_document xml;
        if (auto loaded = LoadPart(part, xml); !loaded) return loaded;
        const pugi::xml_node data = FirstChild(FirstChild(xml, "worksheet"), "sheetData");
        // Row and cell positions are optional in the format. One without a position follows the
        // one before it, so both counters hold the next free place.
        std::size_t nextRow = 0;
        for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element || LocalName(row.name()) != "row") continue;
            std::size_t rowIndex = nextRow;
            const std::string_view r = AttributeByLocalName(row, "r");
            if (!r.empty()) {
                std::size_t number = 0;
                const auto [p, ec] = std::from_chars(r.data(), r.data() + r.size(), number);
                // Rows count from 1, so 0 is refused before 1 is subtracted. The upper bound also
                // stops nextRow from being set far past the limit.
                if (ec != std::errc() || p != r.data() + r.size() || number == 0 || number > _limits.maxRows) {
                    return Error{"sheet " + sheet.name + " has a row numbered '" + std::string(r) + "'"};
                }
                rowIndex = number - 1;
            }
            nextRow = rowIndex + 1;
            std::size_t nextColumn = 0;
            for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
                if (cell.type() != pugi::node_element || LocalName(cell.name()) != "c") continue;
                std::size_t cellRow = rowIndex;
                std::size_t column = nextColumn;
                const std::string_view ref = AttributeByLocalName(cell, "r");
                // A full reference such as "B12" sets the row too, overriding the one from the
                // enclosing row element.
                if (!ref.empty() && !ParseReference(ref, cellRow, column)) {
                    return Error{"sheet " + sheet.name + " has a cell at '" + std::string(ref) + "'"};
                }
                // Moves on before empty values are skipped, so a blank cell still takes its place
                // and the next unnumbered one lands a column further.
                nextColumn = column + 1;
                auto value = CellValue(sheet, cell);
                if (!value) return Error{value.Error()};
                // Blank cells are not stored, so long stretches of formatting alone use up neither
                // memory nor the cell limit.
                if (value.Value().empty()) continue;
                if (auto stored = Store(sheet, cellRow, column, std::move(value.Value())); !stored) return stored;
            }
        }
        return {};
    }

    const ZipReader& _zip;
    const WorkbookLimits& _limits;
    std::vector<std::string> _strings;
    std::vector<NumberKind> _styleKinds;
    bool _date1904 = false;
    // Runs across all the sheets, so maxCells bounds the workbook as a whole.
    std::size_t _cells = 0;
};

Result<std::vector<std::byte>> ReadFileBytes(const std::filesystem::path& path, std::uint64_t maxBytes) {
    std::error_code ec;
    // The size is asked for first, so a file over the limit is refused before a buffer of that
    // size is made.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Error{"cannot open " + path.string() + ": " + ec.message()};
    if (size > maxBytes) {
        return Error{path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(maxBytes) + " allowed"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path.string()};
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, for example when the file shrank after its size was taken, is an error;
    // otherwise the tail of the buffer would be zeros passed off as content.
    if (static_cast<std::uint64_t>(in.gcount()) != size) return Error{"cannot read " + path.string()};
    return bytes;
}

} // namespace

Result<Workbook> ReadXlsx(std::span<const std::byte> bytes, const WorkbookLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) return Error{"workbook is larger than allowed"};
    ZipLimits zipLimits;
    // The archive's own size limit is made to agree with the workbook's, and the other zip limits
    // keep their defaults.
    zipLimits.maxArchiveBytes = limits.maxFileBytes;
    auto zip = ZipReader::OpenMemory(bytes, zipLimits);
    if (!zip) return Error{"not an .xlsx workbook (" + zip.Error() + ")"};
    // The temporary reader refers to zip and limits, both of which last until Read has returned
    // its result.
    return XlsxReader(zip.Value(), limits).Read();
}

Result<Workbook> ReadXlsxFile(const std::filesystem::path& path, const WorkbookLimits& limits) {
    auto bytes = ReadFileBytes(path, limits.maxFileBytes);
    // These messages already contain the path, so they pass unchanged; those of ReadXlsx know only
    // bytes and get the path put in front.
    if (!bytes) return Error{bytes.Error()};
    auto workbook = ReadXlsx(bytes.Value(), limits);
    if (!workbook) return Error{path.string() + ": " + workbook.Error()};
    return workbook;
}

// ---- .xls -------------------------------------------------------------------------------------------------

namespace {

// Closes the workbook on each way out of ReadXlsHere, its many early error returns included.
struct FreeXlHandle {
    const void* handle = nullptr;
    ~FreeXlHandle() {
        if (handle != nullptr) freexl_close(handle);
    }
};

// FreeXL itself, in whatever process calls it.
Result<Workbook> ReadXlsHere(const std::filesystem::path& path, const WorkbookLimits& limits) {
    const std::string label = path.string();
    // FreeXL asks to be closed even when opening failed.
    FreeXlHandle xls;
    const int opened = freexl_open(label.c_str(), &xls.handle);
    if (opened != FREEXL_OK) return Error{label + " is not a readable .xls workbook (FreeXL error " +
                                              std::to_string(opened) + ")"};
    unsigned int password = 0;
    // Only a positive answer stops the reading; if the query itself fails, the file is treated as
    // unprotected and the later calls decide.
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED) {
        return Error{label + " is protected by a password"};
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
        return Error{label + ": cannot count its sheets"};
    }
    // FreeXL numbers sheets with an unsigned short, so the second bound keeps the cast below exact
    // even when maxSheets is set higher.
    if (sheetCount > limits.maxSheets || sheetCount > 65535) {
        return Error{label + " has " + std::to_string(sheetCount) + " sheets, more than allowed"};
    }
    Workbook workbook;
    std::size_t cellsHeld = 0;
    for (unsigned int i = 0; i < sheetCount; ++i) {
        const auto index = static_cast<unsigned short>(i);
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK || name == nullptr) {
            return Error{label + ": cannot read the name of sheet " + std::to_string(i + 1)};
        }
        WorkbookSheet sheet;
        sheet.name = name;
        // The size and cell calls below take no sheet index and work on the active one, so the
        // selection has to come first.
        if (freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK) {
            return Error{label + ": cannot read sheet " + sheet.name};
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK) {
            return Error{label + ": cannot read the size of sheet " + sheet.name};
        }
        if (rows > limits.maxRows || columns > limits.maxColumns) {
            return Error{label + ": sheet " + sheet.name + " is larger than allowed"};
        }
        for (unsigned int r = 0; r < rows; ++r) {
            std::vector<std::string> row;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK) {
                    return Error{label + ": cannot read a cell of sheet " + sheet.name};
                }
                std::string text;
                switch (value.type) {
                    case FREEXL_CELL_INT: text = std::to_string(value.value.int_value); break;
                    case FREEXL_CELL_DOUBLE: text = WorkbookNumberText(value.value.double_value); break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    // Dates and times come from FreeXL as finished text; SerialDateText writes the
                    // same layout for .xlsx.
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        if (value.value.text_value != nullptr) text = value.value.text_value;
                        break;
                    default: break;
                }
                if (text.empty()) continue;
                // The same count as XlsxReader's Store: text at row 4, column 2 of an empty sheet
                // adds 3 cells and 5 rows, so 8.
                const std::size_t growth = (row.size() <= c ? c + 1 - row.size() : 0) +
                                           (sheet.rows.size() <= r ? r + 1 - sheet.rows.size() : 0);
                if (cellsHeld + growth > limits.maxCells) {
                    return Error{label + ": sheet " + sheet.name + " needs more cells than allowed"};
                }
                cellsHeld += growth;
                if (row.size() <= c) row.resize(static_cast<std::size_t>(c) + 1);
                row[c] = std::move(text);
                // Rows are added only when text is found, so blank rows at the end are not kept.
                // It also makes sure that rows[r] exists when the finished row is moved in below.
                if (sheet.rows.size() <= r) sheet.rows.resize(static_cast<std::size_t>(r) + 1);
            }
            if (!row.empty()) sheet.rows[r] = std::move(row);
        }
        workbook.sheets.push_back(std::move(sheet));
    }
    return workbook;
}

// ---- the .xls reader's own process ----------------------------------------------------------------------
//
// FreeXL reads past its buffers on some damaged files (a string length taken from the file unchecked, handed to
// iconv). It runs in a child process that sends the workbook back over a pipe: a crash or a sanitizer stop there
// becomes an error for that one file, and the converter's other work goes on.

// The child's reply: 'W' then the workbook, or 'E' then the error text. Numbers are 8 bytes, little-endian;
// a text is its length, then its bytes.
void PutNumber(std::string& out, std::uint64_t value) {
    // The lowest byte goes first, so 258 is written as 02 01 and six zero bytes.
    // ReplyReader::Number reads the same order on any machine.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, std::string_view text) {
    PutNumber(out, text.size());
    out.append(text);
}

// Lays the workbook out as nested counts, each followed by its items. DecodeReply walks the same
// order, and nothing in the bytes names a field, so the two must be changed together.
std::string EncodeReply(const Result<Workbook>& result) {
    std::string out;
    if (!result) {
        out.push_back('E');
        PutText(out, result.Error());
        return out;
    }
    out.push_back('W');
    PutNumber(out, result.Value().sheets.size());
    for (const WorkbookSheet& sheet : result.Value().sheets) {
        PutText(out, sheet.name);
        PutNumber(out, sheet.rows.size());
        for (const auto& row : sheet.rows) {
            PutNumber(out, row.size());
            for (const std::string& cell : row) PutText(out, cell);
        }
    }
    return out;
}

// Reads the reply front to back, and a false result means that too little was left. The position
// is moved only after a length check, so it stays within the bytes and the subtractions can't
// wrap. The bytes are only viewed and must outlive the reader.
class ReplyReader {
public:
    explicit ReplyReader(std::string_view bytes) : _bytes(bytes) {}
    bool Number(std::uint64_t& value) {
        if (_bytes.size() - _at < 8) return false;
        value = 0;
        // Goes through unsigned char, because a signed char of 0x80 or more would be sign-extended
        // and set all the higher bits.
        for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(_bytes[_at + i])} << (8 * i);
        _at += 8;
        return true;
    }
    /// A count of items that each take at least `itemBytes` of what is left: never more than could follow.
    bool Count(std::uint64_t& value, std::size_t itemBytes) {
        // Divides what is left instead of multiplying the count, which could overflow. itemBytes
        // must not be zero.
        return Number(value) && value <= (_bytes.size() - _at) / itemBytes;
    }
    bool Text(std::string& text) {
        std::uint64_t size = 0;
        // Compares with the bytes left, as adding a huge size to the position could wrap around
        // and pass.
        if (!Number(size) || size > _bytes.size() - _at) return false;
        text.assign(_bytes.substr(_at, size));
        _at += size;
        return true;
    }
    bool Byte(char& c) {
        if (_at >= _bytes.size()) return false;
        c = _bytes[_at++];
        return true;
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// Rebuilds what EncodeReply wrote. A child that went wrong may have sent anything, so a wrong
// kind, an impossible count, a cut-off text or leftover bytes all lead to the same error.
Result<Workbook> DecodeReply(std::string_view bytes, const std::string& label) {
    const Error broken{label + ": the .xls reader gave no usable answer"};
    ReplyReader in(bytes);
    char kind = 0;
    if (!in.Byte(kind)) return broken;
    if (kind == 'E') {
        std::string message;
        if (!in.Text(message) || !in.AtEnd()) return broken;
        return Error{message};
    }
    if (kind != 'W') return broken;
    Workbook workbook;
    std::uint64_t sheets = 0;
    // The smallest sheet takes 16 bytes: 8 for the length of its name and 8 for its row count.
    if (!in.Count(sheets, 16)) return broken;
    for (std::uint64_t s = 0; s < sheets; ++s) {
        WorkbookSheet sheet;
        std::uint64_t rows = 0;
        // A row takes at least the 8 bytes of its cell count. With 80 bytes left, more than 10
        // rows are refused, so the resize below can't be driven by a made-up number.
        if (!in.Text(sheet.name) || !in.Count(rows, 8)) return broken;
        sheet.rows.resize(rows);
        for (auto& row : sheet.rows) {
            std::uint64_t cells = 0;
            if (!in.Count(cells, 8)) return broken;
            row.resize(cells);
            for (std::string& cell : row)
                if (!in.Text(cell)) return broken;
        }
        workbook.sheets.push_back(std::move(sheet));
    }
    if (!in.AtEnd()) return broken;
    return workbook;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A pipe may accept only part of the data, so the loop goes on with the rest; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

// A sanitizer runtime, when one is linked, reports a stop through this callback; a fuzzer sets one that saves
// the input as a finding. In the child a stop inside FreeXL is the parent's error to report, not a finding.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// The child does the parsing and writes one reply, while the parent collects it, waits for the
// child and turns the outcome into a Result. A file the child could read but had to refuse still
// ends with exit status 0 and an 'E' reply; other endings count as a damaged file.
Result<Workbook> ReadXls(const std::filesystem::path& path, const WorkbookLimits& limits) {
    const std::string label = path.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Error{"cannot open " + label + ": " + ec.message()};
    if (size > limits.maxFileBytes) return Error{label + " is larger than the workbook size allowed"};

    int pipeFds[2];
    // Close-on-exec keeps a program started meanwhile by another thread from inheriting the write
    // end, which would hold back the end of file the parent waits for.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Error{label + ": cannot start the .xls reader"};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return Error{label + ": cannot start the .xls reader"};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // The symbol is weak, so its address is null when no sanitizer is linked, and it must be
        // tested before the call.
        if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nullptr);
        const bool sent = WriteAll(pipeFds[1], EncodeReply(ReadXlsHere(path, limits)));
        // No exit handlers: they belong to the parent (its files, its fuzzer, its leak check).
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    // A bound on what the parent holds for one reply, whatever the child sends.
    const std::uint64_t replyLimit = std::uint64_t{1} << 32;
    // A damaged file may as well send FreeXL round in circles: past the time allowed the reader is stopped.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(0.0, limits.maxXlsSeconds)));
    std::string reply;
    // Holds the reason when the parent gives up on the child. It also decides below whether to
    // kill it and which error to report.
    std::optional<std::string> stopped;
    char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeFds[0], POLLIN, 0};
        // Waits a second at most per round, which also keeps the value within poll's int. With no
        // time left it skips the call and goes to the deadline test as if nothing had arrived.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            // An empty slice is not yet a timeout; the loop gives up only once the deadline itself
            // has passed.
            if (std::chrono::steady_clock::now() < deadline) continue;
            stopped = label + ": the .xls reader took longer than allowed and was stopped";
            break;
        }
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the reply: the parent closed its own write end above, so this
        // comes when the child's end is closed, by a normal exit or by a crash.
        if (n <= 0) break;
        // Tested before the append, so the reply held here does not go past the limit.
        if (reply.size() + static_cast<std::size_t>(n) > replyLimit) {
            stopped = label + ": the .xls reader's answer is larger than allowed";
            break;
        }
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    // Has to come before the wait below, which would otherwise last as long as a child caught in a
    // loop.
    if (stopped) ::kill(child, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    // The child is waited for on every path, stopped or not, so it does not remain as a zombie. An
    // interrupted wait is repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Comes before the status check, because a child killed here also ends by a signal and would
    // be reported as a damaged file instead of with the true reason.
    if (stopped) return Error{*stopped};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Error{label + " is damaged: the .xls reader (FreeXL) stopped on it" +
                     (WIFSIGNALED(status) ? " with signal " + std::to_string(WTERMSIG(status)) : std::string())};
    }
    return DecodeReply(reply, label);
}

// The extension alone decides which reader runs; the content is not examined first. An .xlsx file
// named .xls therefore goes to FreeXL, and its error is what the caller sees.
Result<Workbook> ReadWorkbook(const std::filesystem::path& path, const WorkbookLimits& limits) {
    const auto format = WorkbookFormatOf(path);
    if (!format) {
        return Error{path.string() + ": the extension '" + path.extension().string() +
                         "' is not a workbook (.xls or .xlsx)"};
    }
    return *format == WorkbookFormat::XLS ? ReadXls(path, limits) : ReadXlsxFile(path, limits);
}

} // namespace engine

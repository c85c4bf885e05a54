// One-pass scans of bracket text into tokens, groups or a depth-capped tree.
#include "data/values/BracketParser.h"

#include "data/values/CellWhiteSpace.h"
#include "engine/base/Log.h"

namespace {

// The text from position a to position b, both ends included; empty when b < a.
std::string_view Between(std::string_view text, std::size_t a, std::size_t b) {
    if (b < a || a >= text.size()) return {};
    return text.substr(a, b - a + 1);
}

// Inclusive range (mark + 1 .. p - 1) without unsigned underflow at p == 0.
std::string_view Inside(std::string_view text, std::size_t mark, std::size_t p) {
    if (p == 0) return {};
    return Between(text, mark + 1, p - 1);
}

// Stray closing brackets make pieces overlap (each one re-takes the text since the last mark), so a hostile text
// of n bytes could ask for n^2/2 bytes of output. Well-formed text never yields more than itself; past this budget
// the rest is dropped with a warning instead of exhausting memory.
class OutputBudget {
public:
    explicit OutputBudget(std::size_t inputSize) : _left(inputSize * 4 + 4096) {}

    bool Take(std::size_t bytes, std::string_view parse) {
        if (bytes <= _left) {
            _left -= bytes;
            return true;
        }
        engine::Log::Warning(std::string(parse) + ": stray brackets make the text yield too much; the rest is dropped");
        return false;
    }

private:
    std::size_t _left;
};


// Whether any white-space character may start in `text`: most cells hold none, and then need no clean copy.
// Cells are mostly a few bytes, where one table lookup a byte beats the compares of a vectorised loop, whose set-up
// and tail cost more than the text; clean text, the common case, is read to its end either way.
bool MayHoldWhiteSpace(std::string_view text) {
    unsigned char found = 0;
    for (const char c : text) found |= kCellWhiteSpaceLead[static_cast<unsigned char>(c)];
    return found != 0;
}

// The text the scans read: `text` itself, or its clean copy in `storage`.
std::string_view CleanText(std::string_view text, std::string& storage) {
    if (!MayHoldWhiteSpace(text)) return text;
    storage = RemoveCellWhiteSpace(text);
    return storage;
}

template <class Views>
void ScanTokens(std::string_view s, Views& tokens) {
    tokens.clear();
    OutputBudget budget(s.size());
    std::size_t mark = 0;
    for (std::size_t p = 0; p < s.size(); ++p) {
        const char c = s[p];
        if (c == '[') {
            mark = p;
        } else if (c == ']' || c == ',') {
            const std::string_view token = Inside(s, mark, p);
            if (!budget.Take(token.size() + 1, "ParseBracket")) break;
            tokens.push_back(token);
            if (c == ',') mark = p;
        }
    }
}

template <class Views>
void ScanGroups(std::string_view s, Views& groups) {
    groups.clear();
    OutputBudget budget(s.size());
    std::size_t start = 0;
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '[') {
            start = p;
        } else if (s[p] == ']') {
            const std::string_view group = Between(s, start, p);
            if (!budget.Take(group.size(), "ParseBracketList")) break;
            groups.push_back(group);
        }
    }
}

} // namespace

void BracketParser::ParseBracketViews(std::string_view text, std::string& storage, std::vector<std::string_view>& tokens) {
    ScanTokens(CleanText(text, storage), tokens);
}

void BracketParser::ParseBracketListViews(std::string_view text, std::string& storage,
                                          std::vector<std::string_view>& groups) {
    ScanGroups(CleanText(text, storage), groups);
}

void BracketParser::ParseBracketViews(std::string_view text, std::string& storage,
                                      std::pmr::vector<std::string_view>& tokens) {
    ScanTokens(CleanText(text, storage), tokens);
}

void BracketParser::ParseBracketListViews(std::string_view text, std::string& storage,
                                          std::pmr::vector<std::string_view>& groups) {
    ScanGroups(CleanText(text, storage), groups);
}

std::vector<std::string> BracketParser::ParseBracket(std::string_view text) {
    std::string storage;
    std::vector<std::string_view> views;
    ParseBracketViews(text, storage, views);
    return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string> BracketParser::ParseBracketList(std::string_view text) {
    std::string storage;
    std::vector<std::string_view> views;
    ParseBracketListViews(text, storage, views);
    return std::vector<std::string>(views.begin(), views.end());
}

std::unique_ptr<BracketNode> BracketParser::ParseBracketTree(std::string_view text, std::string* error) {
    const std::string clean = RemoveCellWhiteSpace(text);
    const std::string_view s = clean;
    auto root = std::make_unique<BracketNode>();
    BracketNode* current = root.get();
    // Opening positions and the nodes they opened, so closing walks back up without touching the const parent link.
    std::vector<std::size_t> opens;
    std::vector<BracketNode*> path{current};
    bool textPending = false;
    for (std::size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '[') {
            if (opens.size() >= static_cast<std::size_t>(kMaxTreeDepth)) {
                if (error) *error = "bracket groups nested deeper than " + std::to_string(kMaxTreeDepth) + " at position " + std::to_string(p);
                return nullptr;
            }
            if (textPending) current->SetText(Inside(s, opens.back(), p));
            auto child = std::make_unique<BracketNode>();
            child->SetParent(current);
            current = &current->AddChild(std::move(child));
            opens.push_back(p);
            path.push_back(current);
            textPending = true;
        } else if (s[p] == ']') {
            if (opens.empty()) {
                if (error) *error = "closing bracket without an open group at position " + std::to_string(p);
                return nullptr;
            }
            const std::size_t q = opens.back();
            opens.pop_back();
            if (textPending) current->SetText(Inside(s, q, p));
            path.pop_back();
            current = path.back();
            textPending = false;
        }
    }
    return root;
}

std::string SkillParser::RemoveWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != WhiteSpace[0]) result.push_back(c);
    }
    return result;
}

// The XML writer on pugixml, with the XML 1.0 name and character rules checked before anything is added.
#include "engine/files/XmlWriter.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/files/Utf8.h"

namespace engine {

namespace {

// Accepts the characters that may begin an XML 1.0 name, with ':' left out so that prefixed names
// are refused. The ranges have deliberate gaps: 0xD7 and 0xF7, the multiplication and division
// signs, fall between the Latin letters and are not allowed.
bool IsNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, '-' and '.' count only after the first character, so "a-1" is a name and "1a" is not.
bool IsNameChar(char32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Tab, line feed and carriage return are the only characters below 0x20 let through. Refusing NUL
// also matters to Text, which hands pugixml a null-terminated string that would end early at one.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

class StringWriter final : public pugi::xml_writer {
public:
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

bool IsXmlName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t at = 0;
    bool first = true;
    while (at < name.size()) {
        // The loop has no step of its own: it relies on DecodeUtf8 moving `at` past each character
        // it decodes.
        const auto c = filetext::DecodeUtf8(name, at);
        if (!c) return false;
        if (first ? !IsNameStart(*c) : !IsNameChar(*c)) return false;
        first = false;
    }
    return true;
}

bool IsXmlText(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = filetext::DecodeUtf8(text, at);
        if (!c || !IsXmlChar(*c)) return false;
    }
    return true;
}

struct XmlWriter::State {
    pugi::xml_document document;
    // The path from the root to the innermost open element. The nodes are handles into `document`
    // and own nothing; a moved writer passes on the pointer to this State, so they stay valid.
    std::vector<pugi::xml_node> open;
    // Stays true after the root is closed, when `open` is empty again and could not tell a
    // finished document from a new one.
    bool hasRoot = false;
};

XmlWriter::XmlWriter() : _state(std::make_unique<State>()) {
    auto declaration = _state->document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
}
XmlWriter::XmlWriter(XmlWriter&&) noexcept = default;
XmlWriter& XmlWriter::operator=(XmlWriter&&) noexcept = default;
XmlWriter::~XmlWriter() = default;

// Both checks come before the tree is touched, so a refused call changes nothing.
Result<void> XmlWriter::StartElement(std::string_view name) {
    if (!IsXmlName(name)) {
        std::string message(1, '\'');
        message.append(name).append("' is not a valid XML element name");
        return Error{message};
    }
    if (_state->open.empty() && _state->hasRoot) return Error{"an XML document has only one root element"};
    pugi::xml_node parent = _state->open.empty() ? pugi::xml_node(_state->document) : _state->open.back();
    // pugixml wants a null-terminated string, which a string_view does not promise, hence the
    // copy.
    pugi::xml_node node = parent.append_child(std::string(name).c_str());
    _state->open.push_back(node);
    _state->hasRoot = true;
    return {};
}

Result<void> XmlWriter::Text(std::string_view text) {
    if (_state->open.empty()) return Error{"text outside of any element"};
    if (!IsXmlText(text)) return Error{"text holds a character an XML document cannot hold"};
    // Setting replaces: a second call on the same element overwrites the text of the first.
    _state->open.back().text().set(std::string(text).c_str());
    return {};
}

void XmlWriter::EndElement() {
    // The element stays in the document and only its handle is dropped. A call with nothing open
    // does nothing.
    if (!_state->open.empty()) _state->open.pop_back();
}

Result<void> XmlWriter::Element(std::string_view name, std::string_view text) {
    if (auto started = StartElement(name); !started) return started;
    if (!text.empty()) {
        if (auto written = Text(text); !written) {
            // Leave no half-made element behind: the caller may report and go on with the document.
            pugi::xml_node node = _state->open.back();
            _state->open.pop_back();
            node.parent().remove_child(node);
            return written;
        }
    }
    EndElement();
    return {};
}

std::size_t XmlWriter::Depth() const { return _state->open.size(); }

std::string XmlWriter::ToString() const {
    StringWriter writer;
    _state->document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // A member of a local object is not moved out implicitly, so without std::move the whole text
    // would be copied.
    return std::move(writer.text);
}

Result<void> XmlWriter::Save(const std::filesystem::path& path) const {
    const std::string text = ToString();
    std::filesystem::path temp = path;
    // Appends to the file name, so "out/a.xml" goes through "out/a.xml.tmp" in the same folder and
    // the rename need not cross file systems.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Error{"cannot write " + temp.string()};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state tested
        // next, before the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Error{"cannot write " + temp.string()};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A failed clean-up neither throws nor hides the rename error, which is the one reported.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Error{"cannot save " + path.string() + ": " + ec.message()};
    }
    return {};
}

} // namespace engine

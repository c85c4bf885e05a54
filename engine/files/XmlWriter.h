// Builds an XML document element by element and saves it atomically; names and text are checked as they go in.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

/// True when `name` is an XML 1.0 element name without a namespace prefix (no ':').
bool IsXmlName(std::string_view name);
/// True when `text` is valid UTF-8 made only of characters an XML 1.0 document may hold.
bool IsXmlText(std::string_view text);

/// A document with an XML declaration (version 1.0, UTF-8), built depth-first. Owns its tree (pugixml inside).
class XmlWriter {
public:
    XmlWriter();
    XmlWriter(XmlWriter&&) noexcept;
    XmlWriter& operator=(XmlWriter&&) noexcept;
    ~XmlWriter();

    /// Opens a child of the open element (the first call makes the root); refuses a name that is not an XML name
    /// and a second root.
    Result<void> StartElement(std::string_view name);
    /// Sets the text of the open element; refuses text an XML document cannot hold.
    Result<void> Text(std::string_view text);
    /// Closes the open element.
    void EndElement();
    /// StartElement, Text (when not empty), EndElement.
    Result<void> Element(std::string_view name, std::string_view text);
    /// How many elements are open.
    std::size_t Depth() const;

    /// The document as text, indented with two spaces, lines ended by "\n".
    std::string ToString() const;
    /// Writes the document to a temporary file beside `path` and renames it over `path`, so a reader never
    /// sees half a file.
    Result<void> Save(const std::filesystem::path& path) const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace engine

// Script assets: the XML document of nodes, and building each node's record from its text.
#include "screens/tutorial/TutorialScript.h"

#include <pugixml.hpp>

#include "engine/assets/Asset.h"

// Reads a script in two stages. FromText takes the XML apart and keeps each node's kind and raw
// text, so a malformed document or unknown kind fails at load. Initialize then has the factory
// make a record for each kind and lets it parse the text, so a bad text surfaces only there. Data
// stays null between the two stages.
TutorialNode::TutorialNode(TutorialData::EVENT_TYPE eventType, std::string text)
    : EventType(eventType), Text(std::move(text)) {}

engine::Result<void> TutorialNode::Initialize() {
    if (Data) return {};
    std::unique_ptr<TutorialData> record = TutorialFactory::CreateTutorialDataInstance(EventType);
    if (!record) return engine::Error{"no step record for kind " + EnumToNameOrNumber(EventType)};
    // The record is still a local here, so a refused text discards it and leaves Data null; a
    // later call then tries again instead of returning early on a half-read record.
    if (engine::Result<void> read = record->TextToData(Text); !read) return read;
    Data = std::move(record);
    return {};
}

engine::Result<void> TutorialScript::Initialize() {
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (engine::Result<void> done = Nodes[i].Initialize(); !done)
            return engine::Error{"node " + std::to_string(i) + ": " + done.Error()};
    }
    return {};
}

engine::Result<std::shared_ptr<TutorialScript>> TutorialScript::FromText(std::string_view bytes, std::string_view origin) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    const std::string where(origin);
    if (!parsed) return engine::Error{where + ": " + parsed.description()};
    const pugi::xml_node root = doc.child("TutorialScript");
    if (!root) return engine::Error{where + ": no TutorialScript element"};
    auto script = std::make_shared<TutorialScript>();
    for (const pugi::xml_node node : root.children("Node")) {
        const pugi::xml_attribute kind = node.attribute("EventType");
        TutorialData::EVENT_TYPE eventType = TutorialData::EVENT_TYPE::NONE;
        // One bad node rejects the whole script. The number reported counts the nodes already
        // read, so a fault in the third Node element says "node 2".
        if (!kind || !TryParseEnum(std::string_view(kind.value()), eventType))
            return engine::Error{where + ": node " + std::to_string(script->Nodes.size()) + " has no step kind"};
        // A missing Text attribute reads as an empty string, not an error; whether that is
        // acceptable is left to the record's TextToData.
        script->Nodes.emplace_back(eventType, node.attribute("Text").value());
    }
    return script;
}

engine::Result<std::shared_ptr<TutorialScript>> TutorialScript::FromAsset(const engine::Asset& asset) {
    return FromText(asset.Bytes(), asset.Origin());
}

// TutorialScript: the ordered steps of one tutorial, as a script asset stores them, and their records.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "screens/tutorial/TutorialData.h"

namespace engine {
class Asset;
}

/// One step: its kind and its '/'-separated text as stored, and the record built from them on first use.
class TutorialNode {
public:
    TutorialNode() = default;
    /// A node of a script being authored; its record is built by Initialize.
    TutorialNode(TutorialData::EVENT_TYPE eventType, std::string text);

    /// Builds the record once: a node whose record exists is left alone. Fails on a kind without a record or
    /// a text the record refuses; the record then stays unset.
    engine::Result<void> Initialize();

    TutorialData::EVENT_TYPE EventType = TutorialData::EVENT_TYPE::NONE;
    std::string Text;
    /// Owned by the node; null until Initialize succeeded.
    std::unique_ptr<TutorialData> Data;
};

/// A tutorial's steps in playing order. Read from a data asset:
/// `<TutorialScript><Node EventType="1" Text="..."/>...</TutorialScript>` (EventType a number or a kind's name).
class TutorialScript {
public:
    /// Initialises every node in order, stopping at the first that fails (its error names the node's place).
    engine::Result<void> Initialize();

    /// Decodes a script asset; an unreadable document, a node without its kind or a kind that is no number or
    /// name is an error. The records are not built yet.
    static engine::Result<std::shared_ptr<TutorialScript>> FromText(std::string_view bytes, std::string_view origin);
    static engine::Result<std::shared_ptr<TutorialScript>> FromAsset(const engine::Asset& asset);

    std::vector<TutorialNode> Nodes;
};

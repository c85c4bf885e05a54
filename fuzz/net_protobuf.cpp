// Fuzz target: the route-described binary body decoder over arbitrary bodies, with nested and repeated fields.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/client/Protobuf.h"

// Decodes the raw input as the body of one fixed route, then writes an accepted result out as JSON
// text, so the decoded tree is walked too. The codec is built on the first call and reused by
// later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Protobuf* codec = [] {
        // Tags map wire numbers to field names: tag 3 is items, a repeated Item, whose own tag 3
        // is a repeated string, so lists nest inside lists.
        const NetJson desc = NetJson::parse(R"({
          "__tags": {"1": "id", "2": "name", "3": "items", "4": "pos", "5": "flags"},
          "id": {"option": "required", "type": "uint64"},
          "name": {"option": "optional", "type": "string"},
          "items": {"option": "repeated", "type": "Item"},
          "pos": {"option": "optional", "type": "Vec"},
          "flags": {"option": "repeated", "type": "bool"},
          "__messages": {
            "Item": {"__tags": {"1": "idx", "2": "amount", "3": "tags"},
                     "idx": {"option": "required", "type": "int32"},
                     "amount": {"option": "required", "type": "double"},
                     "tags": {"option": "repeated", "type": "string"}},
            "Vec": {"__tags": {"1": "x", "2": "y"},
                    "x": {"option": "required", "type": "float"}, "y": {"option": "required", "type": "int16"}}
          }})");
        // Both constructor arguments hold the same description.
        return new Protobuf(NetJson{{"route", desc}}, NetJson{{"route", desc}});
    }();
    const auto decoded = codec->decode("route", std::span<const uint8_t>(data, size));
    if (decoded) (void)NetJsonText(*decoded);
    return 0;
}

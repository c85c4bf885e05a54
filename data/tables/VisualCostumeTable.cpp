// Visual costume searches, part bundle names and part images.
#include "data/tables/VisualCostumeTable.h"

#include "core/resources/AssetBundleData.h"
#include "core/resources/ResourceManager.h"
#include "data/values/CellTokens.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

// Parses the parts of a costume, turns their sprite paths into loaded sprites, and searches the
// costume rows. A part's path leads to a bundle name, the bundle to a texture and the texture to a
// sprite that the part keeps. Searches walk Infos in order, while the Idx dictionary is built from
// the same rows on first request and dropped when they are replaced.
DEFINE_TABLE_ROW_FIELDS(VisualCostumeTable_visual_costume_data, VISUALCOSTUMETABLE_VISUAL_COSTUME_DATA_COLUMNS)

VisualCostumeTable::VisualCostumeTable() : TableRows("VisualCostume") {}
VisualCostumeTable::~VisualCostumeTable() = default;

// The dictionary points at Infos and stores row positions, which would be stale for new rows; the
// next GetCostumeDictionary call rebuilds it.
void VisualCostumeTable::OnRowsReplaced() { _costumeDictionary.reset(); }

bool VisualCostumeTable_costume_parts::TryParse(std::string_view text, VisualCostumeTable_costume_parts& out,
                                                std::string* error) {
    // The tokens are viewed in the cell text; only the sprite path is copied, into the part.
    CellTokens tokens(text, error);
    VisualCostumeTable_costume_parts part;
    // Evaluation stops at the first failing token, so the error names that one; tokens after the
    // third are ignored.
    if (!tokens.ReadInt(0, "part id", part.Id) || !tokens.ReadEnum(1, part.SlotType) ||
        !tokens.ReadText(2, "sprite path", part.VisualSpritePath))
        return false;
    // Assigned only after every read succeeded, so a failure leaves out untouched. The move also
    // replaces any sprite out had kept.
    out = std::move(part);
    return true;
}

std::string VisualCostumeTable_costume_parts::GetBundleName() const {
    // The pieces are views into this string, so it has to outlive them.
    const std::string lower = ToLowerAscii(VisualSpritePath);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t slash = lower.find('/', start);
        pieces.push_back(std::string_view(lower).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (pieces.size() < 3) {
        engine::Log::Error("Costume part " + std::to_string(Id) + ": sprite path '" + VisualSpritePath +
                           "' has no bundle folders");
        return {};
    }
    // Costume/Body/Knight/k_01 splits into four pieces; indexes 1 and 2 give bodyknight, with no
    // separator.
    return std::string(pieces[pieces.size() - 3]) + std::string(pieces[pieces.size() - 2]);
}

std::shared_ptr<engine::Sprite> VisualCostumeTable_costume_parts::VisualSprite() const {
    // Holding the pointer does not stop the engine from destroying the sprite, so non-null alone
    // is not enough.
    if (_visualSprite && !_visualSprite->IsDestroyed()) return _visualSprite;
    _visualSprite.reset();
    const std::string bundle = GetBundleName();
    if (bundle.empty()) return nullptr;
    const engine::AssetPtr asset = ResourceManager::Instance().LoadByOnBundle(VisualSpritePath, bundle, AssetBundleType::Sprite);
    if (!asset) {
        engine::Log::Error("Costume part " + std::to_string(Id) + ": no texture at '" + VisualSpritePath + "'");
        return nullptr;
    }
    auto decoded = engine::Texture2D::FromAsset(asset); // logs what is wrong with it
    if (!decoded) return nullptr;
    _visualSprite = engine::Sprite::WholeTexture(asset->Name(),
                                                 std::make_shared<const engine::Texture2D>(std::move(decoded.Value())));
    return _visualSprite;
}

const VisualCostumeTable::visual_costume_data* VisualCostumeTable::FindCostumeData(
    std::string_view name, COSTUME_EQUIP_TYPE costumeEquipType) const {
    for (const auto& row : Infos)
        if (row.Name == name && row.EquipType == costumeEquipType) return &row;
    return nullptr;
}

const VisualCostumeTable::visual_costume_data* VisualCostumeTable::FindCostumeData(int32_t idx) const {
    for (const auto& row : Infos)
        if (row.Idx == idx) return &row;
    return nullptr;
}

const VisualCostumeTable::Map& VisualCostumeTable::GetCostumeDictionary() const {
    if (!_costumeDictionary) {
        _costumeDictionary.emplace(&Infos);
        _costumeDictionary->Reserve(Infos.size());
        // Add refuses an Idx already present, which keeps the first row, in line with
        // FindCostumeData; the reported row number counts from 1.
        for (size_t i = 0; i < Infos.size(); ++i)
            if (!_costumeDictionary->Add(Infos[i].Idx, static_cast<uint32_t>(i)))
                table_detail::ReportDuplicateKey(TableName(), KeyText(Infos[i].Idx), i + 1);
    }
    return *_costumeDictionary;
}

int32_t VisualCostumeTable::GetCostumeEquipTypeCount(COSTUME_EQUIP_TYPE equipType) const {
    int32_t count = 0;
    for (const auto& row : Infos)
        if (row.EquipType == equipType) ++count;
    return count;
}

int32_t VisualCostumeTable::GetCostumeEquipTypeIdx(COSTUME_EQUIP_TYPE equipType) const {
    // With 5 rows of a type whose value is 2: 5 + 200000 + 100000 = 300005. This relies on the
    // type's rows being numbered from 300000 without gaps.
    return GetCostumeEquipTypeCount(equipType) + static_cast<int32_t>(equipType) * COSTUME_EQUIP_IDX_VALUE +
           COSTUME_EQUIP_IDX_VALUE;
}

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_VISUAL_COSTUME
#define TABLE_IN_VISUAL_COSTUME(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES

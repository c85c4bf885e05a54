// The draw result: the cards and their turns, the buttons by state, the header by price, and the retry.
#include "screens/gacha/UiGachaResultWindow.h"

#include <algorithm>
#include <random>
#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "data/tables/Tables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "net/requests/NetGachaShopRequests.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Runs the screen that reveals a draw. The window's Initialize deals the drawn entries to the
// cards, finds the best grade and starts a short intro chosen by it. Cards then turn by a tap, one
// after another through OpenAll, or faster through SkipAll. Each card runs its own routines and
// reports through its completed flag, which OnUpdate polls to bring up the retry and back buttons.
// Retry picks a payable draw, asks for confirmation and sends it; another Initialize resets the
// window for the next result.
void PlaySound(std::string_view name) {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayEffectSound(name, false, 1.0f);
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetButtonShown(engine::Button* button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}

/// The lobby's resource header object, hidden while the intro plays.
engine::SceneObject* LobbyResourceHeader() {
    // Any missing link in this chain gives null, which SetActive accepts, so the intro and Quit
    // can call this without checks of their own.
    MainUiController* root = UiUtil::GetMainUiController();
    UiLobbyResourceHeader* header = root ? root->ResourceHeader() : nullptr;
    return header ? &header->Owner() : nullptr;
}

const Cost* FirstCost(const GachaTable::GachaData& row) { return row.cost_list.empty() ? nullptr : &row.cost_list.front(); }

// Only the first price counts here, and a draw without prices is payable.
bool CanPayFirst(const GachaTable::GachaData& row) {
    const Cost* cost = FirstCost(row);
    return !cost || UserManager::Instance().IsEnoughCost(*cost);
}

} // namespace

// ---- UiGachaCard ----

void UiGachaCard::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "objectCardBg", _objectCardBg, ctx);
    WidgetTemplate::Link(*this, p, "objectCard", _objectCard, ctx);
    WidgetTemplate::Link(*this, p, "imageCardFrame", _imageCardFrame, ctx);
    WidgetTemplate::Link(*this, p, "imageCardIcon", _imageCardIcon, ctx);
    WidgetTemplate::Link(*this, p, "effectPrev", _prevPraticleInstnace, ctx);
    WidgetTemplate::Link(*this, p, "effectAction", _actionPraticleInstance, ctx);
    WidgetTemplate::Link(*this, p, "effectBg", _bgPraticleInstance, ctx);
}

void UiGachaCard::OnStart() {
    // The flag keeps a second start from adding another click listener to the same button.
    if (_bound) return;
    _bound = true;
    engine::Ref<UiGachaCard> self(this);
    if (auto* button = Owner().GetComponent<engine::Button>())
        button->OnClick().AddListener([self] { if (self) self->OnClickGachaButton(); });
}

void UiGachaCard::Initialize(const NetBagData& gachaResult) {
    // A turn or shake left from the previous draw must stop first, or it would go on moving the
    // card and later mark the new entry as completed.
    StopAllRoutines();
    engine::Transform& transform = Owner().GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    // Grade 0 stays for an entry of another type or without a table row; such a card plays the
    // plain flip sound and has no effects.
    int32_t grade = 0;
    std::optional<engine::AtlasSprite> icon;
    if (gachaResult.type == static_cast<int32_t>(BAG_TYPE::COSTUME)) {
        if (const auto* row = TableUtil::FindCostumeTableData(gachaResult.attr_idx)) {
            grade = row->grade;
            icon = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        }
    } else if (gachaResult.type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) {
        if (const auto* row = TableUtil::FindEquipmentTableData(gachaResult.attr_idx)) {
            grade = row->grade;
            icon = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        }
    }
    if (engine::Image* image = _imageCardIcon.Get(); image && icon) image->SetSprite(icon->ImageName());
    if (engine::Image* frame = _imageCardFrame.Get()) {
        // The frame is set even when the grade has no slot sprite, with an empty name, so it
        // doesn't keep the frame of an earlier entry.
        const auto sprite = UiUtil::GetGachaGradeSlot(grade);
        frame->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    _isOpen = false;
    _isCompleted = false;
    SetActive(_objectCardBg.Get(), true);
    SetActive(_objectCard.Get(), false);
    transform.SetLocalEulerAngles({0, 0, 0});
    // HasEffects and the sound choice read this grade later, and the window reads it right after
    // this call to find the best one of the draw.
    _grade = grade;
    // Effects stay hidden until the card turns; only grades 4 to 6 have them.
    for (engine::SceneObject* effect : {_prevPraticleInstnace.Get(), _actionPraticleInstance.Get(), _bgPraticleInstance.Get()})
        SetActive(effect, false);
}

// Reads the front object's own active flag, so it turns true in the middle of a turn, well before
// IsCompleted.
bool UiGachaCard::IsFaceUp() const {
    const engine::SceneObject* front = _objectCard.Get();
    return front && front->ActiveSelf();
}

void UiGachaCard::OnClickGachaButton() {
    if (_isOpen) return;
    StartRoutine(OpenCard());
}

void UiGachaCard::ShowFront() {
    // The burst starts in the same step that swaps back for front, so it coincides with the card's
    // edge-on moment.
    if (HasEffects()) SetActive(_actionPraticleInstance.Get(), true);
    SetActive(_objectCardBg.Get(), false);
    SetActive(_objectCard.Get(), true);
}

engine::Routine UiGachaCard::Turn(float seconds) {
    // The card turns half way round about y; its front shows once the edge has passed (a quarter turn).
    engine::Transform& transform = Owner().GetTransform();
    float turned = 0;
    bool front = false;
    while (turned < seconds) {
        // Clamping makes the last step land on exactly the full time. With 1 s and frames of 0.3
        // s, turned goes 0.3, 0.6, 0.9, 1.0 and the angle -54, -108, -162, -180; the front appears
        // at -108.
        turned = std::min(seconds, turned + engine::Time::DeltaTime());
        const float angle = -180.0f * turned / seconds;
        transform.SetLocalEulerAngles({0, angle, 0});
        if (!front && angle <= -90.0f) {
            front = true;
            ShowFront();
        }
        // No wait follows the final step, so the caller goes on in the same frame in which the
        // card reaches its end angle.
        if (turned < seconds) co_await engine::NextFrame{};
    }
    // Reached without a front only when the loop never ran, that is for a duration of zero or
    // less; the card still ends face up.
    if (!front) ShowFront();
}

// A card of grade 4 to 6 takes about 2.4 s: 1 s of shaking, 1 s of turning and 0.4 s before its
// background effect. Other cards take the 1 s turn alone.
engine::Routine UiGachaCard::OpenCard() {
    if (_isOpen) co_return;
    // Set before the first wait, so a tap or OpenAll arriving during the shake finds the card open
    // and doesn't start a second turn.
    _isOpen = true;
    PlaySound(_grade >= 4 ? "rare_flip" : "flip");
    engine::Transform& transform = Owner().GetTransform();
    if (HasEffects()) {
        SetActive(_prevPraticleInstnace.Get(), true);
        // Seeding with the instance id gives cards with different ids different shakes, while one
        // card repeats the same sequence of offsets each time.
        std::minstd_rand random(static_cast<uint32_t>(Owner().InstanceId()));
        std::uniform_real_distribution<float> shake(-SHAKE_RANGE, SHAKE_RANGE);
        float shaken = 0;
        while (shaken < SHAKE_SECONDS) {
            shaken += engine::Time::DeltaTime();
            // Offsets are taken from the resting place at zero, not added to the last position, so
            // the card stays within 20 units on both axes and can't drift.
            transform.SetLocalPosition({shake(random), shake(random), 0});
            co_await CoroutineManager::Waitforendofframe;
        }
        // The last random offset must be undone before the turn, which changes only the rotation.
        transform.SetLocalPosition({0, 0, 0});
    }
    SetActive(_prevPraticleInstnace.Get(), false);
    co_await Turn(TURN_SECONDS);
    // Without a linked background effect there is nothing to wait for, and the card completes as
    // soon as its turn ends.
    if (_bgPraticleInstance) {
        if (HasEffects()) {
            co_await CoroutineManager::Waitforseconds(0.4f);
            SetActive(_bgPraticleInstance.Get(), true);
        }
    }
    // Set last, because the window offers the retry once its shown cards have this flag; setting
    // it sooner would bring up the buttons during the effects.
    _isCompleted = true;
}

engine::Routine UiGachaCard::SkipOpenCard() {
    // A card that is in its full turn is left to finish it; two turns at once would both write the
    // rotation.
    if (_isCompleted || _isOpen) co_return;
    co_await Turn(SKIP_TURN_SECONDS);
    if (HasEffects()) {
        // The pause is half that of the full turn, so a card with effects completes after about
        // 0.7 s here and the others after 0.5 s.
        co_await CoroutineManager::Waitforseconds(0.2f);
        SetActive(_bgPraticleInstance.Get(), true);
    }
    _isCompleted = true;
}

// ---- UiGachaResultWindow ----

void UiGachaResultWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // Child order in the group becomes the order of _gachaCards, and so the order in which entries
    // are dealt and cards are opened. A cell without a "card" child or card component is passed
    // over.
    _objectSingleGachaGroup = BindObject("objectSingleGachaGroup");
    // Each card sits in a cell of its group, which keeps the layout's place while the card shakes and turns.
    if (engine::SceneObject* cell = BindObject("singleGachaCard"))
        if (engine::SceneObject* card = cell->Find("card")) _singleGachaCard = card->GetComponent<UiGachaCard>();
    _objectMultipleGachaGroup = BindObject("objectMultipleGachaGroup");
    if (engine::SceneObject* group = _objectMultipleGachaGroup.Get())
        for (const auto& cell : group->Children())
            if (engine::SceneObject* card = cell->Find("card"))
                if (auto* component = card->GetComponent<UiGachaCard>()) _gachaCards.emplace_back(component);
    _buttonOpenAllCard = BindNode<engine::Button>("buttonOpenAllCard");
    _buttonSkipOpenCard = BindNode<engine::Button>("buttonSkipOpenCard");
    _buttonRetryGacha = BindNode<engine::Button>("buttonRetryGacha");
    _objectBackButton = BindObject("objectBackButton");
    _objectGachaStart = BindObject("objectGachaStart");
    // The listeners hold a Ref and test it, so a click that arrives after the window is gone does
    // nothing.
    engine::Ref<UiGachaResultWindow> self(this);
    if (auto* b = _buttonOpenAllCard.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickOpenAllCard(); });
    if (auto* b = _buttonSkipOpenCard.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickSkipOpenAllCard(); });
    if (auto* b = _buttonRetryGacha.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickRetryGacha(); });
    if (engine::SceneObject* back = _objectBackButton.Get())
        if (auto* b = back->GetComponent<engine::Button>()) b->OnClick().AddListener([self] { if (self) self->OnClickBack(); });
}

void UiGachaResultWindow::Open() {
    UiBaseWindow::Open();
    // Paired with the resume in Quit; the notices stay held back until then.
    UiUtil::SetPauseCollectionNotify();
}

void UiGachaResultWindow::Quit() {
    // This ends the window's own routines: the intro, OpenAll and SkipAll. The cards' turns belong
    // to the cards.
    StopAllRoutines();
    // The intro may be cut short by the quit: the lobby header comes back whatever happened.
    SetActive(_objectGachaStart.Get(), false);
    SetActive(LobbyResourceHeader(), true);
    UiBaseWindow::Quit();
    UiUtil::SetResumeCollectionNofify();
}

// OpenAll, SkipAll and the completion check share this list, so hidden cards are neither turned
// nor waited for. The single card counts only when the draw had an entry.
std::vector<UiGachaCard*> UiGachaResultWindow::ShownCards() const {
    std::vector<UiGachaCard*> cards;
    if (_isMultiple) {
        for (size_t i = 0; i < _shownCards && i < _gachaCards.size(); ++i)
            if (UiGachaCard* card = _gachaCards[i].Get()) cards.push_back(card);
    } else if (_shownCards > 0) {
        if (UiGachaCard* card = _singleGachaCard.Get()) cards.push_back(card);
    }
    return cards;
}

void UiGachaResultWindow::Initialize(const std::vector<NetBagData>& gachaResults, int32_t gachaIdx) {
    // Ends the intro and any opening sequence of the previous draw before the cards are dealt
    // again.
    StopAllRoutines();
    // EPIC is the floor as well as the reset: a draw of lower grades still ends with EPIC and gets
    // the plain intro.
    _maxGrade = ITEM_GRADE_TYPE::EPIC;
    // Finds the banner that lists this draw among its single or multiple draws; the retry later
    // looks for payable variants in that banner. The first match wins.
    for (const auto& row : TableManager::Instance().GachaGroupTableData()->Infos) {
        const auto has = [gachaIdx](const std::vector<int32_t>& ids) {
            return std::find(ids.begin(), ids.end(), gachaIdx) != ids.end();
        };
        if (has(row.single_gachas) || has(row.multi_gachas)) {
            _gachaGroupIdx = row.idx;
            break;
        }
    }
    const GachaTable::GachaData* row = TableManager::Instance().GachaTableData()->TryFindData(gachaIdx);
    // An id without a table row is treated as a single draw, so only the first entry is shown.
    _isMultiple = row && row->repeat > 1;
    const auto raise = [this](const UiGachaCard& card) {
        _maxGrade = static_cast<ITEM_GRADE_TYPE>(std::max(static_cast<int32_t>(_maxGrade), card.Grade()));
    };
    // One card per drawn entry: a reply with fewer entries than the row has cards leaves the rest hidden, and a
    // reply with more shows as many as there are cards.
    if (_isMultiple) {
        _shownCards = std::min(gachaResults.size(), _gachaCards.size());
        if (gachaResults.size() > _gachaCards.size())
            engine::Log::Warning("gacha result: " + std::to_string(gachaResults.size()) + " entries for " +
                                 std::to_string(_gachaCards.size()) + " cards");
        for (size_t i = 0; i < _gachaCards.size(); ++i) {
            UiGachaCard* card = _gachaCards[i].Get();
            if (!card) continue;
            // The cell is switched rather than the card, so the layout closes up. With 11 cards
            // and 10 entries, index 10 fails the test and its cell is hidden.
            if (engine::SceneObject* cell = card->Owner().Parent()) cell->SetActive(i < _shownCards);
            if (i >= _shownCards) continue;
            card->Initialize(gachaResults[i]);
            // The grade is known only after the card's Initialize, so the order of these two calls
            // matters.
            raise(*card);
        }
    } else {
        _shownCards = gachaResults.empty() ? 0 : 1;
        if (UiGachaCard* card = _singleGachaCard.Get()) {
            if (engine::SceneObject* cell = card->Owner().Parent()) cell->SetActive(_shownCards == 1);
            if (_shownCards == 1) {
                card->Initialize(gachaResults.front());
                raise(*card);
            }
        }
    }
    SetActive(_objectMultipleGachaGroup.Get(), _isMultiple);
    SetActive(_objectSingleGachaGroup.Get(), !_isMultiple);
    SetState(STATE_TYPE::OPEN_ALL_CARD);
    // The old handle refers to a routine stopped above; clearing it keeps SkipAll from trying to
    // stop it when this draw is skipped before OpenAll ran.
    _openAllCard = {};
    _gachaIdx = gachaIdx;
    _isSkiped = false;
    // Clearing this lets the player retry again; it stays set from the moment a retry is sent
    // until a result is shown.
    _isRetry = false;
    // A draw without a price leaves the header as it is.
    if (row && !row->cost_list.empty()) RefreshHeader(row->cost_list.front());
    // SetState shows the back button with the retry state but doesn't hide it in the others, so it
    // is hidden here for the new draw.
    SetActive(_objectBackButton.Get(), false);
    // Starts only after the cards are dealt, because the intro is picked from the best grade found
    // above.
    StartRoutine(PlayGachaAnimation());
    PlaySound("gacha_start");
}

// One high card decides for the whole draw: nine cards of grade 3 and one LEGENDARY give "idle1".
std::string_view UiGachaResultWindow::IntroAnimation(ITEM_GRADE_TYPE maxGrade) {
    if (maxGrade <= ITEM_GRADE_TYPE::EPIC) return "idle0";
    if (maxGrade == ITEM_GRADE_TYPE::LEGENDARY) return "idle1";
    return "idle2";
}

engine::Routine UiGachaResultWindow::PlayGachaAnimation() {
    SetActive(_objectGachaStart.Get(), true);
    SetActive(LobbyResourceHeader(), false);
    // The name stays readable through PlayingIntro for the length of the wait and is cleared
    // afterwards.
    _playingIntro = std::string(IntroAnimation(_maxGrade));
    co_await CoroutineManager::Waitforseconds(INTRO_SECONDS);
    _playingIntro.clear();
    SetActive(LobbyResourceHeader(), true);
    SetActive(_objectGachaStart.Get(), false);
}

// The mileage token accompanies every price that has a header; a price in mileage tokens shows
// that one alone. Items and tokens are told apart by their table id, and an unlisted id yields no
// header.
std::optional<RESOURCE_COIN_FLAG> UiGachaResultWindow::HeaderFlag(const Cost& cost) {
    using F = RESOURCE_COIN_FLAG;
    switch (cost.RewardType) {
    case REWARD_TYPE::RED_GOLD: return F::RED_GOLD | F::MILEAGE_TOKEN;
    case REWARD_TYPE::GOLD: return F::GOLD | F::MILEAGE_TOKEN;
    case REWARD_TYPE::DIAMOND: return F::DIAMOND | F::MILEAGE_TOKEN;
    case REWARD_TYPE::ITEM:
        if (cost.TableId == TableUtil::GACHA_TICKET_COSTUME) return F::TICKET_COSTUME | F::MILEAGE_TOKEN;
        if (cost.TableId == TableUtil::GACHA_TICKET_EQUIPMENT) return F::TICKET_EQUIPMENT | F::MILEAGE_TOKEN;
        return std::nullopt;
    case REWARD_TYPE::TOKEN:
        if (cost.TableId == TableUtil::FRIEND_TOKEN_ID) return F::FRIEND_TOKEN | F::MILEAGE_TOKEN;
        if (cost.TableId == TableUtil::MILEAGE_TOKEN_ID) return F::MILEAGE_TOKEN;
        if (cost.TableId == TableUtil::ARENA_TOKEN_ID) return F::ARENA_TOKEN | F::MILEAGE_TOKEN;
        return std::nullopt;
    default: return std::nullopt;
    }
}

void UiGachaResultWindow::RefreshHeader(const Cost& cost) {
    // With no flag the call is skipped, so the header already on screen stays.
    if (const auto flag = HeaderFlag(cost)) UiUtil::OpenHeaderResource(this, *flag, "");
}

void UiGachaResultWindow::SetState(STATE_TYPE state) {
    switch (state) {
    case STATE_TYPE::OPEN_ALL_CARD:
        SetButtonShown(_buttonOpenAllCard.Get(), true);
        SetButtonShown(_buttonSkipOpenCard.Get(), false);
        SetButtonShown(_buttonRetryGacha.Get(), false);
        break;
    case STATE_TYPE::SKIP_OPEN_CARD:
        SetButtonShown(_buttonOpenAllCard.Get(), false);
        SetButtonShown(_buttonSkipOpenCard.Get(), true);
        SetButtonShown(_buttonRetryGacha.Get(), false);
        break;
    case STATE_TYPE::RETRY_GACHA:
        SetButtonShown(_buttonOpenAllCard.Get(), false);
        SetButtonShown(_buttonSkipOpenCard.Get(), false);
        SetButtonShown(_buttonRetryGacha.Get(), true);
        // Leaving by this button becomes possible only here, once the shown cards are completed.
        SetActive(_objectBackButton.Get(), true);
        break;
    // MAX is not a state to enter: it changes neither the buttons nor the current state.
    default: return;
    }
    _currentState = state;
}

void UiGachaResultWindow::OnUpdate() {
    UiBaseWindow::OnUpdate();
    // MAX is the value before the first Initialize; without this test the empty card list would
    // count as completed and bring up the retry.
    if (_currentState == STATE_TYPE::RETRY_GACHA || _currentState == STATE_TYPE::MAX) return;
    const std::vector<UiGachaCard*> cards = ShownCards();
    // Works for every way of opening, so tapping all cards by hand leads straight from
    // OPEN_ALL_CARD to RETRY_GACHA. A draw without entries passes at once, since all_of is true
    // for an empty list.
    if (std::all_of(cards.begin(), cards.end(), [](const UiGachaCard* card) { return card->IsCompleted(); }))
        SetState(STATE_TYPE::RETRY_GACHA);
}

void UiGachaResultWindow::OnClickOpenAllCard() {
    if (_currentState != STATE_TYPE::OPEN_ALL_CARD) return;
    // The handle is kept so that SkipAll can stop the sequence part way.
    _openAllCard = StartRoutine(OpenAll());
}

engine::Routine UiGachaResultWindow::OpenAll() {
    SetState(STATE_TYPE::SKIP_OPEN_CARD);
    for (UiGachaCard* card : ShownCards()) {
        engine::Ref<UiGachaCard> ref(card);
        // The card runs its own turn, so stopping this routine leaves a turn in progress to finish.
        const engine::RoutineHandle turn = card->StartRoutine(card->OpenCard());
        // Waiting here makes the cards open one after another. A card the player already tapped
        // returns at once, so the next one starts without waiting for that turn.
        co_await turn;
        // The card can be destroyed during the wait; the sequence then ends rather than going on
        // through the remaining pointers.
        if (!ref) co_return;
    }
}

void UiGachaResultWindow::OnClickSkipOpenAllCard() {
    // One skip per draw; Initialize clears the flag.
    if (_isSkiped) return;
    _isSkiped = true;
    StartRoutine(SkipAll());
}

engine::Routine UiGachaResultWindow::SkipAll() {
    // OpenAll has to stop first, or both routines would walk the row and open the same cards.
    if (_openAllCard) StopRoutine(_openAllCard);
    for (UiGachaCard* card : ShownCards()) {
        // Say card 3 of 10 is in its full turn: cards 1 to 3 return at once, card 3 finishes by
        // itself, and cards 4 to 10 turn quickly one by one. The retry state still waits for card
        // 3.
        const engine::RoutineHandle turn = card->StartRoutine(card->SkipOpenCard());
        co_await turn;
    }
}

void UiGachaResultWindow::OnClickRetryGacha() {
    if (_isRetry) return;
    const GachaTable::GachaData* shown = TableManager::Instance().GachaTableData()->TryFindData(_gachaIdx);
    if (!shown) {
        engine::Log::Error("gacha retry: no draw " + std::to_string(_gachaIdx));
        return;
    }
    // Kept apart from the chosen draw's price, because the refusal names the price of the draw on
    // screen even after its variants were tried.
    const Cost shownPrice = FirstCost(*shown) ? *FirstCost(*shown) : Cost{};
    const GachaTable::GachaData* chosen = CanPayFirst(*shown) ? shown : nullptr;
    if (!chosen) {
        if (const auto* banner = TableManager::Instance().GachaGroupTableData()->TryFindData(_gachaGroupIdx)) {
            // Variants come from the list of the same kind, which keeps _isMultiple right for the
            // request sent later.
            const std::vector<int32_t>& ids = shown->repeat == 1 ? banner->single_gachas : banner->multi_gachas;
            for (int32_t id : ids) {
                // An id of 0 is an empty place in the list and is skipped; ids without a row are
                // passed over too.
                const GachaTable::GachaData* variant = id == 0 ? nullptr : TableManager::Instance().GachaTableData()->TryFindData(id);
                if (variant && CanPayFirst(*variant)) {
                    chosen = variant;
                    break;
                }
            }
        }
    }
    if (!chosen) {
        UiUtil::SetMessage(engine::Format(UiGachaBannerWindow::NOT_ENOUGH_FORMAT, UiUtil::ToText(shownPrice, true)),
                           UiGachaBannerWindow::ALARM_TITLE, nullptr, MessageWindowType::OneButton);
        return;
    }
    _gachaIdx = chosen->idx;
    const Cost price = FirstCost(*chosen) ? *FirstCost(*chosen) : Cost{};
    engine::Ref<UiGachaResultWindow> self(this);
    // The callback gets its own copy of the id, so the draw sent is the one whose price the
    // message showed.
    const int32_t id = _gachaIdx;
    UiUtil::SetMessage(engine::Format(UiGachaBannerWindow::CONFIRM_FORMAT, UiUtil::ToText(price, true)),
                       UiGachaBannerWindow::ALARM_TITLE, [self, id](bool ok) { if (ok && self) self->SendRetry(id); },
                       MessageWindowType::TwoButton, "확인", "취소");
}

void UiGachaResultWindow::SendRetry(int32_t gachaIdx) {
    // Checked again because the confirmation comes later than the click, when another one may
    // already have sent its request.
    if (_isRetry) return;
    NetGacha* request = NetGacha::Take();
    OnlineManager& online = OnlineManager::Instance();
    // The reply handlers capture the online manager and not this window, so a reply can be handled
    // even if the window is gone by then.
    if (_isMultiple) request->Send(gachaIdx, 0, [&online](NetGacha& r) { online.OnReceiveTryMultipleGacha(r); });
    else request->Send(gachaIdx, 0, [&online](NetGacha& r) { online.OnReceiveTrySingleGacha(r); });
    _isRetry = true;
}

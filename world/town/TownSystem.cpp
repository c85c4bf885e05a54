// TownSystem and TownDummySystem: the town's layout, the server's town world, visitors and their promotion.
#include "world/town/TownSystem.h"

#include <cmath>
#include <exception>

#include "core/singleton/SingletonRoot.h"
#include "data/enums/ResultCode.h"
#include "data/extensions/Extensions.h"
#include "data/tables/TableManager.h"
#include "data/tables/TownDetailTable.h"
#include "engine/base/Log.h"
#include "net/NetManager.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "player/battle/BattleDefinition.h"
#include "player/chat/ChattingManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetInfoRecords.h"
#include "world/actors/PlayerContext.h"
#include "world/actors/TownMoveComponent.h"
#include "world/battle/GameUtil.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/Systems.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/TownEvents.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"
#include "world/town/TownDummyComponent.h"
#include "world/town/TownDummySystem.h"
#include "world/town/TownMoveSystem.h"
#include "world/view/CostumeUtil.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"

namespace {

/// A job or gender from the server that names none is refused before it is used as an index.
bool ValidJob(int32_t job) { return job >= 0 && job <= static_cast<int32_t>(JOB_TYPE::MAGE); }
// A gender outside the known range does not turn the player away, unlike a bad job. It becomes
// GENDER_TYPE::MAX, is stored in the dummy that way and is passed on unchanged when the dummy is
// dressed.
GENDER_TYPE ToGender(int32_t gender) {
    return gender >= 0 && gender < static_cast<int32_t>(GENDER_TYPE::MAX) ? static_cast<GENDER_TYPE>(gender)
                                                                         : GENDER_TYPE::MAX;
}

// Accepts null, so the result of a factory call can be passed straight in. An entity without a
// TransformComponent is left as it is. The height is always 0; only the place along the street
// varies.
void Place(Entity* entity, int32_t x) {
    if (auto* t = entity ? entity->GetComponent<TransformComponent>() : nullptr) t->Initialize({x, 0});
}

} // namespace

// The base class comes first because BuildTown reaches the contexts through GetContexts(). The
// order counter and the visitor map are reset here too, so a system that is initialized again
// starts from FirstPlayerOrder with no visitors of the earlier town.
void TownSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _playerOrder = FirstPlayerOrder;
    _visitors.clear();
    BuildTown();
    SendEnterWorld();
    GameEventManager& events = GameEventManager::Instance();
    events.AddObserver<TownPlayerEnterEvent, &TownSystem::OnEnterAnoterPlayer>(this);
    events.AddObserver<TownPlayerLeaveEvent, &TownSystem::OnLeaveAnoterPlayer>(this);
}

// Without a TownDefinition the town id falls back to 0. If the table has no row for the id, the
// street stays empty, but Initialize still enters the server's world and registers for the player
// events.
void TownSystem::BuildTown() {
    TownDetailTable& layouts = *TableManager::Instance().TownDetailTableData();
    const TownDefinition* town = GetContexts().GetDefinition<TownDefinition>();
    const int32_t townId = town ? town->townId : 0;
    if (!layouts.HasData(townId)) return;
    const auto& row = layouts.FindData(townId);
    // One building or NPC that cannot be made is left out; the rest of the street is still built.
    for (const TownDetailBuildingData& b : row.BuildingDatas)
        Place(GetContexts().Building().CreateBuilding(b.BuildingId), b.PositionX);
    for (const TownDetailNpcData& n : row.NpcDatas) Place(GetContexts().Npc().CreateNpc(n.NpcId), n.PositionX);
}

void TownSystem::Clear() {
    ReactiveSystem::Clear();
    SendLeaveWorld();
    // The event manager may already be gone when the town is cleared, so it is asked for only
    // while it exists. Each observer added in Initialize has its matching removal here; a new one
    // must be added in both places.
    if (!GameEventManager::IsNull()) {
        GameEventManager& events = GameEventManager::Instance();
        events.RemoveObserver<TownPlayerEnterEvent, &TownSystem::OnEnterAnoterPlayer>(this);
        events.RemoveObserver<TownPlayerLeaveEvent, &TownSystem::OnLeaveAnoterPlayer>(this);
    }
    // Forgets only the pid-to-guid entries; no entity is destroyed by this method itself.
    _visitors.clear();
}

void TownSystem::SendEnterWorld() {
    if (!SingletonRoot::IsRunning()) return;
    // The callback captures nothing and calls a static method, so a reply that arrives after this
    // system has been destroyed touches none of its members.
    NetEnterWorld::Take()->Send(1, 1, 100, [](NetEnterWorld& reply) { OnEnterWorld(reply); });
}

void TownSystem::OnEnterWorld(NetEnterWorld& reply) {
    // Without the town channel the town still works; the request object goes back to its pool by itself.
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::OK))
        ChattingManager::Instance().AddChannel(reply.channelName, reply.channelIndex);
}

void TownSystem::SendLeaveWorld() {
    // A town destroyed at shut-down may outlive the server client: there is nobody to tell then.
    if (!SingletonRoot::IsRunning() || NetManager::IsNull()) return;
    NetLeaveWorld::Take()->Send();
}

Entity* TownSystem::FindVisitor(int64_t pid) const {
    const auto it = _visitors.find(pid);
    // The map holds guids, not pointers, so the entity is looked up afresh on each call. The
    // initialization test comes before GetContexts(), which makes the call usable before
    // Initialize: it then returns null.
    return it == _visitors.end() || !IsInitialized() ? nullptr : GetContexts().GetEntities().FindEntity(it->second);
}

void TownSystem::OnEnterAnoterPlayer(TownPlayerEnterEvent& ev) {
    const NetGamePlayerInfo* info = ev.PlayerInfo;
    // A second enter event for a player whose entity can still be found is ignored. An entry whose
    // entity can no longer be found does not block the player; the assignment at the end replaces
    // its guid.
    if (!info || FindVisitor(info->pid)) return;
    if (!ValidJob(info->job_idx)) {
        engine::Log::Error("town: player " + std::to_string(info->pid) + " has no job " + std::to_string(info->job_idx));
        return;
    }
    const auto job = static_cast<JOB_TYPE>(info->job_idx);
    // Equipment is optional, unlike the job: if the list cannot be parsed or converted, the vector
    // stays empty and the player still appears.
    std::vector<NetBagData> equipment;
    if (auto params = GameUtil::ParsePlayerParams(info->equip_list)) {
        if (auto bags = Extensions::ToBagDatas(&*params)) equipment = std::move(*bags);
    } else {
        engine::Log::Error("town: player " + std::to_string(info->pid) + " has an unreadable equipment list");
    }
    // The pointers refer to elements of the equipment vector, so they are collected only once it
    // is complete. Adding a bag afterwards could reallocate it and leave them dangling.
    std::vector<NetBagData*> pointers;
    for (NetBagData& bag : equipment) pointers.push_back(&bag);
    Entity* entity = GetContexts().Player().CreateTownPlayer(Extensions::ToActorId(job), info->pid, false, pointers,
                                                             info->name, info->guild_mark, info->guild_name,
                                                             _playerOrder);
    // The number is used up even if no entity was made, and a leaving player does not give it
    // back. The first two attempts get 10 and 11, whatever their outcome.
    ++_playerOrder;
    if (!entity) return;
    Place(entity, info->position);
    auto* dummy = entity->AddComponent<TownDummyComponent>();
    dummy->JobType = job;
    dummy->GenderType = ToGender(info->gender);
    // The bags move into the component because they are needed again at promotion, long after the
    // event and this local vector are gone.
    dummy->BagDatas = std::move(equipment);
    dummy->Pid = info->pid;
    _visitors[info->pid] = entity->Guid();
}

void TownSystem::OnLeaveAnoterPlayer(TownPlayerLeaveEvent& ev) {
    const auto it = _visitors.find(ev.Pid);
    if (it == _visitors.end()) return;
    // The guid is copied before the erase, which invalidates the iterator. It is needed below when
    // the player context does not know the pid.
    const uint32_t guid = it->second;
    _visitors.erase(it);
    PlayerContext& players = GetContexts().Player();
    // Through the factory, so the character's scene object goes back to its pool and its name plate goes.
    if (players.FindNetworkPlayerEntity(ev.Pid)) players.DestroyPlayer(ev.Pid);
    else GetContexts().GetEntities().DestroyEntity(guid);
}

void TownDummySystem::Execute(const std::vector<Entity*>& entities) {
    // The size is read again on each pass and no iterator is held, so the walk stays within bounds
    // even if the list changes length while Update runs.
    for (size_t i = 0; i < entities.size(); ++i) Update(*entities[i]);
}

// Promotes a dummy once it stands still and the player's own character is near. Any missing piece,
// such as the move system, the client entity or a transform, just leaves the dummy for a later
// call.
void TownDummySystem::Update(Entity& entity) {
    const auto* move = entity.GetComponent<TownMoveComponent>();
    auto* dummy = entity.GetComponent<TownDummyComponent>();
    if (!move || !dummy || move->TargetPosition != TownMoveComponent::NoTarget) return;
    const auto* town = GetContexts().GetSystems().GetSystem<TownMoveSystem>();
    const Entity* client = town ? town->ClientEntity() : nullptr;
    const auto* clientTransform = client ? client->GetComponent<TransformComponent>() : nullptr;
    const auto* transform = entity.GetComponent<TransformComponent>();
    if (!clientTransform || !transform) return;
    const auto dx = static_cast<float>(transform->Position().x - clientTransform->Position().x);
    const auto dy = static_cast<float>(transform->Position().y - clientTransform->Position().y);
    // The distance must be strictly smaller: a dummy exactly PromotionDistance away stays a dummy.
    // Offsets of 30 and 40, for example, count as a distance of 50.
    if (!(std::sqrt(dx * dx + dy * dy) < PromotionDistance)) return;
    // A pending removal means this dummy has already been dressed. Without this test the calls
    // between dressing and removal would repeat the whole promotion.
    if (DelayActionManager::Instance().HasDelayAction(DelayActionKey::Of(dummy, 1))) return;
    // The job's body replaces the dummy's before it is dressed; without one the dummy is dressed as it is, so the
    // promotion is not tried again on every tick.
    GetContexts().Player().DummyToCharacter(entity, dummy->JobType);
    // Looked up only after DummyToCharacter, so a costume component present after the body change
    // is used and a new one is added only if there is none.
    auto* costume = entity.GetComponent<VisualCostumeComponent>();
    if (!costume) costume = entity.AddComponent<VisualCostumeComponent>();
    CostumeLayerHandler& handler = costume->GetCostumeLayerHandler();
    CostumeUtil::SetCostumeLayerHandler(handler, std::span<const NetBagData>(dummy->BagDatas), dummy->GenderType,
                                        dummy->JobType);
    VisualCostumeManager::Instance().ApplyNetworkPlayerCostume(*costume, handler, dummy->Pid);
    // The dummy component is removed later, not here, and the pending action doubles as the
    // "already promoted" mark tested above. Both places must use the same key, the component's
    // address with 1.
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(dummy, 1),
        [handle = entity.Handle()] {
            // The action holds a handle instead of a pointer, since the player may leave before it
            // runs; the handle then gives null and nothing is done.
            if (Entity* e = handle.Get()) e->RemoveComponent<TownDummyComponent>();
        },
        1, entity.Handle());
}

// RecordFactory: kind number to pooled class.
#include "player/record/RecordFactory.h"

#include "core/pool/InstancePoolManager.h"
#include "player/record/RecordKinds.h"

IRecord* RecordFactory::CreateRecord(RECORD_TYPE type) {
    // One case per entry of ALL_RECORD_KINDS, so a kind added there is created here too. With no
    // default, an unlisted number leaves the switch and gets null.
    switch (type) {
#define RECORD_KIND_CASE(Class, KIND, FIELDS) \
    case RECORD_TYPE::KIND: return InstancePoolManager::Instance().AddInstance<Class>();
        ALL_RECORD_KINDS(RECORD_KIND_CASE)
#undef RECORD_KIND_CASE
    case RECORD_TYPE::NONE: break;
    }
    return nullptr;
}

void RecordFactory::Release(IRecord* record) {
    InstancePoolManager::Instance().RemoveInstance(record);
}

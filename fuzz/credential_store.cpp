// Fuzz target: any bytes as the credential store file: a read, a write beside what it holds, a delete.
#include <cstddef>
#include <cstdint>

#include "core/save/CredentialStore.h"
#include "engine/storage/DataFolders.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const auto persistent = engine::DataFolders::Persistent();
    fuzz::WriteInput(CredentialStore::File(), data, size);
    (void)CredentialStore::Read("account_pw");
    (void)CredentialStore::Write("fuzz", "value");
    CredentialStore::Delete("account_pw");
    fuzz::Clear(persistent);
    return 0;
}
